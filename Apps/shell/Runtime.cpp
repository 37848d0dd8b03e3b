#include "shell/Runtime.h"

#include <fmt/format.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "base/Clock.h"
#include "base/ProgramEnd.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/render/GLView.h"
#include "engine/scene/Director.h"
#include "shell/StatsOverlay.h"

namespace shell {

using namespace engine;

namespace {

/// Blocks of this size or more are mapped on their own, and given back to the system as soon as they are freed.
constexpr int kOwnMappingBytes = 1 << 20;

/// Pictures are decoded into blocks of megabytes that live only until they are uploaded. By default the allocator
/// raises its mapping threshold past the first such block that is freed, and keeps the later ones in the heap, where
/// the memory of a freed picture stays with the process; a fixed threshold keeps the peak near what is really in use.
void giveBackLargeBlocks() {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

void setUpFolders(const Options& options) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(options.contentFolder, ignored)) {
        throw std::runtime_error(fmt::format("There is no content pack in {}.", options.contentFolder));
    }
    FileUtils::getInstance()->setContentFolder(options.contentFolder);
    if (!FileUtils::getInstance()->setDataFolder(options.dataFolder)) {
        throw std::runtime_error(fmt::format("The game's own folder cannot be made in {}.", options.dataFolder));
    }
}

void seedRandom(const Options& options) {
    if (options.seed) Random::seed(*options.seed);
    std::srand(options.seed ? *options.seed : std::random_device()());
}

}  // namespace

Runtime::Runtime(const Options& options, const ApplicationFactory& makeApplication) : _lock(options.dataFolder) {
    // Before anything reads the time.
    if (options.clock) base::WallClock::setSeconds(*options.clock);
    giveBackLargeBlocks();
    setUpFolders(options);
    Application::setSystemLanguage(options.language);
    // Sound may start SDL, which would leave signals to an event loop that only a window has.
    if (options.offscreen) setenv("SDL_NO_SIGNAL_HANDLERS", "1", true);
    // Off screen there is nobody to listen, unless the caller has chosen a driver, such as one that records.
    if (options.mute || options.offscreen) setenv("SDL_AUDIODRIVER", "dummy", options.mute);

    _application = makeApplication(options);
    if (!_application) throw std::runtime_error("This build holds no game.");
    _openView(options);

    seedRandom(options);
    if (!_application->launch()) throw std::runtime_error("The game could not start.");
    // Again, because launching seeds from the clock.
    seedRandom(options);
}

Runtime::~Runtime() {
    _application->terminate();
    Director::getInstance()->end();
}

void Runtime::_openView(const Options& options) {
    Director* director = Director::getInstance();
    if (!options.draw) {
        director->setHeadless(Size(Vec2(options.width, options.height)));
        return;
    }

    GLView::Options view{.title = "Bubble",
                         .width = options.width,
                         .height = options.height,
                         .offscreen = options.offscreen,
                         .fullscreen = options.fullscreen};
    _application->initGLContextAttrs(view.attrs);
    std::string error;
    director->setGLView(GLView::create(view, &error));
    if (!director->getGLView()) {
        throw std::runtime_error(fmt::format("The game needs a screen with OpenGL ES 2, and got none ({}).", error));
    }
    director->setStatsOverlay(create<StatsOverlay>());
}

int runProgram(Program program, int argc, const char* const* argv, const std::function<void(const Options&)>& run) {
    const auto parsed = parseOptions(program, argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    try {
        run(std::get<Options>(parsed));
    } catch (const std::exception& error) {
        // First, so that the stop's line is the last.
        base::reportProgramEnd(error.what());
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
    base::reportProgramEnd(std::nullopt);
    return EXIT_SUCCESS;
}

}  // namespace shell
