#pragma once

#include "engine/render/BlendFunc.h"

namespace engine {

class Texture;

/// A node whose blend function can be chosen.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

/// A node that draws a texture with a blend function.
class TextureProtocol : public BlendProtocol {
public:
    virtual void setTexture(Texture* texture) = 0;
    virtual Texture* getTexture() const = 0;
};

}  // namespace engine
