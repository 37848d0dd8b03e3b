/*
 * Runs an application by text commands, in frames of fixed length. The first word of a line picks
 * an entry from the command map, and the entry reads the rest through Arguments. Whatever lets
 * time pass goes through step(), which moves both clocks by one frame, then updates and draws.
 * There a signal's wish to end is noticed as well, and thrown up to runScript(). Failures are
 * exceptions, to which runScript() adds the line they came from.
 */
#include "drive/Driver.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "base/Clock.h"
#include "engine/core/MissingAssets.h"
#include "engine/render/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Scene.h"

namespace drive {

using namespace engine;

namespace {

constexpr int kFinger = 0;

Director& director() {
    return *Director::getInstance();
}

GLView& view() {
    if (!director().getGLView()) throw std::runtime_error("nothing is drawn with --no-draw");
    return *director().getGLView();
}

// Counts the node itself and all below it, ordinary and protected children alike; no node counts
// as 0.
size_t countNodes(const Node* node) {
    if (!node) return 0;
    size_t count = 1;
    for (const Node* child : node->getProtectedChildren()) count += countNodes(child);
    for (const Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

/// Set once SIGTERM or SIGINT has asked for the end. The handler may run on any thread, and only an atomic that takes
/// no lock may be written there and read on another.
std::atomic<bool> endAsked = false;
static_assert(std::atomic<bool>::is_always_lock_free);

/// Carries the end that a signal asked for out of the command under way, to the script's loop. It is no
/// `std::exception`, so that nothing takes it for a command that could not be done.
struct EndAsked {};

void askForTheEnd(int) {
    // The handler may interrupt code that is about to read errno, which the calls below can
    // change.
    const int saved = errno;
    endAsked = true;
    // A read of the script under way, or about to begin, then finds the end of its input at once.
    if (const int nothing = open("/dev/null", O_RDONLY); nothing >= 0) {
        // Puts the empty device in the place of standard input, whose descriptor number stays the
        // same for whoever reads it.
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    errno = saved;
}

/// A command that takes no arguments.
Driver::Command plain(std::function<void()> function) {
    return [function = std::move(function)](Arguments& arguments) {
        arguments.expectEnd();
        function();
    };
}

}  // namespace

// The first frame comes after the built-in commands are in place, but before a game can have set
// its work for before a step, so it runs without that.
Driver::Driver(Application& application, const shell::Options& options, std::ostream& output)
    : _application(application), _output(output), _screenWidth(static_cast<float>(options.width)) {
    _addTouchCommands();
    _addOtherCommands();
    step();
}

void Driver::addCommand(const std::string& usage, std::string summary, Command command) {
    // The key is the first word of the usage: "tap X Y" is filed under "tap". A second command of
    // the same name replaces the first.
    _commands[Arguments(usage).word()] = {usage, std::move(summary), std::move(command)};
}

void Driver::_addTouchCommands() {
    const struct {
        const char* usage;
        const char* summary;
        void (Driver::*touch)(Vec2);
    } touches[] = {
        {"tap X Y", "touches and lets go, in screenshot pixels", &Driver::tap},
        {"down X Y", "puts the finger down", &Driver::touchDown},
        {"move X Y", "moves the finger", &Driver::touchMove},
        {"up X Y", "lifts the finger", &Driver::touchUp},
    };
    for (const auto& entry : touches) {
        // The member pointer is copied into the command, because the table is gone once this
        // function returns.
        addCommand(entry.usage, entry.summary, [this, touch = entry.touch](Arguments& arguments) {
            const Vec2 point = _readPoint(arguments);
            arguments.expectEnd();
            (this->*touch)(point);
        });
    }
    // Takes the whole remainder, so that names may contain blanks.
    addCommand("press NAME", "taps the centre of the visible button of that name",
               [this](Arguments& arguments) { _press(arguments.rest()); });
}

void Driver::_addOtherCommands() {
    addCommand("wait SECONDS", "lets game time pass", [this](Arguments& arguments) {
        const double seconds = arguments.number();
        arguments.expectEnd();
        if (seconds < 0) throw std::runtime_error("time cannot run backwards");
        wait(seconds);
    });
    addCommand("frames N", "draws N frames to completion and prints the time for each", [this](Arguments& arguments) {
        const int count = arguments.count();
        arguments.expectEnd();
        _timeFrames(count);
    });
    addCommand("shot FILE", "saves the screen as PNG", [this](Arguments& arguments) { _saveScreen(arguments.rest()); });
    addCommand("background", "sends the game to the background", plain([this] { _application.enterBackground(); }));
    addCommand("foreground", "brings it back", plain([this] { _application.enterForeground(); }));
    addCommand("state", "prints the state of the game as one line of JSON", plain([this] { _print(state()); }));
    addCommand("help", "lists the commands", plain([this] {
                   // The map is sorted, so the list is in the order of the names.
                   for (const auto& [name, entry] : _commands)
                       _output << fmt::format("{:<16}{}\n", entry.usage, entry.summary);
                   _output.flush();
               }));
}

void Driver::endOnSignals() {
    struct sigaction action {};
    action.sa_handler = askForTheEnd;
    sigemptyset(&action.sa_mask);
    // No restart, so that a read under way ends; once handled, the next signal of the kind ends the program.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

void Driver::runScript(std::istream& script) {
    std::string line;
    _inScript = true;
    for (int number = 1; !endAsked && std::getline(script, line); ++number) {
        try {
            runLine(line);
        } catch (const EndAsked&) {
            break;
        } catch (const std::exception& error) {
            // Cleared on the way out too, since a step outside a script must not throw EndAsked,
            // which nothing there would catch.
            _inScript = false;
            throw std::runtime_error(fmt::format("line {} ({}): {}", number, line, error.what()));
        }
    }
    _inScript = false;
}

// The arguments look into the line itself, so it must stay alive until the command is done.
// Commands may call this in turn, as the bot does to press a button.
void Driver::runLine(std::string_view line) {
    Arguments arguments(line);
    if (arguments.empty()) return;
    const std::string name = arguments.word();
    if (name.starts_with('#')) return;
    const auto found = _commands.find(name);
    if (found == _commands.end()) throw std::runtime_error("there is no such command; \"help\" lists them");
    found->second.command(arguments);
}

void Driver::step() {
    // Tested before anything moves, so that a frame is made whole or not at all.
    if (endAsked && _inScript) throw EndAsked{};
    if (_beforeStep) _beforeStep();
    base::WallClock::advance(kFrame);
    base::MonotonicClock::advance(kFrame);
    // In the background the clocks have moved, but the game is neither updated nor drawn.
    if (_application.isInBackground()) return;
    director().update(kFrame);
    if (!director().getGLView()) return;
    director().drawScene();
    // Otherwise a software renderer queues the frames up without bound.
    view().finish();
}

void Driver::wait(double seconds) {
    (void)waitUntil([] { return false; }, seconds);
}

bool Driver::waitUntil(const std::function<bool()>& done, double seconds) {
    for (double passed = 0; passed < seconds; passed += kFrame) {
        if (done()) return true;
        step();
    }
    return done();
}

Vec2 Driver::_readPoint(Arguments& arguments) const {
    // Braces fix the order of evaluation, so X is read before Y; the arguments of an ordinary call
    // could be read either way round.
    const Vec2 pixel{arguments.number(), arguments.number()};
    // One factor serves both axes. If the scene is 768 units wide and the screenshot 384 pixels,
    // pixel (100, 50) becomes (200, 100) before it is turned into a world point.
    return director().convertToGL(pixel * (director().getWinSize().width / _screenWidth));
}

// Keeps a script's touches in order: down only while the finger is up, move and up only while it
// is down.
void Driver::_expectTouch(bool down) const {
    if (_application.isInBackground()) throw std::runtime_error("the game is in the background");
    if (InputDispatcher::getInstance()->isTouchDown(kFinger) != down) {
        throw std::runtime_error(down ? "the finger is not down" : "the finger is down already");
    }
}

void Driver::touchDown(Vec2 point) {
    _expectTouch(false);
    // Points arrive in world coordinates, while the dispatcher is given those of the user
    // interface.
    InputDispatcher::getInstance()->touchBegan(kFinger, director().convertToUI(point));
    step();
}

void Driver::touchMove(Vec2 point) {
    _expectTouch(true);
    InputDispatcher::getInstance()->touchMoved(kFinger, director().convertToUI(point));
    step();
}

void Driver::touchUp(Vec2 point) {
    _expectTouch(true);
    InputDispatcher::getInstance()->touchEnded(kFinger, director().convertToUI(point));
    step();
}

// Takes two frames, one with the finger down and one after it is lifted, or just the first if the
// touch was cancelled.
void Driver::tap(Vec2 point) {
    touchDown(point);
    // A change of scene may have cancelled the touch.
    if (InputDispatcher::getInstance()->isTouchDown(kFinger)) touchUp(point);
}

void Driver::_press(const std::string& name) {
    // Asked anew for each press, as the buttons can change with every frame. Until a game sets its
    // finder the map is empty, and every name is refused.
    const Buttons buttons = _findButtons();
    const auto found = buttons.find(name);
    if (found == buttons.end()) throw std::runtime_error("no visible button has that name");
    tap(Camera::getDefaultCamera()->projectCenterOf(*found->second));
}

void Driver::_saveScreen(const std::string& path) {
    // A relative path is resolved against the working directory before it is passed on. Without a
    // view, the call to view() has already thrown.
    if (!view().readPixels().saveToFile(std::filesystem::absolute(path)))
        throw std::runtime_error("the file cannot be written");
}

void Driver::_timeFrames(int count) {
    // Drawing still queued from before must not count towards the measured time.
    view().finish();
    if (_application.isInBackground()) throw std::runtime_error("nothing is drawn in the background");
    // Real time: the game's clocks follow the frames.
    const auto start = std::chrono::steady_clock::now();
    // Each step waits for its drawing to finish, so the time covers completed frames: 120 of them
    // in 600 ms print as 5.
    for (int i = 0; i < count; ++i) step();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    _print(base::Json::Object{{"msPerFrame", elapsed.count() / count}});
}

base::Json Driver::state() const {
    base::Json::Array buttons;
    for (const auto& [name, node] : _findButtons()) buttons.emplace_back(name);
    base::Json::Object fields{
        {"buttons", buttons},
        {"drawCalls", director().getRenderer()->getDrawnBatches()},
        {"missing", MissingAssets::list()},
        {"nodes", countNodes(director().getRunningScene())},
    };
    // The game's fields come last, and each function gets the object with the common ones already
    // in it.
    for (const StateFields& add : _stateFields) add(fields);
    return fields;
}

void Driver::_print(const base::Json& value) {
    // The flush lets a program that reads the output see each answer at once.
    _output << value.dump() << std::endl;
}

}  // namespace drive
