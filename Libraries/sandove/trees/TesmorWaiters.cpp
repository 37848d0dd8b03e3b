/*
 * Ends the steps that trees start. A waitable step stores its outcome and ticks its tree, which
 * polls that outcome; an asynchronous step sits in a container until it ends, then starts a
 * callback tree by name.
 */
#include "sandove/trees/TesmorWaiters.h"

#include <algorithm>

#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

namespace sandove {

uint64_t WaitableStateBase::getRunningState() const {
    // Going through uint32_t keeps a negative state from filling the result's half with ones.
    // State 1 with result 2 gives 0x0000000200000001.
    return static_cast<uint32_t>(_runningState) | (static_cast<uint64_t>(static_cast<uint32_t>(_result)) << 32);
}

void WaitableStateBase::onSuccessEnd() {
    end(kSuccess);
}

void WaitableStateBase::onFailureEnd() {
    end(kFailure);
}

void WaitableStateBase::end(int32_t state) {
    // The tick below can poll a success and drop the tree's reference to this waiter. The state is
    // stored first because that tick reads it.
    const engine::RefPtr<WaitableStateBase> keepAlive = this;
    _runningState = state;
    if (_fatherTree) _fatherTree->updateBySubTree();
}

void WaitableStateBase::detach() {
    _fatherTree = nullptr;
    _manager = nullptr;
}

void AsyncWaiter::setUp(vuz::VuzTesmorTree* fatherTree, TesmorVuzManager* manager, std::string callbackTreeName) {
    _fatherTree = fatherTree;
    _manager = manager;
    _callbackTreeName = std::move(callbackTreeName);
}

void AsyncWaiter::addToContainer(AsyncWaiterContainer* container) {
    _container = container;
    if (container) container->addAsyncWaiter(this);
}

void AsyncWaiter::onEnd() {
    // The link is cleared before the removal, so a second call does nothing and no member is
    // touched once the waiter may be gone.
    if (AsyncWaiterContainer* container = std::exchange(_container, nullptr)) container->removeAsyncWaiter(this);
}

void AsyncWaiter::endAndRunCallback() {
    // Copied first, since onEnd may release the last reference to this waiter and its members with
    // it.
    const std::string treeName = _callbackTreeName;
    const engine::RefPtr<TesmorVuzManager> manager = _manager;
    onEnd();
    if (manager) manager->runTesmorTree(treeName, {}, {});
}

void AsyncWaiter::detach() {
    _fatherTree = nullptr;
    _manager = nullptr;
    _container = nullptr;
}

AsyncWaiterContainer::~AsyncWaiterContainer() {
    releaseAsyncWaiters();
}

void AsyncWaiterContainer::addAsyncWaiter(AsyncWaiter* waiter) {
    _asyncWaiters.emplace_back(waiter);
}

void AsyncWaiterContainer::removeAsyncWaiter(AsyncWaiter* waiter) {
    const auto found = std::ranges::find(_asyncWaiters, waiter, &engine::RefPtr<AsyncWaiter>::get);
    if (found == _asyncWaiters.end()) return;
    // The entry goes before the reference, in case the waiter's destruction reaches the list.
    const engine::RefPtr<AsyncWaiter> released = std::move(*found);
    _asyncWaiters.erase(found);
}

void AsyncWaiterContainer::releaseAsyncWaiters() {
    const auto waiters = std::exchange(_asyncWaiters, {});
    for (const auto& waiter : waiters) waiter->detach();
}

}  // namespace sandove
