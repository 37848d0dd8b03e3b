#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "sandove/trees/TesmorErrorInfo.h"

namespace vuz {
class VuzTesmorTree;
}

namespace sandove {

class AsyncWaiterContainer;
class TesmorVuzManager;

/// The waiter of a step that keeps its tree running until an operation ends. The tree holds it as its current
/// waitable step and a state getter after the step polls it. Its links to the tree and manager are cut when the tree
/// lets it go (`detach`), so a late end reaches nobody.
class WaitableStateBase : public engine::Ref {
public:
    static constexpr int32_t kSuccess = 1;
    static constexpr int32_t kFailure = 2;
    static constexpr int32_t kRunning = 3;

    void setFatherTree(vuz::VuzTesmorTree* tree) { _fatherTree = tree; }
    void setTesmorVuzManager(TesmorVuzManager* manager) { _manager = manager; }
    TesmorVuzManager* getTesmorVuzManager() const { return _manager; }

    /// Each waiter starts its operation in one of the two.
    virtual void run() {}
    virtual void run(TesmorErrorInfo& /*error*/) {}
    /// The running state in the low 32 bits, the result in the high ones.
    virtual uint64_t getRunningState() const;
    int32_t getState() const { return _runningState; }
    int32_t getResult() const { return _result; }

    /// Set the state, then tick the tree at once if its getter has polled already.
    virtual void onSuccessEnd();
    virtual void onFailureEnd();
    /// The tree no longer waits for this step.
    virtual void detach();

protected:
    void setRunningState(int32_t state) { _runningState = state; }
    void setResult(int32_t result) { _result = result; }

private:
    void end(int32_t state);

    vuz::VuzTesmorTree* _fatherTree = nullptr;
    TesmorVuzManager* _manager = nullptr;
    int32_t _runningState = kRunning;
    int32_t _result = 0;
};

/// The waiter of a step that goes on at once and runs a callback tree on the same manager when its operation ends.
/// The manager keeps it, as an AsyncWaiterContainer, until then.
class AsyncWaiter : public engine::Ref {
public:
    void setUp(vuz::VuzTesmorTree* fatherTree, TesmorVuzManager* manager, std::string callbackTreeName);
    TesmorVuzManager* getTesmorVuzManager() const { return _manager; }

    virtual void run() {}
    virtual void run(TesmorErrorInfo& /*error*/) {}

    void addToContainer(AsyncWaiterContainer* container);
    /// Leaves the container; the waiter may be gone when this returns.
    void onEnd();
    /// Leaves the container, then runs the callback tree.
    void endAndRunCallback();
    /// The manager is going: nothing is run any more.
    void detach();

private:
    vuz::VuzTesmorTree* _fatherTree = nullptr;
    TesmorVuzManager* _manager = nullptr;
    std::string _callbackTreeName;
    AsyncWaiterContainer* _container = nullptr;
};

/// Keeps asynchronous waiters until they end.
class AsyncWaiterContainer {
public:
    AsyncWaiterContainer() = default;
    AsyncWaiterContainer(const AsyncWaiterContainer&) = delete;
    virtual ~AsyncWaiterContainer();

    void addAsyncWaiter(AsyncWaiter* waiter);
    /// The first occurrence.
    void removeAsyncWaiter(AsyncWaiter* waiter);
    size_t getAsyncWaiterCount() const { return _asyncWaiters.size(); }

protected:
    /// Cuts every waiter's links and lets them go.
    void releaseAsyncWaiters();

private:
    std::vector<engine::RefPtr<AsyncWaiter>> _asyncWaiters;
};

}  // namespace sandove
