/*
 * Shades the quad of LayerColor by giving each corner its own mix of the start and end colours;
 * the start colour is the node's own.
 */
#include "engine/render/LayerGradient.h"

namespace engine {

LayerGradient* LayerGradient::create() {
    return engine::create<LayerGradient>();
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    LayerGradient* layer = create();
    layer->setStartColor(start.rgb());
    layer->setStartOpacity(start.a);
    layer->setEndColor(end.rgb());
    layer->setEndOpacity(end.a);
    layer->setVector(vector);
    return layer;
}

bool LayerGradient::init() {
    return initWithColor(Color4B(Color3B::kBlack));
}

Color4B LayerGradient::getCornerColor(const Vec2& corner) const {
    // Scaled so that, whatever the direction, the two farthest corners get the two colours in full.
    const float reach = std::abs(_vector.x) + std::abs(_vector.y);
    // For (0, -1) the top corners get t = 0 and the bottom ones 1. For (1, 1) reach is 2, so
    // corner (-1, 1) gets 0.5. A zero vector gives the start colour throughout.
    const float t = reach > 0 ? (1 + glm::dot(corner, _vector) / reach) / 2 : 0;
    const Color4F start(Color4B(getDisplayedColor(), _startOpacity));
    const Color4F end(Color4B(_endColor, _endOpacity));
    return Color4F(glm::mix(start.r, end.r, t), glm::mix(start.g, end.g, t), glm::mix(start.b, end.b, t),
                   glm::mix(start.a, end.a, t) * getDisplayedOpacity() / 255)
        .toBytes();
}

}  // namespace engine
