/*
 * Runs a tree as a step of another tree, once or in a loop, by listening for its end. Both waiters
 * start their trees through one helper, which registers the listener before the tree runs, because
 * a tree may end inside its own start. They keep a raw pointer to the tree beside a weak handle on
 * its lifetime, and use the pointer only while the handle is alive. Detaching, which the
 * destructors also do, cuts these ties so that no tree calls a waiter that is gone.
 */
#include "sandove/trees/TesmorSubTreeWaiters.h"

#include <functional>

#include "base/Log.h"
#include "engine/core/Scheduler.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

namespace sandove {

namespace {

/// Iterations of a loop that end as they start, run one after the other in a single frame before the rest wait for
/// the next: a body that never ends the loop then costs a frame this many trees, and the frame still returns.
constexpr uint32_t kMostTurnsAFrame = 1000;
// Scheduling and unscheduling must use the same key, or detach would leave the waiting turn in
// place.
constexpr std::string_view kNextTurnKey = "loopNextTurn";

/// Makes the named tree of `owner` and listens to its end, keeping a handle that empties when the tree goes;
/// `beforeRun` sees the tree just before it starts. Null, and nothing kept, when the tree cannot be made.
vuz::VuzTesmorTree* startListenedTree(TesmorVuzManager* owner, const std::string& name,
                                      const TesmorVuzManager::BoolVars& bools,
                                      const TesmorVuzManager::StringVars& strings, vuz::VuzTesmorTreeDelegate* listener,
                                      vuz::VuzTesmorTree*& tree, std::weak_ptr<const void>& alive,
                                      const std::function<void(vuz::VuzTesmorTree*)>& beforeRun = {}) {
    vuz::VuzTesmorTree* made = owner ? owner->createTesmorTree(name, bools, strings) : nullptr;
    if (!made) return nullptr;
    // Pointer and handle are stored before the run, since the listener may be called, or detached,
    // while the tree is still starting.
    tree = made;
    alive = made->lifetime();
    made->addVuzTesmorTreeDelegate(listener);
    // The tree's first step may already need what is set here, such as its loop waiter.
    if (beforeRun) beforeRun(made);
    made->runTesmorTree();
    // The tree may be gone by now: callers may test the result for null but not use it.
    return made;
}

}  // namespace

SubTreeWaiter* SubTreeWaiter::create(TesmorVuzManager* owner, vuz::VuzTesmorTree* father,
                                     std::map<std::string, bool> bools, std::map<std::string, std::string> strings,
                                     std::string treeName, TesmorVuzManager* target) {
    auto* waiter = engine::autoreleased(new SubTreeWaiter);
    waiter->setTesmorVuzManager(owner);
    waiter->setFatherTree(father);
    waiter->_bools = std::move(bools);
    waiter->_strings = std::move(strings);
    waiter->_treeName = std::move(treeName);
    waiter->_target = target;
    return waiter;
}

SubTreeWaiter::~SubTreeWaiter() {
    detach();
}

void SubTreeWaiter::run() {
    // Set before the start: a tree that ends inside it has already set success.
    setRunningState(kRunning);
    createTreeAndRun();
}

void SubTreeWaiter::createTreeAndRun() {
    if (!startListenedTree(_target, _treeName, _bools, _strings, this, _subTree, _subTreeAlive))
        setRunningState(kFailure);
}

void SubTreeWaiter::onTreeRunningEnd(vuz::VuzTesmorTree*, int, std::string) {
    onSuccessEnd();
}

void SubTreeWaiter::detach() {
    // Testing the handle first also makes a second detach harmless, as it is empty from then on.
    if (!_subTreeAlive.expired()) _subTree->removeVuzTesmorTreeDelegate(this);
    _subTreeAlive.reset();
    _target = nullptr;
    WaitableStateBase::detach();
}

LoopWaiter* LoopWaiter::create(TesmorVuzManager* owner, vuz::VuzTesmorTree* father, std::map<std::string, bool> bools,
                               std::map<std::string, std::string> strings, std::string treeName) {
    auto* waiter = engine::autoreleased(new LoopWaiter);
    waiter->setTesmorVuzManager(owner);
    waiter->setFatherTree(father);
    waiter->_bools = std::move(bools);
    waiter->_strings = std::move(strings);
    waiter->_treeName = std::move(treeName);
    return waiter;
}

LoopWaiter::~LoopWaiter() {
    detach();
}

vuz::VuzTesmorTree* LoopWaiter::liveBody() const {
    return _bodyAlive.expired() ? nullptr : _body;
}

void LoopWaiter::run() {
    setRunningState(kRunning);
    createTreeAndRun();
}

void LoopWaiter::createTreeAndRun() {
    // An iteration may drop the last outside reference to this waiter, and its members are still
    // read after the iteration returns.
    const engine::RefPtr<LoopWaiter> keepAlive = this;
    _starting = true;
    uint32_t turns = 0;
    do {
        _again = false;
        // If three bodies end inside their start and the fourth waits, the loop turns four times
        // and leaves with _again false. If none waits, it leaves after the 1000th with _again
        // still true, which sends the next turn to the following frame.
        startIteration();
    } while (_again && !_ended && getState() == kRunning && ++turns < kMostTurnsAFrame);
    _starting = false;
    if (_again && !_ended && getState() == kRunning) continueNextFrame();
}

void LoopWaiter::continueNextFrame() {
    if (!_yielded) {
        base::logWarning("The loop of the tree '{}' ran {} turns in one frame; it goes on a frame at a time", _treeName,
                         kMostTurnsAFrame);
        _yielded = true;
    }
    engine::Scheduler::getInstance()->schedule(
        this, kNextTurnKey,
        [this](float) {
            // The loop may have ended or failed between the two frames.
            if (!_ended && getState() == kRunning) createTreeAndRun();
        },
        engine::Scheduler::Timing{.repeat = 0, .holder = this});
}

void LoopWaiter::startIteration() {
    // Counted before the start, so the first body reads 1. A body that cannot be made is counted
    // too.
    ++_loopTimes;
    if (!startListenedTree(getTesmorVuzManager(), _treeName, _bools, _strings, this, _body, _bodyAlive,
                           [this](vuz::VuzTesmorTree* body) { body->setLoopWaiter(this); }))
        setRunningState(kFailure);
}

void LoopWaiter::onTreeRunningEnd(vuz::VuzTesmorTree*, int, std::string) {
    if (_ended || !getTesmorVuzManager()) return;
    // The start of this body is still on the stack, so the loop there is only told to turn again.
    if (_starting) {
        _again = true;
        return;
    }
    createTreeAndRun();
}

void LoopWaiter::onLoopEnd() {
    // Set before anything else, so that neither the running loop nor a late end of the body starts
    // another iteration.
    _ended = true;
    if (vuz::VuzTesmorTree* body = liveBody()) body->removeVuzTesmorTreeDelegate(this);
    onSuccessEnd();
}

void LoopWaiter::detach() {
    if (vuz::VuzTesmorTree* body = liveBody()) {
        body->removeVuzTesmorTreeDelegate(this);
        // The link is cleared only if it still points here; the body may have been given another
        // loop waiter.
        if (body->getLoopWaiter() == this) body->setLoopWaiter(nullptr);
    }
    _bodyAlive.reset();
    // Detached in the middle of an iteration, the loop on the stack sees this and stops.
    _ended = true;
    // The scheduled call captures this waiter as a plain pointer, so it must not outlast it.
    engine::Scheduler::getInstance()->unschedule(this, kNextTurnKey);
    WaitableStateBase::detach();
}

}  // namespace sandove
