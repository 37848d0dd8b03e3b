/*
 * Builds a material by walking the block tree that Properties::parse returns: load picks the
 * material block, readTechnique and readPass go down through it, and the other readers fill
 * program states and state blocks. On the way they call virtual hooks, so a subclass can note what
 * was read without parsing it again. The relative path must be set before load, because shader and
 * picture names are joined to it during reading. A shader or texture that cannot be had does not
 * make load fail; the pass is left without it.
 */
#include "engine/render/Material.h"

#include <glm/gtc/type_ptr.hpp>

#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLNames.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Properties.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

bool isTrue(std::string_view text) {
    return base::toLower(text) == "true";
}

/// 1 to 4 or 16 numbers between commas, or the name of an automatic binding.
std::optional<ProgramState::UniformValue> parseUniform(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // A number may start with a sign or a point, so "-1, 0" and ".5" are numbers; text with any
    // other start is handed on as a name.
    if (text.find_first_of("+-.0123456789") != 0) return text;

    std::vector<float> numbers;
    for (const std::string& piece : base::split(text, ",")) numbers.push_back(base::toFloat(base::trim(piece)));
    switch (numbers.size()) {
        case 1: return numbers[0];
        case 2: return glm::make_vec2(numbers.data());
        case 3: return glm::make_vec3(numbers.data());
        case 4: return glm::make_vec4(numbers.data());
        case 16: return glm::make_mat4(numbers.data());
        // Five numbers, say, fit no uniform type; callers then leave that uniform unset.
        default: return std::nullopt;
    }
}

TexParams parseTexParams(const Properties& sampler, bool mipmap) {
    using enum GLNameKind;
    // The mipmap flag only changes the fallback for minFilter; a filter named in the block takes
    // precedence.
    return {parseGLName(MinFilter, sampler.get("minFilter"), mipmap ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR),
            parseGLName(MagFilter, sampler.get("magFilter"), GL_LINEAR),
            parseGLName(Wrap, sampler.get("wrapS"), GL_CLAMP_TO_EDGE),
            parseGLName(Wrap, sampler.get("wrapT"), GL_CLAMP_TO_EDGE)};
}

}  // namespace

Material* Material::createWithFilename(const std::string& path) {
    Material* material = autoreleased(new Material);
    material->setRelativePath(path);
    return material->load(FileUtils::getInstance()->fullPathForFilename(path)) ? material : nullptr;
}

void Material::setRelativePath(const std::string& path) {
    // "a/b/c.txt" keeps "a/b/". With no slash, npos + 1 wraps to 0 and the folder is empty.
    _relativePath = path.substr(0, path.find_last_of("/\\") + 1);
}

ProgramState* Material::getFirstProgramState() const {
    const Technique* technique = getTechnique();
    return technique && !technique->passes.empty() ? technique->passes.front().programState.get() : nullptr;
}

bool Material::bind(const Mat4& model) const {
    ProgramState* state = getFirstProgramState();
    if (!state || !state->apply(model)) return false;
    // Blending is reset first, then the material's state goes on, then the pass's, so the pass has
    // the last word where both set the same thing. A pass is sure to exist here, since it gave the
    // program state.
    BlendFunc::kDisable.apply();
    _stateBlock.bind();
    getTechnique()->passes.front().stateBlock.bind();
    return true;
}

bool Material::load(const std::string& fullPath) {
    const auto text = FileUtils::getInstance()->getContents(fullPath);
    if (!text) return false;
    // This wording stands for text that parses but has no block with a kind; parse gets the string
    // to report its own reasons.
    std::string error = "it holds no block";
    const auto file = Properties::parse(*text, &error);
    const Properties* material = file ? &*file : nullptr;
    while (material && material->kind.empty()) material = material->blocks.empty() ? nullptr : &material->blocks[0];
    // Null either because parsing failed or because the descent through first children ran out of
    // blocks.
    if (!material) {
        base::logError("{} is not a material: {}", fullPath, error);
        return false;
    }

    _name = material->id;
    for (const Properties& block : material->blocks) {
        if (block.kind == "technique") readTechnique(block);
        if (block.kind == "renderState") readRenderState(block, _stateBlock);
    }
    return true;
}

void Material::readTechnique(const Properties& block) {
    Technique technique{block.id};
    for (const Properties& child : block.blocks) {
        if (child.kind == "pass") technique.passes.push_back(readPass(child));
        // A technique has no state block of its own: what it says goes into the material's, and so
        // holds for its other techniques too.
        if (child.kind == "renderState") readRenderState(child, _stateBlock);
    }
    _techniques.push_back(std::move(technique));
}

Pass Material::readPass(const Properties& block) {
    Pass pass;
    for (const Properties& child : block.blocks) {
        if (child.kind == "shader") {
            readShader(child, pass);
        } else if (child.kind == "renderState") {
            readRenderState(child, pass.stateBlock);
        } else if (child.kind == "editorUniforms") {
            for (const auto& [name, value] : child.entries) onEditorUniform(name, isTrue(value));
        } else if (child.kind == "uniforms") {
            readUniforms(child, pass);
        } else {
            // A block of any other kind ends the pass: the blocks after it are not read.
            break;
        }
    }
    return pass;
}

void Material::readShader(const Properties& block, Pass& pass) {
    const std::string vertex = block.get("vertexShader");
    const std::string fragment = block.get("fragmentShader");
    // The pass then keeps a null program state, its samplers are not read, and bind returns false
    // if it is the first pass.
    if (vertex.empty() || fragment.empty()) return;
    pass.programState = ProgramState::create(ProgramCache::getInstance()->getProgramForFiles(
        _relativePath + vertex, _relativePath + fragment, block.get("defines")));
    if (!pass.programState) return;

    for (const auto& [name, text] : block.entries) {
        // These three entries choose the program; the rest of the block's entries are uniform
        // values.
        if (name == "vertexShader" || name == "fragmentShader" || name == "defines") continue;
        if (const auto value = parseUniform(text)) pass.programState->setUniform(name, *value);
    }
    for (const Properties& child : block.blocks) {
        if (child.kind == "sampler") readSampler(child, *pass.programState);
    }
}

void Material::readSampler(const Properties& block, ProgramState& state) {
    const bool mipmap = isTrue(block.get("mipmap"));
    const Sampler sampler{block.id, parseTexParams(block, mipmap), isTrue(block.get("editorTexture"))};
    const std::string path = block.get("path");

    // The path is tried as the name of a sprite frame first, and only then as a picture file. An
    // editor texture's path is used as it stands, others are taken from the material's folder.
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(path);
    if (!frame && !path.empty()) {
        frame = SpriteFrame::createWithTexture(
            TextureCache::getInstance()->addImage(sampler.editorTexture ? path : _relativePath + path));
    }
    if (frame && frame->getTexture()) {
        // The default filter of a mipmapped sampler reads the smaller levels, and GL ES 2 samples
        // a texture that lacks them as black.
        if (mipmap) frame->getTexture()->generateMipmap();
        bindFrame(state, sampler.name, sampler.params, *frame);
    }
    // Told even when no texture was found, so a subclass hears of each sampler read.
    onSampler(sampler);
}

void Material::bindFrame(ProgramState& state, const std::string& sampler, const TexParams& params,
                         const SpriteFrame& frame) {
    const Rect rect = frame.getNormalizedRect();
    // In GL ES 2 filters and wrapping belong to the texture, not the sampler, so they affect
    // everything else that draws with it.
    frame.getTexture()->setTexParameters(params);
    state.setUniformTexture(sampler, frame.getTexture());
    // These two names are the same for all samplers of a program state, so the frame bound last
    // sets them.
    state.setUniformVec2("u_texRectOffset", rect.origin);
    state.setUniformVec2("u_texRectSize", rect.size.toVec2());
}

void Material::readUniforms(const Properties& block, const Pass& pass) {
    for (const auto& [name, text] : block.entries) {
        const auto value = parseUniform(text);
        if (!value) continue;
        // The state exists only once a shader block has been read, so uniforms placed before it
        // reach the hook but not the program.
        if (pass.programState) pass.programState->setUniform(name, *value);
        onUniform(name, *value);
    }
}

void Material::readRenderState(const Properties& block, StateBlock& stateBlock) {
    for (const auto& [name, value] : block.entries) {
        stateBlock.setState(name, value);
        onRenderState(name, value);
    }
}

}  // namespace engine
