#pragma once

#include <string>
#include <vector>

#include "engine/render/ProgramState.h"
#include "engine/render/StateBlock.h"

namespace engine {

class SpriteFrame;
struct Properties;

/// One drawing of a mesh. It has no program state when its shaders are missing or damaged.
struct Pass {
    RefPtr<ProgramState> programState;
    StateBlock stateBlock;
};

/// One way to draw a material.
struct Technique {
    std::string name;
    std::vector<Pass> passes;
};

/// Shaders, uniforms, samplers and render state, read from a material file (see Docs/rendering.md).
class Material : public Ref {
public:
    /// Null when the file is missing or damaged.
    static Material* createWithFilename(const std::string& path);

    const std::string& getName() const { return _name; }
    const std::vector<Technique>& getTechniques() const { return _techniques; }
    /// The current technique, which is the first; null when there is none.
    const Technique* getTechnique() const { return _techniques.empty() ? nullptr : &_techniques.front(); }
    /// The program state of the current technique's first pass, or null.
    ProgramState* getFirstProgramState() const;

    /// Makes that first pass current, with its uniforms and render state, for Renderer::drawWithCurrentState inside a
    /// custom command. False when it cannot be used.
    bool bind(const Mat4& model) const;

    /// Keeps the folder of `path`, in which shaders and pictures are looked for.
    void setRelativePath(const std::string& path);
    const std::string& getRelativePath() const { return _relativePath; }

protected:
    /// What a sampler block says.
    struct Sampler {
        std::string name;
        TexParams params;
        bool editorTexture = false;
    };

    Material() = default;
    bool load(const std::string& fullPath);
    /// Points a sampler at a frame, and tells the shader where in its texture the frame lies.
    static void bindFrame(ProgramState& state, const std::string& sampler, const TexParams& params,
                          const SpriteFrame& frame);

    /// What the reader meets, in file order, for a subclass to take note of.
    virtual void onRenderState(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void onEditorUniform(const std::string& /*name*/, bool /*editable*/) {}
    virtual void onUniform(const std::string& /*name*/, const ProgramState::UniformValue& /*value*/) {}
    virtual void onSampler(const Sampler& /*sampler*/) {}

private:
    void readTechnique(const Properties& block);
    Pass readPass(const Properties& block);
    void readShader(const Properties& block, Pass& pass);
    void readSampler(const Properties& block, ProgramState& state);
    void readUniforms(const Properties& block, const Pass& pass);
    void readRenderState(const Properties& block, StateBlock& stateBlock);

    std::string _name;
    std::string _relativePath;
    std::vector<Technique> _techniques;
    StateBlock _stateBlock;
};

}  // namespace engine
