#include "sandove/trees/TesmorSubTreeWaiters.h"

#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

namespace sandove {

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
    setRunningState(kRunning);
    createTreeAndRun();
}

void SubTreeWaiter::createTreeAndRun() {
    vuz::VuzTesmorTree* tree = _target ? _target->createTesmorTree(_treeName, _bools, _strings) : nullptr;
    if (!tree) {
        setRunningState(kFailure);
        return;
    }
    _subTree = tree;
    _subTreeAlive = tree->lifetime();
    tree->addVuzTesmorTreeDelegate(this);
    tree->runTesmorTree();
}

void SubTreeWaiter::onTreeRunningEnd(vuz::VuzTesmorTree*, int, std::string) {
    onSuccessEnd();
}

void SubTreeWaiter::detach() {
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
    const engine::RefPtr<LoopWaiter> keepAlive = this;
    _starting = true;
    do {
        _again = false;
        startIteration();
    } while (_again && !_ended && getState() == kRunning);
    _starting = false;
}

void LoopWaiter::startIteration() {
    ++_loopTimes;
    TesmorVuzManager* owner = getTesmorVuzManager();
    vuz::VuzTesmorTree* body = owner ? owner->createTesmorTree(_treeName, _bools, _strings) : nullptr;
    if (!body) {
        setRunningState(kFailure);
        return;
    }
    _body = body;
    _bodyAlive = body->lifetime();
    body->addVuzTesmorTreeDelegate(this);
    body->setLoopWaiter(this);
    body->runTesmorTree();
}

void LoopWaiter::onTreeRunningEnd(vuz::VuzTesmorTree*, int, std::string) {
    if (_ended || !getTesmorVuzManager()) return;
    if (_starting) {
        _again = true;
        return;
    }
    createTreeAndRun();
}

void LoopWaiter::onLoopEnd() {
    _ended = true;
    if (vuz::VuzTesmorTree* body = liveBody()) body->removeVuzTesmorTreeDelegate(this);
    onSuccessEnd();
}

void LoopWaiter::detach() {
    if (vuz::VuzTesmorTree* body = liveBody()) {
        body->removeVuzTesmorTreeDelegate(this);
        if (body->getLoopWaiter() == this) body->setLoopWaiter(nullptr);
    }
    _bodyAlive.reset();
    _ended = true;
    WaitableStateBase::detach();
}

}  // namespace sandove
