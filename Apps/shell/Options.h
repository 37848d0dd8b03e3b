#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace shell {

enum class Program { Desktop, Driver };

/// What the command line asks for, with the defaults filled in.
struct Options {
    std::string dataFolder;
    std::string contentFolder;
    int width = 640;
    int height = 1136;
    std::string language;
    bool fullscreen = false;
    bool mute = false;
    bool offscreen = false;
    bool draw = true;
    std::optional<uint32_t> seed;
    /// Where the wall clock starts, in seconds since 1970, for a script that plays at another date.
    std::optional<int64_t> clock;
};

/// The options, or the status to exit with once help, the version or a complaint has been printed.
std::variant<Options, int> parseOptions(Program program, int argc, const char* const* argv);

}  // namespace shell
