/*
 * Turns the command line into Options or an exit status. Defaults come from the environment and
 * from where the executable lies, and the parser then overwrites those that the user names. The
 * two programs share the folder, size and language options and differ in the rest.
 */
#include "shell/Options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace shell {
namespace {

constexpr int kShortestSide = 64;
constexpr int kLongestSide = 8192;

/// The first of these variables that is set and not empty.
std::string environment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

// With neither variable set the result is empty, which FolderLock answers by asking for --data.
std::string defaultDataFolder() {
    const std::string dataHome = environment({"XDG_DATA_HOME"});
    if (!dataHome.empty()) return dataHome + "/bubble";
    const std::string home = environment({"HOME"});
    return home.empty() ? "" : home + "/.local/share/bubble";
}

/// The build puts content/ beside bin/; an installed game has it in share/bubble/.
std::string defaultContentFolder() {
    std::error_code ignored;
    // For /opt/game/bin/bubble the prefix is /opt/game. If the link cannot be read the prefix is
    // empty, and the folders tried are relative to the working directory.
    const std::filesystem::path prefix =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path();
    for (const auto& folder : {prefix / "content", prefix / "share" / "bubble" / "content"}) {
        if (std::filesystem::is_directory(folder, ignored)) return folder;
    }
    // Returned although it does not exist, so that the complaint about a lacking content pack can
    // name a folder.
    return prefix / "content";
}

void readSize(const std::string& text, Options& options) {
    char rest = 0;
    // Exactly two conversions must succeed: "640x1136" gives 2, while "640x1136p" also fills rest,
    // gives 3 and is refused. Five digits at most keep the numbers within an int; "123456x700"
    // stops at the 6, where an x is due.
    const bool valid = std::sscanf(text.c_str(), "%5dx%5d%c", &options.width, &options.height, &rest) == 2 &&
                       std::min(options.width, options.height) >= kShortestSide &&
                       std::max(options.width, options.height) <= kLongestSide;
    if (!valid) {
        throw CLI::ValidationError(
            "--size", fmt::format("expected WxH, each from {} to {}, such as 640x1136", kShortestSide, kLongestSide));
    }
}

}  // namespace

std::variant<Options, int> parseOptions(Program program, int argc, const char* const* argv) {
    const bool desktop = program == Program::Desktop;
    Options options{.dataFolder = defaultDataFolder(),
                    .contentFolder = defaultContentFolder(),
                    // A script must give the same result for everybody.
                    .language = desktop ? environment({"LC_ALL", "LC_MESSAGES", "LANG"}) : "en",
                    .offscreen = !desktop};

    CLI::App parser(
        desktop ? "Bubble, a bubble shooter."
                : "Runs Bubble off screen, by commands read from standard input. The command \"help\" lists them.");
    parser.set_version_flag("--version", "Bubble " BUBBLE_VERSION);
    parser.add_option("--data", options.dataFolder, "Where progress and settings are kept")
        ->type_name("DIR")
        ->capture_default_str();
    parser.add_option("--content", options.contentFolder, "The compiled content pack")->type_name("DIR");
    parser
        .add_option_function<std::string>(
            "--size", [&](const std::string& text) { readSize(text, options); }, "The size of the screen (640x1136)")
        ->type_name("WxH");
    parser.add_option("--language", options.language, "Such as en or zh-Hans")->type_name("CODE");
    // An option added for one program is unknown to the other, so --seed given to the desktop game
    // is a parse error.
    if (desktop) {
        parser.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
        parser.add_flag("--mute", options.mute, "Play no sound");
    } else {
        parser.add_option("--seed", options.seed, "Seed the random numbers")->type_name("N");
        parser.add_option("--clock", options.clock, "Start the wall clock at this many seconds since 1970 (UTC)")
            ->type_name("SECONDS");
        parser.add_flag_callback(
            "--no-draw", [&] { options.draw = false; }, "Run without GL, and draw nothing");
    }

    try {
        parser.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and the version also arrive as exceptions; exit prints the text and returns 0 for
        // them. The parser's various error codes all become EXIT_FAILURE.
        return parser.exit(error) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    return options;
}

}  // namespace shell
