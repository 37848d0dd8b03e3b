/*
 * Fills the layer with a single quad whose corner colours come from the virtual getCornerColor, so
 * a subclass can shade it without drawing anything itself.
 */
#include "engine/render/LayerColor.h"

#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return engine::create<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = autoreleased(new LayerColor);
    return layer->initWithColor(color) ? layer : nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

bool LayerColor::init() {
    return initWithColor({});
}

bool LayerColor::initWithColor(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
    return Layer::init();
}

Color4B LayerColor::getCornerColor(const Vec2& /*corner*/) const {
    return Color4B(getDisplayedColor(), getDisplayedOpacity());
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    // All three conditions are needed: some blend functions change the target even where the
    // source is transparent, and a stencil shape counts although it cannot be seen.
    if (getDisplayedOpacity() == 0 && _blendFunc.leavesTargetWhenTransparent() && !renderer->isQueuingStencilShape()) {
        return;
    }
    const auto vertex = [this](const Vec2& corner) {
        // Maps -1..1 to 0..size: with a width of 200, x = -1 gives 0 and x = 1 gives 200.
        const Vec2 position = (corner + 1.0f) / 2.0f * _contentSize.toVec2();
        return Vertex{{position, 0}, _blendFunc.vertexColorFor(getCornerColor(corner))};
    };
    _quad = {vertex({-1, 1}), vertex({-1, -1}), vertex({1, 1}), vertex({1, -1})};
    // The command is handed a pointer to the member _quad, which outlives this call, as a local
    // would not.
    _command.init(_globalZOrder, nullptr, getProgramState(), _blendFunc, {&_quad, 1}, transform);
    renderer->addCommand(&_command);
}

}  // namespace engine
