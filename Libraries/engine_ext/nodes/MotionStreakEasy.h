#pragma once

#include "engine/render/RenderCommand.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

/// A fading ribbon behind a moving point. The node's position moves only the head; what has been laid stays where it is
/// in the world, however the parent moves.
class MotionStreakEasy : public engine::Node, public engine::TextureProtocol {
public:
    /// As `minSeg`: a fifth of the stroke.
    static constexpr float kAutomaticSegment = -1;

    /// `fade` is the seconds that a point lasts, `minSeg` the least distance between points and `stroke` the width.
    /// Null without a picture, or for a fade that is not above 0.
    static MotionStreakEasy* create(float fade, float minSeg, float stroke, const engine::Color3B& color,
                                    const std::string& file);
    static MotionStreakEasy* create(float fade, float minSeg, float stroke, const engine::Color3B& color,
                                    engine::Texture* texture);
    bool initWithFade(float fade, float minSeg, float stroke, const engine::Color3B& color, engine::Texture* texture);
    /// False when the picture cannot be loaded.
    bool initWithFade(float fade, float minSeg, float stroke, const engine::Color3B& color, const std::string& file);

    /// Nothing is recorded until the owner, having placed the head, sets this.
    bool started = false;

    /// Also recolours what has been laid.
    void tintWithColor(const engine::Color3B& color);
    void reset() { resize(0); }
    /// Off, every bend is smoothed again in each frame.
    void setFastMode(bool fast) { _fastMode = fast; }
    /// Two for each point, oldest first, in world space.
    std::span<const engine::Vertex> getVertices() const { return _vertices; }

    void setTexture(engine::Texture* texture) override { _texture = texture; }
    engine::Texture* getTexture() const override { return _texture; }
    void setBlendFunc(const engine::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const engine::BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 0; }

    const engine::Mat4& getNodeToParentTransform() const override;
    void update(float dt) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    void resize(size_t points);
    void fadePoints(float dt);
    bool isFarEnough(engine::Vec2 head) const;
    void widenFrom(size_t first);

    engine::RefPtr<engine::Texture> _texture;
    engine::BlendFunc _blendFunc = engine::BlendFunc::kAlphaNonPremultiplied;
    /// The strip grows point by point; off, the whole strip is laid again in each frame.
    bool _fastMode = true;
    float _stroke = 0;
    float _fadeDelta = 0;
    float _minSegmentSquared = 0;
    size_t _maxPoints = 0;

    std::vector<engine::Vec2> _points;
    /// Of each point: 1 at its birth, falling to 0.
    std::vector<float> _states;
    std::vector<engine::Vertex> _vertices;
    std::vector<engine::Vec2> _scratchStrip;
    /// The number of points that the texture is spread over.
    size_t _texturedPoints = 0;
    engine::CustomCommand _command;
};
