/*
 * Stores uniform values by name and hands them to GL each time the program is applied. Setting a
 * value only changes the list, so it needs no GL calls. apply() first makes the program current,
 * then looks up each name's location and lets UniformWriter pick the GL call from the type held in
 * the variant.
 */
#include "engine/render/ProgramState.h"

#include <algorithm>

#include "base/Clock.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

/// Hands the values of one program state to GL.
struct UniformWriter {
    const Mat4& model;
    GLint location = -1;
    int lastTextureUnit = 0;

    void operator()(int value) const { glUniform1i(location, value); }
    void operator()(float value) const { glUniform1f(location, value); }
    void operator()(const Vec2& value) const { glUniform2fv(location, 1, &value.x); }
    void operator()(const Vec3& value) const { glUniform3fv(location, 1, &value.x); }
    void operator()(const Vec4& value) const { glUniform4fv(location, 1, &value.x); }
    void operator()(const Mat4& value) const { glUniformMatrix4fv(location, 1, GL_FALSE, &value[0][0]); }

    void operator()(const RefPtr<Texture>& texture) {
        if (!texture) return;
        // Counting up before use makes the first texture take unit 1 and the second unit 2.
        texture->bind(++lastTextureUnit);
        glUniform1i(location, lastTextureUnit);
    }

    void operator()(const std::string& binding) const {
        // Set when the first text binding is written, so "TIME" counts from there. Subtracting as
        // doubles before narrowing to float keeps the small steps between frames.
        static const double startTime = base::MonotonicClock::nowSeconds();
        const Renderer& renderer = *Renderer::getInstance();
        if (binding == "VIEW_PROJECTION_MATRIX") (*this)(renderer.getViewProjection());
        if (binding == "MODEL_MATRIX") (*this)(model);
        if (binding == "MVP_MATRIX") (*this)(renderer.getViewProjection() * model);
        if (binding == "RESOLUTION") (*this)(Vec2(renderer.getViewport().width, renderer.getViewport().height));
        if (binding == "TIME") (*this)(static_cast<float>(base::MonotonicClock::nowSeconds() - startTime));
    }
};

}  // namespace

ProgramState* ProgramState::create(Program* program) {
    if (!program) return nullptr;
    ProgramState* state = autoreleased(new ProgramState);
    state->_program = program;
    return state;
}

void ProgramState::setUniform(const std::string& name, UniformValue value) {
    const auto found = std::ranges::find(_uniforms, name, &Uniform::name);
    if (found == _uniforms.end()) {
        // Growing the list can move its elements, so a pointer from getUniform() does not outlive
        // the setting of a new name.
        _uniforms.push_back({name, std::move(value)});
    } else {
        found->value = std::move(value);
    }
}

const ProgramState::UniformValue* ProgramState::getUniform(const std::string& name) const {
    const auto found = std::ranges::find(_uniforms, name, &Uniform::name);
    return found == _uniforms.end() ? nullptr : &found->value;
}

bool ProgramState::apply(const Mat4& model) {
    if (!_program->use(Renderer::getInstance()->getViewProjection(), model)) return false;
    UniformWriter writer{model};
    for (const Uniform& uniform : _uniforms) {
        // GL gives -1 for a name the linked program does not use, and such a value is skipped. The
        // one writer serves the whole loop because it carries the count of texture units from
        // value to value.
        writer.location = _program->getUniformLocation(uniform.name);
        if (writer.location >= 0) std::visit(writer, uniform.value);
    }
    return true;
}

}  // namespace engine
