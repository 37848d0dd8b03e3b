#pragma once

#include "engine/render/RenderCommand.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with its colour and opacity. Unless it is given a size, it is as large as the window.
class LayerColor : public Layer, public BlendProtocol {
public:
    /// Transparent black.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    /// The colour, not premultiplied, of a corner; each coordinate of `corner` is -1 or 1.
    virtual Color4B getCornerColor(const Vec2& corner) const;

private:
    BlendFunc _blendFunc;
    Quad _quad;
    QuadCommand _command;
};

}  // namespace engine
