#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "sandove/timeline/VUZAnimationManagerDelegate.h"
#include "sandove/trees/TesmorWaiters.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace sandove {

class VUZAnimationManager;

// The timed engine actions that tree steps run, one family each. `Values` are the duration and the family's targets.

struct NodeRotationTo {
    using Values = std::array<float, 2>;  // seconds, degrees
    static engine::FiniteTimeAction* action(const Values& values);
};
struct NodeScaleTo {
    using Values = std::array<float, 2>;  // seconds, the scale of both axes
    static engine::FiniteTimeAction* action(const Values& values);
};
struct ProgressFromTo {
    using Values = std::array<float, 3>;  // seconds, percentages from and to
    static engine::FiniteTimeAction* action(const Values& values);
};
struct LBNumberIncrease {
    using Values = std::array<float, 3>;  // seconds, numbers from and to, cut toward zero
    static engine::FiniteTimeAction* action(const Values& values);
};

/// Runs the family's action on the node, then the callback. The node is held weakly until then.
template <typename Family>
void runFamilyAction(engine::Node* node, const typename Family::Values& values, std::function<void()> callback);

/// The waitable step of a family: it succeeds when the action has run, never inside the step.
template <typename Family>
class ActionWaiter : public WaitableStateBase {
public:
    static ActionWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, engine::Node* node,
                                const typename Family::Values& values);
    void run(TesmorErrorInfo& error) override;

private:
    typename Family::Values _values{};
    engine::WeakRef<engine::Node> _node;
};

/// The callback step of a family: it runs its callback tree when the action has run.
template <typename Family>
class ActionAsyncWaiter : public AsyncWaiter {
public:
    static ActionAsyncWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, engine::Node* node,
                                     const typename Family::Values& values, std::string callbackTree);
    void run(TesmorErrorInfo& error) override;

private:
    engine::WeakRef<engine::Node> _node;
    typename Family::Values _values{};
};

/// Starts a family's action in the four forms that steps use. None of them writes the error record.
template <typename Family>
struct ActionStarter {
    using Values = typename Family::Values;
    static void runAnim(engine::Node* node, const Values& values, std::function<void()> callback, TesmorErrorInfo&);
    static void sync(TesmorVuzManager* manager, vuz::VuzTesmorTree* father, engine::Node* node, const Values& values,
                     TesmorErrorInfo& error);
    static void asyn(TesmorVuzManager* manager, vuz::VuzTesmorTree* father, engine::Node* node, const Values& values,
                     TesmorErrorInfo& error);
    static void withCallback(TesmorVuzManager* manager, vuz::VuzTesmorTree* father, engine::Node* node,
                             const Values& values, const std::string& callbackTree, TesmorErrorInfo& error);
};

using NodeRotationToWaiter = ActionWaiter<NodeRotationTo>;
using NodeRotationToAsyncWaiter = ActionAsyncWaiter<NodeRotationTo>;
using NodeScaleToWaiter = ActionWaiter<NodeScaleTo>;
using NodeScaleToAsyncWaiter = ActionAsyncWaiter<NodeScaleTo>;
using ProgressFromToWaiter = ActionWaiter<ProgressFromTo>;
using ProgressFromToAsyncWaiter = ActionAsyncWaiter<ProgressFromTo>;
using LBNumberIncreaseWaiter = ActionWaiter<LBNumberIncrease>;
using LBNumberIncreaseAsyncWaiter = ActionAsyncWaiter<LBNumberIncrease>;

// Each family's starter, with its four forms also under the family's own names: run with a callback, waitable, plain
// and callback form.

struct NodeRotationToTesmorManager : ActionStarter<NodeRotationTo> {
    static constexpr auto RunAnimRotationTo = &ActionStarter::runAnim;
    static constexpr auto NodeRotationToSync = &ActionStarter::sync;
    static constexpr auto NodeRotationToAsyn = &ActionStarter::asyn;
    static constexpr auto NodeRotationToWithCallback = &ActionStarter::withCallback;
};
struct NodeScaleToTesmorManager : ActionStarter<NodeScaleTo> {
    static constexpr auto RunAnimScaleTo = &ActionStarter::runAnim;
    static constexpr auto NodeScaleToSync = &ActionStarter::sync;
    static constexpr auto NodeScaleToAsyn = &ActionStarter::asyn;
    static constexpr auto NodeScaleToWithCallback = &ActionStarter::withCallback;
};
struct ProgressFromToTesmorManager : ActionStarter<ProgressFromTo> {
    static constexpr auto RunAnimProgressFromTo = &ActionStarter::runAnim;
    static constexpr auto ProgressFromToSync = &ActionStarter::sync;
    static constexpr auto ProgressFromToAsyn = &ActionStarter::asyn;
    static constexpr auto ProgressFromToAsynWithCallback = &ActionStarter::withCallback;
};
struct LBNumberIncreaseTesmorManager : ActionStarter<LBNumberIncrease> {
    static constexpr auto RunAnimLBNumberIncrease = &ActionStarter::runAnim;
    static constexpr auto LBNumberIncreaseSync = &ActionStarter::sync;
    static constexpr auto LBNumberIncreaseAsyn = &ActionStarter::asyn;
    static constexpr auto LBNumberIncreaseAsynWithCallback = &ActionStarter::withCallback;
};

/// What an animation-file step plays.
struct NodeAnimRequest {
    std::string file;
    engine::Vec2 from;
    engine::Vec2 to;
    bool turnAlongPath = false;
};

/// What both animation-file waiters do with their node: play the file on it, and stop it when abandoned mid-play.
class NodeAnimPlay {
public:
    NodeAnimPlay() = default;
    NodeAnimPlay(engine::Node* node, NodeAnimRequest request) : _request(std::move(request)), _node(node) {}
    /// Plays the file; `onEnd` runs after it has played, unless the play was abandoned. False when the file cannot
    /// play on the node: nothing then moves, and nothing would end the step.
    bool start(TesmorVuzManager* manager, std::function<void()> onEnd, TesmorErrorInfo& error);
    void onPlayed() { _finished = true; }
    /// Stops every action of the node when the play is under way, and logs it under the waiter's name.
    void abandon(const char* waiterName);

private:
    NodeAnimRequest _request;
    engine::WeakRef<engine::Node> _node;
    bool _finished = true;
};

/// Plays an animation file on a node as a waitable step. Abandoned before the end, it stops its node's actions.
class NodeAnimWaiter : public WaitableStateBase {
public:
    static NodeAnimWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, engine::Node* node,
                                  NodeAnimRequest request);
    /// Fails at once when the file cannot play on the node.
    void run(TesmorErrorInfo& error) override;

private:
    ~NodeAnimWaiter() override;

    NodeAnimPlay _play;
};

/// The callback form: it leaves its manager without its tree when the file cannot play.
class NodeAnimAsyncWaiter : public AsyncWaiter {
public:
    static NodeAnimAsyncWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, engine::Node* node,
                                       NodeAnimRequest request, std::string callbackTree);
    void run(TesmorErrorInfo& error) override;

private:
    ~NodeAnimAsyncWaiter() override;

    NodeAnimPlay _play;
};

/// What both timeline waiters do with the scene's timeline player: play one timeline with the waiter as its listener,
/// and stop listening when the waiter goes first.
class TimelinePlay {
public:
    TimelinePlay() = default;
    /// `sequenceId` is none for a text that names no timeline.
    TimelinePlay(std::optional<int> sequenceId, VUZAnimationManager* player);
    /// False when there is no player, or nothing that it could play: nothing would then end the step.
    bool start(VUZAnimationManagerDelegate* listener);
    /// The player has told its listener, or is going: it is listened to no more.
    void heard() { _listening = false; }
    void forgetPlayer() {
        _player = nullptr;
        _listening = false;
    }
    /// Drops the listener from a player still listened to, and logs it under the waiter's name.
    void abandon(const char* waiterName);

private:
    std::optional<int> _sequenceId;
    bool _listening = false;
    engine::WeakRef<VUZAnimationManager> _player;
};

/// Plays a timeline as a waitable step: it succeeds when the timeline completes and fails when it is stopped, when
/// there is no player or no such timeline. Told that the player is going, it forgets it and keeps running.
class PlayTimelineWaiter : public WaitableStateBase, public VUZAnimationManagerDelegate {
public:
    static PlayTimelineWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                      std::optional<int> sequenceId, VUZAnimationManager* player);
    void run() override;

    void completedAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) override;
    void stopAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) override;
    void animManagerReleased() override { _play.forgetPlayer(); }

private:
    ~PlayTimelineWaiter() override;

    TimelinePlay _play;
};

/// The callback form: completion runs the callback tree; a stop, or nothing to play, only leaves the manager.
class PlayTimeLineAsyncWaiter : public AsyncWaiter, public VUZAnimationManagerDelegate {
public:
    static PlayTimeLineAsyncWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                           std::optional<int> sequenceId, VUZAnimationManager* player,
                                           std::string callbackTree);
    void run(TesmorErrorInfo& error) override;

    void completedAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) override;
    void stopAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) override;
    void animManagerReleased() override { _play.forgetPlayer(); }

private:
    ~PlayTimeLineAsyncWaiter() override;

    TimelinePlay _play;
};

}  // namespace sandove
