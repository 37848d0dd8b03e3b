#pragma once

#include <optional>
#include <string>

#include "engine/render/BlendFunc.h"

namespace engine {

/// The GL switches that a material sets. What it does not name stays as it is.
class StateBlock {
public:
    /// Undoes what a state block may have switched on, blending apart.
    static void restoreDefaults();

    /// Knows blend, blendSrc, blendDst, cullFace, cullFaceSide, frontFace, depthTest, depthWrite and depthFunc.
    void setState(const std::string& name, const std::string& value);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void bind() const;

private:
    std::optional<bool> _blend;
    BlendFunc _blendFunc;
    std::optional<bool> _cullFace;
    std::optional<GLenum> _cullFaceSide;
    std::optional<GLenum> _frontFace;
    std::optional<bool> _depthTest;
    std::optional<bool> _depthWrite;
    std::optional<GLenum> _depthFunc;
};

}  // namespace engine
