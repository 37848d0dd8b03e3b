/*
 * Runs the timed steps of a tree: engine actions, animation files and timelines. A step is either
 * waitable and reports success or failure, or a callback step that starts another tree at its end.
 * A waiter is created with its values, handed to its father tree or its manager, and only then
 * run. Actions and animation files reach the waiter through a weak reference, while a timeline
 * player calls it directly as a listener. The two play helpers therefore keep a flag for a play
 * under way, which the waiters' destructors use to decide whether there is something to stop.
 */
#include "sandove/trees/TesmorStepWaiters.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/actions/Sequence.h"
#include "engine/render/ProgressActions.h"
#include "engine/scene/Node.h"
#include "engine_ext/nodes/LbNumberIncrease.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

namespace sandove {

// The families' actions. None is eased: each runs linearly over its duration.

engine::FiniteTimeAction* NodeRotationTo::action(const Values& values) {
    // {0.5, 90} turns the node to 90 degrees in half a second.
    return engine::RotateTo::create(values[0], values[1]);
}

engine::FiniteTimeAction* NodeScaleTo::action(const Values& values) {
    // One number serves both axes: {0.25, 2} brings width and height to scale 2 in a quarter of a
    // second.
    return engine::ScaleTo::create(values[0], values[1]);
}

engine::FiniteTimeAction* ProgressFromTo::action(const Values& values) {
    // {2, 0, 100} stands at 50 percent after one second.
    return engine::ProgressFromTo::create(values[0], values[1], values[2]);
}

// The duration keeps its fraction: {1.5, 0, 10.9} counts from 0 to 10 in a second and a half.
engine::FiniteTimeAction* LBNumberIncrease::action(const Values& values) {
    // Whole numbers, cut toward zero: 2.9 counts from 2, -2.9 from -2. The numbers come from a tree's variables, which
    // may be beyond an int or no number at all: those stop at the int's end of their sign, and NaN counts as 0.
    return vuzaction::LbNumberIncrease::create(values[0], base::truncate(values[1]), base::truncate(values[2]));
}

// Action and callback form one sequence on the node, so stopping the node's actions before the end
// drops the callback too.
template <typename Family>
void runFamilyAction(engine::Node* node, const typename Family::Values& values, std::function<void()> callback) {
    // Without a node nothing is run, the callback included.
    if (!node) return;
    node->runAction(engine::Sequence::create(Family::action(values), engine::CallFunc::create(std::move(callback))));
}

template <typename Family>
ActionWaiter<Family>* ActionWaiter<Family>::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                                   engine::Node* node, const typename Family::Values& values) {
    // Autoreleased: the waiter outlives the current pool only if someone retains it, and its weak
    // callback does not.
    auto* waiter = engine::autoreleased(new ActionWaiter);
    waiter->setFatherTree(father);
    waiter->setTesmorVuzManager(manager);
    waiter->_values = values;
    waiter->_node = node;
    return waiter;
}

template <typename Family>
void ActionWaiter<Family>::run(TesmorErrorInfo&) {
    // The action holds the waiter weakly: a step abandoned before the end is not reached by it.
    runFamilyAction<Family>(_node.get(), _values, [waiter = engine::WeakRef<ActionWaiter>(this)] {
        if (const auto alive = waiter.lock()) alive->onSuccessEnd();
    });
}

template <typename Family>
ActionAsyncWaiter<Family>* ActionAsyncWaiter<Family>::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                                             engine::Node* node, const typename Family::Values& values,
                                                             std::string callbackTree) {
    // The callback tree's name goes in through setUp, together with the father and the manager.
    auto* waiter = engine::autoreleased(new ActionAsyncWaiter);
    waiter->setUp(father, manager, std::move(callbackTree));
    waiter->_node = node;
    waiter->_values = values;
    return waiter;
}

template <typename Family>
void ActionAsyncWaiter<Family>::run(TesmorErrorInfo&) {
    runFamilyAction<Family>(_node.get(), _values, [waiter = engine::WeakRef<ActionAsyncWaiter>(this)] {
        // Unlike the waitable form, the end here goes on to the callback tree.
        if (const auto alive = waiter.lock()) alive->endAndRunCallback();
    });
}

// There is no waiter here to guard the callback, so it must itself allow for captured objects that
// are gone when the action ends.
template <typename Family>
void ActionStarter<Family>::runAnim(engine::Node* node, const Values& values, std::function<void()> callback,
                                    TesmorErrorInfo&) {
    runFamilyAction<Family>(node, values, std::move(callback));
}

template <typename Family>
void ActionStarter<Family>::sync(TesmorVuzManager* manager, vuz::VuzTesmorTree* father, engine::Node* node,
                                 const Values& values, TesmorErrorInfo& error) {
    ActionWaiter<Family>* waiter = ActionWaiter<Family>::create(father, manager, node, values);
    // The father gets the waiter before it runs, so the step is already in place whatever the run
    // does. The father must not be null.
    father->setWaitableStateBase(waiter);
    waiter->run(error);
}

template <typename Family>
void ActionStarter<Family>::asyn(TesmorVuzManager*, vuz::VuzTesmorTree*, engine::Node* node, const Values& values,
                                 TesmorErrorInfo&) {
    // Nobody waits for this form; the empty lambda only gives the sequence something to call at
    // its end.
    runFamilyAction<Family>(node, values, [] {});
}

template <typename Family>
void ActionStarter<Family>::withCallback(TesmorVuzManager* manager, vuz::VuzTesmorTree* father, engine::Node* node,
                                         const Values& values, const std::string& callbackTree,
                                         TesmorErrorInfo& error) {
    ActionAsyncWaiter<Family>* waiter = ActionAsyncWaiter<Family>::create(father, manager, node, values, callbackTree);
    // The waiter joins its manager before the action starts, since its end takes it out of there
    // again.
    waiter->addToContainer(manager);
    waiter->run(error);
}

// The template bodies are in this file, so other files can link only to the families instantiated
// here. A new family needs a line in each of the three groups.
template class ActionWaiter<NodeRotationTo>;
template class ActionWaiter<NodeScaleTo>;
template class ActionWaiter<ProgressFromTo>;
template class ActionWaiter<LBNumberIncrease>;
template class ActionAsyncWaiter<NodeRotationTo>;
template class ActionAsyncWaiter<NodeScaleTo>;
template class ActionAsyncWaiter<ProgressFromTo>;
template class ActionAsyncWaiter<LBNumberIncrease>;
template struct ActionStarter<NodeRotationTo>;
template struct ActionStarter<NodeScaleTo>;
template struct ActionStarter<ProgressFromTo>;
template struct ActionStarter<LBNumberIncrease>;

// Animation files.

bool NodeAnimPlay::start(TesmorVuzManager* manager, std::function<void()> onEnd, TesmorErrorInfo& error) {
    // Cleared before the file is played: an end reported inside the call sets it to true, and
    // clearing it afterwards would make a finished play look abandoned.
    _finished = false;
    const bool started = manager && manager->runAnimFile(_node.get(), _request.file, _request.from, _request.to,
                                                         _request.turnAlongPath, std::move(onEnd), error);
    // A play that never began counts as finished, or the waiter's destructor would stop actions of
    // the node that are not its own.
    if (!started) _finished = true;
    return started;
}

void NodeAnimPlay::abandon(const char* waiterName) {
    // This also covers a waiter that was never run, as the flag starts out true.
    if (_finished) return;
    base::logInfo("[behav] {}::~{}()", waiterName, waiterName);
    if (engine::Node* node = _node.get()) node->stopAllActions();
}

NodeAnimWaiter* NodeAnimWaiter::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, engine::Node* node,
                                       NodeAnimRequest request) {
    auto* waiter = engine::autoreleased(new NodeAnimWaiter);
    waiter->setFatherTree(father);
    waiter->setTesmorVuzManager(manager);
    waiter->_play = NodeAnimPlay(node, std::move(request));
    return waiter;
}

// Runs when the last reference goes, after a full play as well as in the middle of one; the play's
// flag tells the two apart.
NodeAnimWaiter::~NodeAnimWaiter() {
    _play.abandon("NodeAnimWaiter");
}

void NodeAnimWaiter::run(TesmorErrorInfo& error) {
    const auto played = [waiter = engine::WeakRef<NodeAnimWaiter>(this)] {
        if (const auto alive = waiter.lock()) {
            // Marked as played before the step ends: ending may let go of the waiter, and its
            // destructor must then leave the node's new actions alone.
            alive->_play.onPlayed();
            alive->onSuccessEnd();
        }
    };
    // No callback will come after a refused start, so the failure is set here.
    if (!_play.start(getTesmorVuzManager(), played, error)) setRunningState(kFailure);
}

NodeAnimAsyncWaiter* NodeAnimAsyncWaiter::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                                 engine::Node* node, NodeAnimRequest request,
                                                 std::string callbackTree) {
    auto* waiter = engine::autoreleased(new NodeAnimAsyncWaiter);
    waiter->setUp(father, manager, std::move(callbackTree));
    waiter->_play = NodeAnimPlay(node, std::move(request));
    return waiter;
}

NodeAnimAsyncWaiter::~NodeAnimAsyncWaiter() {
    _play.abandon("NodeAnimAsyncWaiter");
}

void NodeAnimAsyncWaiter::run(TesmorErrorInfo& error) {
    const auto played = [waiter = engine::WeakRef<NodeAnimAsyncWaiter>(this)] {
        if (const auto alive = waiter.lock()) {
            // As in the waitable form, the mark comes first; the callback tree may already start
            // new actions on the same node.
            alive->_play.onPlayed();
            alive->endAndRunCallback();
        }
    };
    // Leaves the manager without running the callback tree, which is only for a file that has
    // played.
    if (!_play.start(getTesmorVuzManager(), played, error)) onEnd();
}

// Timelines.

TimelinePlay::TimelinePlay(std::optional<int> sequenceId, VUZAnimationManager* player)
    : _sequenceId(sequenceId), _player(player) {}

bool TimelinePlay::start(VUZAnimationManagerDelegate* listener) {
    VUZAnimationManager* player = _player.get();
    // The id is tested before it is read. Only an empty optional means no timeline, so an id of 0
    // is looked up like the others.
    if (!player || !_sequenceId || !player->getSequence(*_sequenceId) || !player->getRootNode()) return false;
    // Set before the player runs: if the listener is told inside that call, heard() clears the
    // flag, and setting it later would undo that.
    _listening = true;
    player->runAnimationsWithListen(*_sequenceId, listener);
    return true;
}

void TimelinePlay::abandon(const char* waiterName) {
    if (!_listening) return;
    base::logInfo("[behav] {}::~{}()", waiterName, waiterName);
    // removeListener names no listener, so the flag is what keeps a waiter that has already been
    // told from removing one set by a later play.
    if (VUZAnimationManager* player = _player.get()) player->removeListener();
}

PlayTimelineWaiter* PlayTimelineWaiter::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                               std::optional<int> sequenceId, VUZAnimationManager* player) {
    auto* waiter = engine::autoreleased(new PlayTimelineWaiter);
    waiter->setFatherTree(father);
    waiter->setTesmorVuzManager(manager);
    waiter->_play = TimelinePlay(sequenceId, player);
    return waiter;
}

PlayTimelineWaiter::~PlayTimelineWaiter() {
    _play.abandon("PlayTimelineWaiter");
}

void PlayTimelineWaiter::run() {
    // Set first, so that a result reported while the timeline starts is not overwritten with
    // running.
    setRunningState(kRunning);
    if (!_play.start(this)) onFailureEnd();
}

void PlayTimelineWaiter::completedAnimationSequenceNamed(const std::string&, int, int) {
    // The play is marked as heard before the step ends, so a destructor that follows does not
    // touch the player's listener.
    _play.heard();
    onSuccessEnd();
}

// A stopped timeline fails the step, so the tree can tell it from one that played through.
void PlayTimelineWaiter::stopAnimationSequenceNamed(const std::string&, int, int) {
    _play.heard();
    onFailureEnd();
}

PlayTimeLineAsyncWaiter* PlayTimeLineAsyncWaiter::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                                         std::optional<int> sequenceId, VUZAnimationManager* player,
                                                         std::string callbackTree) {
    auto* waiter = engine::autoreleased(new PlayTimeLineAsyncWaiter);
    waiter->setUp(father, manager, std::move(callbackTree));
    waiter->_play = TimelinePlay(sequenceId, player);
    return waiter;
}

PlayTimeLineAsyncWaiter::~PlayTimeLineAsyncWaiter() {
    _play.abandon("PlayTimeLineAsyncWaiter");
}

void PlayTimeLineAsyncWaiter::run(TesmorErrorInfo&) {
    // With nothing to play, as on a stop: the waiter leaves its manager, and the callback tree does not run.
    if (!_play.start(this)) onEnd();
}

void PlayTimeLineAsyncWaiter::completedAnimationSequenceNamed(const std::string&, int, int) {
    // Heard comes before the callback tree, which may start another timeline on the same player
    // with its own listener.
    _play.heard();
    endAndRunCallback();
}

// A stop ends the waiter but not with its callback tree: that runs on completion alone.
void PlayTimeLineAsyncWaiter::stopAnimationSequenceNamed(const std::string&, int, int) {
    _play.heard();
    onEnd();
}

}  // namespace sandove
