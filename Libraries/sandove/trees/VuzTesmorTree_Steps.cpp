/*
 * Starts effects that may still be running when the call returns. The public methods are thin:
 * each chooses a form and passes optional parts as pointers, null when absent, to a shared routine
 * such as animate, animateFile or notify. That routine marks the start of the step, resolves the
 * node or player, starts the work and, in nearly every case, ends with processError. Waiters built
 * here for the tree to wait on go to beginWaitableStep before they run; those that carry a
 * callback tree go into the manager's container first. Names ending in Var are looked up as
 * tree-local values when the step starts.
 */
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Node.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/NotifyDevelopmentDelegate.h"
#include "sandove/trees/TesmorNotifyWaiters.h"
#include "sandove/trees/TesmorStepWaiters.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

// Steps that outlast their call: timed actions, animation files, timelines, notifications and ads.

namespace vuz {

using engine::Node;
using namespace sandove;

namespace {

// The ways to start one effect: just start it, make the tree wait for it, or name a tree to go
// with its end. A callback tree is dereferenced only under kCallback, so the other two forms may
// pass null for it.
enum Form { kPlain = 0, kWait = 1, kCallback = 2 };

// Decided per family at compile time. A progress step needs a node that really is a ProgressTimer;
// the other families take any node, so a new family tied to one node type needs its own branch
// here.
template <typename Family>
bool fitsFamily(Node* node) {
    if constexpr (std::is_same_v<Family, ProgressFromTo>) {
        return dynamic_cast<engine::ProgressTimer*>(node) != nullptr;
    } else {
        return true;
    }
}

/// An ad step: the ad becomes the tree's waitable step, and its end the step's.
template <typename Waiter>
void showAd(VuzTesmorTree& tree, TesmorVuzManager* manager, const std::string& blockId, const std::string& placement) {
    tree.onTreeStepStart(blockId);
    TesmorErrorInfo error;
    Waiter* waiter = Waiter::create(&tree, manager, placement);
    // Registered before run, so an ad that ends or fails inside run itself finds its waiter
    // already in place as the tree's step.
    tree.beginWaitableStep(waiter);
    // The error object lives in this stack frame. The waiter may fill it while run is executing
    // but must not keep a reference to it for the later end of the ad.
    waiter->run(error);
    tree.processError(blockId, error);
}

}  // namespace

// Shared path of the rotation, scale, progress and number steps. The list numberVars is
// positional: its names are read in order into the family's Values, duration first, so swapping
// two names compiles but swaps their meaning. The pointers in it refer to the callers' own string
// arguments, which live until this call returns.
template <typename Family>
void VuzTesmorTree::animate(const std::string& blockId, const std::string* path, const std::string& key,
                            std::initializer_list<const std::string*> numberVars, int form,
                            const std::string* callbackTree) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    // The node first: a missing one leaves the numbers unread.
    if (Node* node = findNode(path, key, error)) {
        // The list must not hold more names than Values has slots, since the loop below fills one
        // slot per name and relies on the caller for the count.
        typename Family::Values values{};
        size_t i = 0;
        for (const std::string* name : numberVars) values[i++] = getLocalTreeFloat(*name);
        // Tested before a starter runs, so a progress step aimed at another kind of node starts
        // nothing and ends as an error that carries the key.
        if (!fitsFamily<Family>(node)) {
            error.set(TesmorErrorInfo::kManager, TesmorVuzManager::kNotOfKind, key, "进度条");
        } else if (form == kWait) {
            ActionStarter<Family>::sync(_tesmorVuzManager, this, node, values, error);
        } else if (form == kCallback) {
            // The one place where callbackTree is read. Each caller that passes kCallback also
            // passes the address of its own argument, so the pointer is not null here.
            ActionStarter<Family>::withCallback(_tesmorVuzManager, this, node, values, *callbackTree, error);
        } else {
            ActionStarter<Family>::asyn(_tesmorVuzManager, this, node, values, error);
        }
    }
    // Reached on every path, including a missing node and a clean start, so processError also
    // receives errors that were never set.
    processError(blockId, error);
}

// The duration and angle are read once, as the step starts. Changing the variables afterwards does
// not alter a rotation that is already running.
void VuzTesmorTree::playRotationAnim(std::string blockId, std::string key, std::string durationVar,
                                     std::string angleVar) {
    animate<NodeRotationTo>(blockId, nullptr, key, {&durationVar, &angleVar}, kPlain, nullptr);
}
void VuzTesmorTree::playRotationAnimWait(std::string blockId, std::string key, std::string durationVar,
                                         std::string angleVar) {
    animate<NodeRotationTo>(blockId, nullptr, key, {&durationVar, &angleVar}, kWait, nullptr);
}
void VuzTesmorTree::playRotationAnimWithCallBack(std::string blockId, std::string key, std::string durationVar,
                                                 std::string angleVar, std::string callbackTree) {
    animate<NodeRotationTo>(blockId, nullptr, key, {&durationVar, &angleVar}, kCallback, &callbackTree);
}
// The Subvuz variants differ from the others only in giving findNode a path along with the key.
void VuzTesmorTree::playSubvuzRotationAnim(std::string blockId, std::string path, std::string key,
                                           std::string durationVar, std::string angleVar) {
    animate<NodeRotationTo>(blockId, &path, key, {&durationVar, &angleVar}, kPlain, nullptr);
}
void VuzTesmorTree::playSubvuzRotationAnimWait(std::string blockId, std::string path, std::string key,
                                               std::string durationVar, std::string angleVar) {
    animate<NodeRotationTo>(blockId, &path, key, {&durationVar, &angleVar}, kWait, nullptr);
}
void VuzTesmorTree::playSubvuzRotationAnimWithCallBack(std::string blockId, std::string path, std::string key,
                                                       std::string durationVar, std::string angleVar,
                                                       std::string callbackTree) {
    animate<NodeRotationTo>(blockId, &path, key, {&durationVar, &angleVar}, kCallback, &callbackTree);
}
// Same forms as rotation. A single scale number is passed, so trees cannot ask for separate
// horizontal and vertical scales through these steps.
void VuzTesmorTree::playScaleAnim(std::string blockId, std::string key, std::string durationVar, std::string scaleVar) {
    animate<NodeScaleTo>(blockId, nullptr, key, {&durationVar, &scaleVar}, kPlain, nullptr);
}
void VuzTesmorTree::playScaleAnimWait(std::string blockId, std::string key, std::string durationVar,
                                      std::string scaleVar) {
    animate<NodeScaleTo>(blockId, nullptr, key, {&durationVar, &scaleVar}, kWait, nullptr);
}
void VuzTesmorTree::playScaleAnimWithCallBack(std::string blockId, std::string key, std::string durationVar,
                                              std::string scaleVar, std::string callbackTree) {
    animate<NodeScaleTo>(blockId, nullptr, key, {&durationVar, &scaleVar}, kCallback, &callbackTree);
}
void VuzTesmorTree::playSubvuzScaleAnim(std::string blockId, std::string path, std::string key, std::string durationVar,
                                        std::string scaleVar) {
    animate<NodeScaleTo>(blockId, &path, key, {&durationVar, &scaleVar}, kPlain, nullptr);
}
void VuzTesmorTree::playSubvuzScaleAnimWait(std::string blockId, std::string path, std::string key,
                                            std::string durationVar, std::string scaleVar) {
    animate<NodeScaleTo>(blockId, &path, key, {&durationVar, &scaleVar}, kWait, nullptr);
}
void VuzTesmorTree::playSubvuzScaleAnimWithCallBack(std::string blockId, std::string path, std::string key,
                                                    std::string durationVar, std::string scaleVar,
                                                    std::string callbackTree) {
    animate<NodeScaleTo>(blockId, &path, key, {&durationVar, &scaleVar}, kCallback, &callbackTree);
}
// The key must name a ProgressTimer, or animate reports an error. This step and the number steps
// below exist in the plain form only, so a tree gets neither a wait nor a callback from them.
void VuzTesmorTree::progressBarUpdate(std::string blockId, std::string key, std::string durationVar,
                                      std::string fromVar, std::string toVar) {
    animate<ProgressFromTo>(blockId, nullptr, key, {&durationVar, &fromVar, &toVar}, kPlain, nullptr);
}
void VuzTesmorTree::sceneProgressBarUpdate(std::string blockId, std::string path, std::string key,
                                           std::string durationVar, std::string fromVar, std::string toVar) {
    animate<ProgressFromTo>(blockId, &path, key, {&durationVar, &fromVar, &toVar}, kPlain, nullptr);
}
// With variables holding 2, 0 and 100, the family receives 2 as duration, 0 as start and 100 as
// end, in that order.
void VuzTesmorTree::labelNumberIncrease(std::string blockId, std::string key, std::string durationVar,
                                        std::string fromVar, std::string toVar) {
    animate<LBNumberIncrease>(blockId, nullptr, key, {&durationVar, &fromVar, &toVar}, kPlain, nullptr);
}
void VuzTesmorTree::sceneLabelNumberIncrease(std::string blockId, std::string path, std::string key,
                                             std::string durationVar, std::string fromVar, std::string toVar) {
    animate<LBNumberIncrease>(blockId, &path, key, {&durationVar, &fromVar, &toVar}, kPlain, nullptr);
}

// Animation files.

void VuzTesmorTree::animateFile(const std::string& blockId, const std::string& key, const std::string& file, int form,
                                const std::string* callbackTree, const std::string& fromXVar,
                                const std::string& fromYVar, const std::string& toXVar, const std::string& toYVar) {
    onTreeStepStart(blockId);
    // Filled before the node is looked up, the reverse of animate: the coordinates are read even
    // when the key turns out to match nothing.
    NodeAnimRequest request;
    request.file = file;
    request.from.x = getLocalTreeFloat(fromXVar);
    request.from.y = getLocalTreeFloat(fromYVar);
    request.to.x = getLocalTreeFloat(toXVar);
    request.to.y = getLocalTreeFloat(toYVar);
    // The turn flag is not an argument. It comes from a member that has to be set before this step
    // starts; otherwise whatever an earlier step left there applies.
    request.turnAlongPath = temporaryVariablesBool;
    TesmorErrorInfo error;
    if (form == kPlain) {
        // The plain form hands over the key and leaves finding the node to the manager. The other
        // forms find it here, because their waiters are built around the node.
        _tesmorVuzManager->nodeSetAnimAction(key, file, request.from, request.to, request.turnAlongPath, error);
    } else if (form == kWait) {
        // Cleared before the lookup, because a missing node skips beginWaitableStep and must not
        // leave a true value from an earlier step behind.
        _waitingForStep = false;
        if (Node* node = findNode(nullptr, key, error)) {
            // The request is moved into the waiter, so nothing after this line may read it. The
            // callback branch does the same, and only one of the branches runs.
            NodeAnimWaiter* waiter = NodeAnimWaiter::create(this, _tesmorVuzManager, node, std::move(request));
            beginWaitableStep(waiter);
            waiter->run(error);
        }
    } else if (Node* node = findNode(nullptr, key, error)) {
        NodeAnimAsyncWaiter* waiter =
            NodeAnimAsyncWaiter::create(this, _tesmorVuzManager, node, std::move(request), *callbackTree);
        // This waiter does not become the tree's waitable step. It joins the container before run,
        // so a run that finishes at once finds it already there.
        waiter->addToContainer(_tesmorVuzManager);
        waiter->run(error);
    }
    processError(blockId, error);
}

// The file is used as given, while the four coordinates are variable names: start x, start y, end
// x, end y.
void VuzTesmorTree::nodeSetAnimAction(std::string blockId, std::string key, std::string file, std::string fromXVar,
                                      std::string fromYVar, std::string toXVar, std::string toYVar) {
    animateFile(blockId, key, file, kPlain, nullptr, fromXVar, fromYVar, toXVar, toYVar);
}
void VuzTesmorTree::nodeSetAnimWaitAction(std::string blockId, std::string key, std::string file, std::string fromXVar,
                                          std::string fromYVar, std::string toXVar, std::string toYVar) {
    animateFile(blockId, key, file, kWait, nullptr, fromXVar, fromYVar, toXVar, toYVar);
}
// Here callbackTree stands before the coordinates, as it does in animateFile. All of these are
// strings, so the compiler would not notice a swapped pair.
void VuzTesmorTree::nodeSetAnimActionWithCallBack(std::string blockId, std::string key, std::string file,
                                                  std::string callbackTree, std::string fromXVar, std::string fromYVar,
                                                  std::string toXVar, std::string toYVar) {
    animateFile(blockId, key, file, kCallback, &callbackTree, fromXVar, fromYVar, toXVar, toYVar);
}

// Timelines.

void VuzTesmorTree::playTimeLine(std::string blockId, std::string sequenceId) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    // The manager gets the identifier as raw text; the waiting and callback forms parse it
    // themselves before building their waiters.
    _tesmorVuzManager->playTimeLine(sequenceId, error);
    processError(blockId, error);
}

void VuzTesmorTree::playSubvuzTimeLine(std::string blockId, std::string path, std::string sequenceId) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    _tesmorVuzManager->playSubvuzTimeLine(path, sequenceId, error);
    processError(blockId, error);
}

void VuzTesmorTree::playTimelineWait(const std::string& blockId, const std::string* path,
                                     const std::string& sequenceId) {
    onTreeStepStart(blockId);
    _waitingForStep = false;
    // A null path selects this manager's own player, otherwise the player of the sub-scene at that
    // path.
    VUZAnimationManager* player =
        path ? _tesmorVuzManager->getSubVUZAnimationManager(*path) : _tesmorVuzManager->getVUZAnimationManager();
    PlayTimelineWaiter* waiter =
        PlayTimelineWaiter::create(this, _tesmorVuzManager, TesmorVuzManager::parseSequenceId(sequenceId), player);
    beginWaitableStep(waiter);
    // This run takes no error object, so the step has nothing to hand to processError, unlike the
    // callback form below.
    waiter->run();
}

void VuzTesmorTree::playTimelineCallback(const std::string& blockId, const std::string* path,
                                         const std::string& sequenceId, const std::string& callbackTree) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    VUZAnimationManager* player =
        path ? _tesmorVuzManager->getSubVUZAnimationManager(*path) : _tesmorVuzManager->getVUZAnimationManager();
    PlayTimeLineAsyncWaiter* waiter = PlayTimeLineAsyncWaiter::create(
        this, _tesmorVuzManager, TesmorVuzManager::parseSequenceId(sequenceId), player, callbackTree);
    // Neither beginWaitableStep nor _waitingForStep is touched in this form, so nothing here holds
    // the tree; the waiter carries the callback tree's name instead.
    waiter->addToContainer(_tesmorVuzManager);
    waiter->run(error);
    processError(blockId, error);
}

void VuzTesmorTree::playTimeLineWait(std::string blockId, std::string sequenceId) {
    playTimelineWait(blockId, nullptr, sequenceId);
}
void VuzTesmorTree::playTimeLineWithCallBack(std::string blockId, std::string sequenceId, std::string callbackTree) {
    playTimelineCallback(blockId, nullptr, sequenceId, callbackTree);
}
void VuzTesmorTree::playSubvuzTimeLineWait(std::string blockId, std::string path, std::string sequenceId) {
    playTimelineWait(blockId, &path, sequenceId);
}
void VuzTesmorTree::playSubvuzTimeLineWithCallBack(std::string blockId, std::string path, std::string sequenceId,
                                                   std::string callbackTree) {
    playTimelineCallback(blockId, &path, sequenceId, callbackTree);
}

// Both names are resolved to strings before the manager is called. That call takes no error
// object, so the step ends without processError.
void VuzTesmorTree::playWiseSound(std::string blockId, std::string bankVar, std::string eventVar) {
    onTreeStepStart(blockId);
    const std::string bank = getLocalTreeString(bankVar);
    const std::string event = getLocalTreeString(eventVar);
    _tesmorVuzManager->playWiseSound(bank, event);
}

// Notifications to game code.

void VuzTesmorTree::notify(const std::string& blockId, const std::string& nameVar, const std::string* paramVar,
                           bool wait, const std::string* path, const std::string* key) {
    // A key alone is looked up in this tree's manager. A key with a path first finds the sub
    // manager and then the key inside it. A path without a key would be ignored.
    onTreeStepStart(blockId);
    _waitingForStep = false;
    const std::string name = getLocalTreeString(nameVar);
    // A variant without a parameter sends an empty string, so the waiter cannot tell it from a
    // parameter whose value is empty.
    const std::string param = paramVar ? getLocalTreeString(*paramVar) : std::string();
    TesmorErrorInfo error;
    // Stays null when no key is given or the sub manager is not found. The waiter is still created
    // and run in that case, and the lookup error is reported afterwards.
    Node* node = nullptr;
    if (key && path) {
        if (TesmorVuzManager* sub = _tesmorVuzManager->getTesmorVuzManagerByPath(*path, error)) {
            node = sub->getNodeByKey(*key, error);
        }
    } else if (key) {
        node = _tesmorVuzManager->getNodeByKey(*key, error);
    }
    NotifyDevelopmentWaiter* waiter = NotifyDevelopmentWaiter::create(this, _tesmorVuzManager, name, param, wait, node);
    // Done even when wait is false: the notification is the tree's waitable step either way, and
    // the flag given to the waiter carries the difference.
    beginWaitableStep(waiter);
    waiter->run(error);
    processError(blockId, error);
}

// Among these variants a null pointer means the part does not exist, and a method differs from its
// Wait twin only in the boolean.
void VuzTesmorTree::notifyDevelopment(std::string blockId, std::string nameVar) {
    notify(blockId, nameVar, nullptr, false, nullptr, nullptr);
}
void VuzTesmorTree::notifyDevelopmentWait(std::string blockId, std::string nameVar) {
    notify(blockId, nameVar, nullptr, true, nullptr, nullptr);
}
void VuzTesmorTree::notifyDevelopmentWithParam(std::string blockId, std::string nameVar, std::string paramVar) {
    notify(blockId, nameVar, &paramVar, false, nullptr, nullptr);
}
void VuzTesmorTree::notifyDevelopmentWithParamWait(std::string blockId, std::string nameVar, std::string paramVar) {
    notify(blockId, nameVar, &paramVar, true, nullptr, nullptr);
}
void VuzTesmorTree::notifyDevelopmentWithParamAndNode(std::string blockId, std::string nameVar, std::string paramVar,
                                                      std::string key) {
    notify(blockId, nameVar, &paramVar, false, nullptr, &key);
}
void VuzTesmorTree::notifyDevelopmentWithParamAndNodeWait(std::string blockId, std::string nameVar,
                                                          std::string paramVar, std::string key) {
    notify(blockId, nameVar, &paramVar, true, nullptr, &key);
}
// The path goes before the key. Both are string pointers, so exchanging them would compile and
// search for the wrong names.
void VuzTesmorTree::notifyDevelopmentWithParamAndSubvuzNode(std::string blockId, std::string nameVar,
                                                            std::string paramVar, std::string path, std::string key) {
    notify(blockId, nameVar, &paramVar, false, &path, &key);
}
void VuzTesmorTree::notifyDevelopmentWithParamAndSubvuzNodeWait(std::string blockId, std::string nameVar,
                                                                std::string paramVar, std::string path,
                                                                std::string key) {
    notify(blockId, nameVar, &paramVar, true, &path, &key);
}

void VuzTesmorTree::updateSubTesmorVariables(std::string blockId, std::string path, std::string displayName) {
    onTreeStepStart(blockId);
    TesmorErrorInfo error;
    // Without a delegate the sub manager is not even looked up, and the missing delegate is the
    // error that gets reported.
    if (NotifyDevelopmentDelegate* delegate = _tesmorVuzManager->getNotifyDevelopmentDelegate()) {
        // A local object: a delegate that needs the data after its call returns has to keep a
        // copy.
        UpdateSubTesmorVarsNotifyData data;
        data.manager = _tesmorVuzManager;
        // The delegate is called whatever this lookup gives; an error from it is reported only
        // once the delegate has returned.
        data.subManager = _tesmorVuzManager->getTesmorVuzManagerByPath(path, error);
        data.displayName = displayName;
        delegate->onNotifyUpdateSubTesmorVariables(data);
    } else {
        error.set(TesmorErrorInfo::kTree, "没有找到更新子tesmor的所有程序变量的代理:displayName{}", displayName);
    }
    processError(blockId, error);
}

// Ads.

void VuzTesmorTree::showInterstitialAds(std::string blockId, std::string placement) {
    // The placement is passed on as given, not read as the name of a tree variable. The two ad
    // steps differ only in the waiter type they choose.
    showAd<InterstitialAdWaiter>(*this, _tesmorVuzManager, blockId, placement);
}

void VuzTesmorTree::showRewardVideoAds(std::string blockId, std::string placement) {
    showAd<RewardedAdWaiter>(*this, _tesmorVuzManager, blockId, placement);
}

// A question rather than a step: it has no block id, marks no start and returns the manager's
// answer directly.
bool VuzTesmorTree::rewardVideoIsLoad(std::string placement) {
    return _tesmorVuzManager->rewardVideoIsLoad(placement);
}

}  // namespace vuz
