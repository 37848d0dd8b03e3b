#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class BsBubConsole;
class BsGameLayer;

/// Hosts the developer's console: it shows the game's debug log there and runs the commands typed into it. It is
/// visible only while the stored debug switch is on. Docs/console.md lists the commands.
class DebugNode : public engine::Node {
public:
    static DebugNode* create() { return engine::create<DebugNode>(); }
    bool init() override;
    void onEnter() override;

    /// Runs a command line. Words are split at every single space.
    void _onCMDConfirm(const std::string& line);

    BsBubConsole* getConsole() const { return _console; }
    /// Loads, starts and removes each level in turn. The numbers count from 1.
    void startLevelTest(int first, int last);
    static void logLastTestedLevel();

private:
    /// Level indexes.
    struct LevelTest {
        int next;
        int last;
    };

    void _showBasicMsg();
    void _addWatermark();
    void _onCMD(const std::string& command, const std::vector<std::string>& arguments);
    void _onLevelTestFinished(BsGameLayer* finished);

    BsBubConsole* _console = nullptr;
    engine::ScopedListener _logListener;
    std::optional<LevelTest> _levelTest;
};
