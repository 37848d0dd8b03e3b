#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Program.h"
#include "engine/render/Texture.h"

namespace engine {

/// A program with values for its uniforms. Values may be set with no GL context; unknown names are ignored.
class ProgramState : public Ref {
public:
    /// A text is an automatic binding: "VIEW_PROJECTION_MATRIX", "MODEL_MATRIX", "MVP_MATRIX", "RESOLUTION" (vec2,
    /// pixels) or "TIME" (seconds).
    using UniformValue = std::variant<int, float, Vec2, Vec3, Vec4, Mat4, RefPtr<Texture>, std::string>;

    /// Null for a null program.
    static ProgramState* create(Program* program);

    Program* getProgram() const { return _program.get(); }

    void setUniform(const std::string& name, UniformValue value);
    void setUniformFloat(const std::string& name, float value) { setUniform(name, value); }
    void setUniformVec2(const std::string& name, const Vec2& value) { setUniform(name, value); }
    void setUniformMat4(const std::string& name, const Mat4& value) { setUniform(name, value); }
    /// Textures take the units from 1 up; unit 0 belongs to the node's own texture.
    void setUniformTexture(const std::string& name, Texture* texture) { setUniform(name, RefPtr<Texture>(texture)); }
    void setParameterAutoBinding(const std::string& name, const std::string& binding) { setUniform(name, binding); }

    /// Null when it was never set.
    const UniformValue* getUniform(const std::string& name) const;
    bool hasUniforms() const { return !_uniforms.empty(); }

    /// Makes the program current with the renderer's view, `model` and these values. False when it cannot be used.
    bool apply(const Mat4& model);

private:
    struct Uniform {
        std::string name;
        UniformValue value;
    };

    ProgramState() = default;

    RefPtr<Program> _program;
    std::vector<Uniform> _uniforms;
};

}  // namespace engine
