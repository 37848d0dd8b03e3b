#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "drive/Arguments.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "shell/Options.h"

namespace drive {

/// Runs a launched application in fixed frames, by commands. It knows no game: a game adds its own commands, its own
/// fields of `state`, and its way of naming buttons. Whatever cannot be done throws a message for the user.
class Driver {
public:
    static constexpr float kFrame = 1.0f / 60;

    using Command = std::function<void(Arguments&)>;
    using StateFields = std::function<void(base::Json::Object&)>;
    /// What `press` takes now, by name.
    using Buttons = std::map<std::string, engine::Node*>;

    /// Makes the first frame, so that the scene is on stage.
    Driver(engine::Application& application, const shell::Options& options, std::ostream& output);
    Driver(const Driver&) = delete;

    /// `usage` is the name and its arguments, as in "tap X Y".
    void addCommand(const std::string& usage, std::string summary, Command command);
    void addStateFields(StateFields fields) { _stateFields.push_back(std::move(fields)); }
    void setBeforeStep(std::function<void()> work) { _beforeStep = std::move(work); }
    void setButtonFinder(std::function<Buttons()> finder) { _findButtons = std::move(finder); }

    /// From now on SIGTERM and SIGINT end the script as the end of its input does, after the frame under way, as a
    /// window closes when the system asks it to; a second one ends the program at once. Call it before the launch.
    static void endOnSignals();

    /// Runs each line. Blank lines and those that start with "#" are passed over.
    void runScript(std::istream& script);
    void runLine(std::string_view line);

    // For commands. Points are world points.

    /// One frame. Both clocks move with it, also in the background.
    void step();
    void wait(double seconds);
    /// Steps until `done` holds. False when it still does not after that much game time.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& done, double seconds);
    /// Each of these is followed by a frame.
    void touchDown(engine::Vec2 point);
    void touchMove(engine::Vec2 point);
    void touchUp(engine::Vec2 point);
    void tap(engine::Vec2 point);
    base::Json state() const;

private:
    struct Entry {
        std::string usage;
        std::string summary;
        Command command;
    };

    void _addTouchCommands();
    void _addOtherCommands();
    /// Reads a point in screenshot pixels.
    engine::Vec2 _readPoint(Arguments& arguments) const;
    void _expectTouch(bool down) const;
    void _press(const std::string& name);
    void _saveScreen(const std::string& path);
    void _timeFrames(int count);
    void _print(const base::Json& value);

    engine::Application& _application;
    std::ostream& _output;
    float _screenWidth;
    std::map<std::string, Entry> _commands;
    std::vector<StateFields> _stateFields;
    std::function<void()> _beforeStep;
    std::function<Buttons()> _findButtons = [] { return Buttons(); };
    /// A frame of the script's then ends it, when a signal has asked for the end.
    bool _inScript = false;
};

}  // namespace drive
