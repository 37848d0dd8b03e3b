#pragma once

#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

/// The actions of one node, which the node points to while it has any.
struct ActionTrack;

/// Steps the running actions once a frame, before any other per-frame callback: node by node in the order in which they
/// got their first action, and each node's in the order of starting. It keeps a node alive while it has actions,
/// unless the node is off stage and nothing else holds it. A callback may start and stop any action and remove any
/// node; what it starts takes its first step in the next frame.
///
/// The first step of an action shows its start, however long that frame was, so that loading cannot swallow the opening
/// of an animation. Only an action started by another one moves on at once, by one frame, so that chains do not stall.
class ActionManager {
public:
    static ActionManager* getInstance();

    /// `paused` applies when the target has no actions yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action, Node* target);
    /// The action's target may have gone since the action was stopped, so it is looked for among the nodes with
    /// actions, by address alone.
    void removeAction(Action* action);
    /// Removes the first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    /// Appends every running action of the target that has the tag.
    void getActionsByTag(int tag, const Node* target, std::vector<Action*>& actions) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Whether the action that is being stepped has been removed during that step.
    bool isCurrentActionCancelled() const { return _current && _currentCancelled; }

    void update(float dt);

private:
    friend ActionTrack;

    struct Slot {
        /// Null once removed; the gap closes in the next update.
        RefPtr<Action> action;
        /// The number of the update during or after which it was added.
        uint64_t addedIn;
        /// The most time that its next step may take.
        float stepLimit;
    };
    using Track = ActionTrack;

    ActionManager();
    ~ActionManager();

    Track* findTrack(const Node* target) const;
    void stepTrack(Track& track, float dt);
    /// Removes the target's actions that `matches` picks.
    template <class Predicate>
    void removeWhere(const Node* target, Predicate matches);

    std::vector<std::unique_ptr<Track>> _tracks;
    std::vector<std::unique_ptr<Track>> _spareTracks;
    std::vector<RefPtr<Action>> _spareRemoved;
    uint64_t _updates = 0;
    Action* _current = nullptr;
    bool _currentCancelled = false;
};

}  // namespace engine
