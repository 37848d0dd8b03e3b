/*
 * Loads a material whose uniforms can be changed by name while it is in use. During loading, the
 * callbacks record the editable uniforms in one list per value type, and note the samplers that
 * take an editor texture. Later, the setters update both these records and the first pass, while
 * the time uniform goes to every pass that has a program state.
 */
#include "engine/render/CustomMaterial.h"

#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrame.h"

namespace engine {
namespace {

/// Seconds after which "u_time" starts again, before a float gets too coarse for smooth motion.
constexpr float kTimePeriod = 10000;

}  // namespace

CustomMaterial* CustomMaterial::createWithFilename(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    CustomMaterial* material = autoreleased(new CustomMaterial);
    material->setRelativePath(path);
    material->initWithFile(fullPath);
    return material;
}

bool CustomMaterial::initWithFile(const std::string& fullPath) {
    load(fullPath);
    return true;
}

template <typename T>
void CustomMaterial::setParam(const std::string& name, const T& value) {
    // Keeps the record in step, so that the getters report the value set last. A name that has no
    // record of this type gets none here.
    for (UniformParam<T>& param : std::get<List<T>>(_params)) {
        if (param.name == name) param.value = value;
    }
    if (ProgramState* state = getFirstProgramState()) state->setUniform(name, value);
}

void CustomMaterial::setParamFloat(const std::string& name, float value) {
    setParam(name, value);
}

void CustomMaterial::setParamsVec2(const std::string& name, const Vec2& value) {
    setParam(name, value);
}

void CustomMaterial::setParamsVec3(const std::string& name, const Vec3& value) {
    setParam(name, value);
}

void CustomMaterial::setParamsVec4(const std::string& name, const Vec4& value) {
    setParam(name, value);
}

void CustomMaterial::setParamsMat4(const std::string& name, const Mat4& value) {
    setParam(name, value);
}

void CustomMaterial::setParamsString(const std::string& name, const std::string& binding) {
    setParam(name, binding);
}

void CustomMaterial::setParamsTexture(const SpriteFrame* frame) {
    ProgramState* state = getFirstProgramState();
    // Without a program state or a textured frame, the earlier bindings stay as they are.
    if (!state || !frame || !frame->getTexture()) return;
    for (const auto& [name, params] : _editorTextures) bindFrame(*state, name, params, *frame);
}

void CustomMaterial::updateUniformTime(float dt) {
    _time += dt;
    // Goes back to 0 instead of subtracting the period, so the overshoot is lost: 10000.02 becomes
    // 0, not 0.02.
    if (_time >= kTimePeriod) _time = 0;
    for (const Technique& technique : getTechniques()) {
        for (const Pass& pass : technique.passes) {
            if (pass.programState) pass.programState->setUniformFloat("u_time", _time);
        }
    }
}

void CustomMaterial::onRenderState(const std::string& name, const std::string& value) {
    _allStates.setState(name, value);
    _useBlend |= name == "blend" && value == "true";
}

void CustomMaterial::onUniform(const std::string& name, const ProgramState::UniformValue& value) {
    // A name must have been marked editable before its value arrives; an unknown name is entered
    // as false and skipped.
    if (!_editorUniforms[name]) return;
    const auto record = [&]<typename T>(List<T>& list) {
        if (const T* typed = std::get_if<T>(&value)) list.push_back({name, *typed});
    };
    // Offers the value to each list in turn. It holds a single type, so at most one list records
    // it.
    std::apply([&](auto&... lists) { (record(lists), ...); }, _params);
}

void CustomMaterial::onSampler(const Sampler& sampler) {
    if (sampler.editorTexture) _editorTextures.push_back({sampler.name, sampler.params});
}

}  // namespace engine
