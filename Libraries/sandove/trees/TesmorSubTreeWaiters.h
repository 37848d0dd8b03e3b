#pragma once

#include <map>
#include <memory>
#include <string>

#include "sandove/trees/TesmorWaiters.h"
#include "sandove/trees/VuzTesmorTreeDelegate.h"

namespace sandove {

/// Runs one tree as a function call of its father tree, and succeeds when that tree ends, however it ends.
class SubTreeWaiter : public WaitableStateBase, public vuz::VuzTesmorTreeDelegate {
public:
    /// `target` creates and runs the tree; without one the step fails.
    static SubTreeWaiter* create(TesmorVuzManager* owner, vuz::VuzTesmorTree* father, std::map<std::string, bool> bools,
                                 std::map<std::string, std::string> strings, std::string treeName,
                                 TesmorVuzManager* target);
    bool init() { return true; }

    void run() override;
    void createTreeAndRun();
    void onTreeRunningEnd(vuz::VuzTesmorTree* tree, int status, std::string instanceName) override;
    void detach() override;

private:
    ~SubTreeWaiter() override;

    std::string _treeName;
    std::map<std::string, bool> _bools;
    std::map<std::string, std::string> _strings;
    vuz::VuzTesmorTree* _subTree = nullptr;
    std::weak_ptr<const void> _subTreeAlive;
    TesmorVuzManager* _target = nullptr;
};

/// Runs a tree again and again, each time as a new tree, until one of them calls `onLoopEnd`. An iteration that ends
/// inside the start of the one before it is started after that one returns, so that the stack stays flat; after a
/// bound of such turns in one frame the next waits for the following frame, so that the frame returns.
class LoopWaiter : public WaitableStateBase, public vuz::VuzTesmorTreeDelegate {
public:
    static LoopWaiter* create(TesmorVuzManager* owner, vuz::VuzTesmorTree* father, std::map<std::string, bool> bools,
                              std::map<std::string, std::string> strings, std::string treeName);
    bool init() { return true; }

    void run() override;
    void createTreeAndRun();
    void onTreeRunningEnd(vuz::VuzTesmorTree* tree, int status, std::string instanceName) override;
    void onLoopEnd();
    uint32_t getLoopTimes() const { return _loopTimes; }
    void detach() override;

private:
    ~LoopWaiter() override;
    void startIteration();
    void continueNextFrame();
    vuz::VuzTesmorTree* liveBody() const;

    uint32_t _loopTimes = 0;
    std::string _treeName;
    std::map<std::string, bool> _bools;
    std::map<std::string, std::string> _strings;
    bool _ended = false;
    vuz::VuzTesmorTree* _body = nullptr;
    std::weak_ptr<const void> _bodyAlive;
    /// Inside createTreeAndRun, and whether an iteration ended meanwhile.
    bool _starting = false;
    bool _again = false;
    /// Whether the loop has once had to wait for a frame; it is said once.
    bool _yielded = false;
};

}  // namespace sandove
