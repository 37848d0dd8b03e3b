#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/render/ProgramState.h"

namespace engine {

/// The engine's own programs. All multiply by the vertex colour.
enum class BuiltInProgram {
    PositionTextureColor,
    PositionColor,
    /// For A8 textures: the texture's alpha scales the (premultiplied) vertex colour.
    PositionAlphaTextureColor,
    /// Discards fragments whose texture alpha is at most the uniform "u_alphaThreshold".
    AlphaTest,
    Count
};

/// Shares programs by name, so that each is compiled once.
class ProgramCache {
public:
    static ProgramCache* getInstance();

    Program* getProgram(const std::string& key) const;
    void addProgram(Program* program, const std::string& key);
    /// The program of two shader files; null when one is missing or damaged.
    Program* getProgramForFiles(const std::string& vertexFile, const std::string& fragmentFile,
                                const std::string& defines = {});

    /// The state that all users of a built-in program share.
    ProgramState* getBuiltInState(BuiltInProgram program) const { return _builtIn[static_cast<size_t>(program)].get(); }

private:
    ProgramCache();

    std::unordered_map<std::string, RefPtr<Program>> _programs;
    std::array<RefPtr<ProgramState>, static_cast<size_t>(BuiltInProgram::Count)> _builtIn;
};

}  // namespace engine
