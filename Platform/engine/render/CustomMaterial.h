#pragma once

#include <map>
#include <tuple>

#include "engine/render/Material.h"

namespace engine {

/// An editable uniform of a material.
template <typename T>
struct UniformParam {
    std::string name;
    T value;
};

using UniformParamFloat = UniformParam<float>;
using UniformParamVec2 = UniformParam<Vec2>;
using UniformParamVec3 = UniformParam<Vec3>;
using UniformParamVec4 = UniformParam<Vec4>;
using UniformParamMat4 = UniformParam<Mat4>;
using UniformParamString = UniformParam<std::string>;
using UniformParamTexture = UniformParam<TexParams>;

/// A sprite's own material: scenes and timelines change its editable uniforms by name, its editor textures follow the
/// sprite's frame, and "u_time" runs while it is drawn.
class CustomMaterial : public Material {
public:
    /// Null when the file is missing. A damaged file gives a material with no passes.
    static CustomMaterial* createWithFilename(const std::string& path);
    bool initWithFile(const std::string& fullPath);

    void setMaterialPath(std::string path) { _materialPath = std::move(path); }
    const std::string& getMaterialPath() const { return _materialPath; }

    std::vector<UniformParamFloat> getParamsFloat() const { return std::get<List<float>>(_params); }
    std::vector<UniformParamVec2> getParamsVec2() const { return std::get<List<Vec2>>(_params); }
    std::vector<UniformParamVec3> getParamsVec3() const { return std::get<List<Vec3>>(_params); }
    std::vector<UniformParamVec4> getParamsVec4() const { return std::get<List<Vec4>>(_params); }
    std::vector<UniformParamMat4> getParamsMat4() const { return std::get<List<Mat4>>(_params); }
    std::vector<UniformParamString> getParamsString() const { return std::get<List<std::string>>(_params); }

    /// Each sets the uniform on the first pass, whether or not it is editable.
    void setParamFloat(const std::string& name, float value);
    void setParamsVec2(const std::string& name, const Vec2& value);
    void setParamsVec3(const std::string& name, const Vec3& value);
    void setParamsVec4(const std::string& name, const Vec4& value);
    void setParamsMat4(const std::string& name, const Mat4& value);
    void setParamsString(const std::string& name, const std::string& binding);
    /// Points every editor texture at the frame.
    void setParamsTexture(const SpriteFrame* frame);

    bool useBlendFunc() const { return _useBlend; }
    const BlendFunc& getBlendFunc() const { return _allStates.getBlendFunc(); }

    virtual void updateUniformTime(float dt);

private:
    template <typename T>
    using List = std::vector<UniformParam<T>>;

    CustomMaterial() = default;
    template <typename T>
    void setParam(const std::string& name, const T& value);

    void onRenderState(const std::string& name, const std::string& value) override;
    void onEditorUniform(const std::string& name, bool editable) override { _editorUniforms[name] = editable; }
    void onUniform(const std::string& name, const ProgramState::UniformValue& value) override;
    void onSampler(const Sampler& sampler) override;

    std::tuple<List<float>, List<Vec2>, List<Vec3>, List<Vec4>, List<Mat4>, List<std::string>> _params;
    std::vector<UniformParamTexture> _editorTextures;
    std::map<std::string, bool> _editorUniforms;
    bool _useBlend = false;
    /// The render states of all blocks, later ones over earlier ones.
    StateBlock _allStates;
    float _time = 0;
    std::string _materialPath;
};

}  // namespace engine
