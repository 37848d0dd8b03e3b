/*
 * Builds the engine's own shader programs once and lends programs out by key. The constructor
 * joins the common inputs to each fragment body and keeps one shared state per BuiltInProgram
 * value. Named programs and file programs live in one map, whose references keep them alive.
 */
#include "engine/render/ProgramCache.h"

namespace engine {
namespace {

constexpr const char* kFragmentInputs = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;
)";

/// In the order of BuiltInProgram.
constexpr const char* kFragmentBodies[] = {
    "void main() { gl_FragColor = texture2D(u_texture0, v_texCoord) * v_color; }",
    "void main() { gl_FragColor = v_color; }",
    "void main() { gl_FragColor = v_color * texture2D(u_texture0, v_texCoord).a; }",
    R"(uniform float u_alphaThreshold;
    void main() {
        vec4 texel = texture2D(u_texture0, v_texCoord);
        if (texel.a <= u_alphaThreshold) discard;
        gl_FragColor = texel * v_color;
    })",
};
// The constructor indexes the bodies by the size of `_builtIn`, so a value added to the enum
// without a body must stop the build.
static_assert(std::size(kFragmentBodies) == static_cast<size_t>(BuiltInProgram::Count));

}  // namespace

ProgramCache* ProgramCache::getInstance() {
    static auto* cache = new ProgramCache;
    return cache;
}

ProgramCache::ProgramCache() {
    for (size_t i = 0; i < _builtIn.size(); ++i) {
        _builtIn[i] = ProgramState::create(Program::createWithSources(
            Program::kDefaultVertexShader, std::string(kFragmentInputs) + kFragmentBodies[i]));
    }
}

Program* ProgramCache::getProgram(const std::string& key) const {
    const auto found = _programs.find(key);
    return found == _programs.end() ? nullptr : found->second.get();
}

void ProgramCache::addProgram(Program* program, const std::string& key) {
    _programs[key] = program;
}

Program* ProgramCache::getProgramForFiles(const std::string& vertexFile, const std::string& fragmentFile,
                                          const std::string& defines) {
    // The newlines keep the parts apart: files "a" and "bc" must not share a key with "ab" and
    // "c". A failed creation leaves a null entry, which the next call tries to fill again.
    RefPtr<Program>& program = _programs[vertexFile + '\n' + fragmentFile + '\n' + defines];
    if (!program) program = Program::createWithFilenames(vertexFile, fragmentFile, defines);
    return program;
}

}  // namespace engine
