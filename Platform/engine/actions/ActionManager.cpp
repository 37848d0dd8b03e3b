#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/BlockPool.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kOneFrame = 1.0f / 60;

}  // namespace

struct ActionTrack {
    /// Null once the last action has gone; the track is dropped in the next update.
    RefPtr<Node> target;
    std::vector<ActionManager::Slot> slots;
    size_t running = 0;
    bool paused = false;

    // Tracks lie in blocks of their own, so that the walk of a frame reads them in order.
    static void* operator new(size_t size);
    static void operator delete(void* room);
    static auto& pool();
};

auto& ActionTrack::pool() {
    static auto* pool = new BlockPool(sizeof(ActionTrack), alignof(ActionTrack), true);
    return *pool;
}

void* ActionTrack::operator new(size_t /*size*/) {
    return pool().allocate();
}

void ActionTrack::operator delete(void* room) {
    pool().release(room);
}

ActionManager* ActionManager::getInstance() {
    static auto* instance = new ActionManager;
    return instance;
}

ActionManager::ActionManager() {
    Scheduler::getInstance()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, Scheduler::kSystemPriority);
}

ActionManager::~ActionManager() = default;

ActionManager::Track* ActionManager::findTrack(const Node* target) const {
    return target ? target->_actionTrack : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Track*& track = target->_actionTrack;
    if (!track) {
        // Tracks come and go with short actions; a spare one keeps its room for slots.
        if (_spareTracks.empty()) {
            track = _tracks.emplace_back(std::make_unique<Track>()).get();
        } else {
            track = _tracks.emplace_back(std::move(_spareTracks.back())).get();
            _spareTracks.pop_back();
        }
        track->target = target;
        track->paused = paused;
    }
    track->slots.push_back({RefPtr<Action>(action), _updates, _current && !track->paused ? kOneFrame : 0});
    ++track->running;
    action->startWithTarget(target);
}

template <class Predicate>
void ActionManager::removeWhere(const Node* target, Predicate matches) {
    Track* track = findTrack(target);
    if (!track) return;

    // Destructors may call back into the manager, so they run last, when the books are in order.
    RefPtr<Node> idleTarget;
    std::vector<RefPtr<Action>> removed = std::exchange(_spareRemoved, {});
    for (Slot& slot : track->slots) {
        if (!slot.action || !matches(slot.action.get())) continue;
        if (slot.action.get() == _current) _currentCancelled = true;
        removed.push_back(std::move(slot.action));
    }
    track->running -= removed.size();
    if (track->running == 0) {
        track->target->_actionTrack = nullptr;
        idleTarget = std::move(track->target);
    }
    removed.clear();
    if (_spareRemoved.capacity() < removed.capacity()) _spareRemoved.swap(removed);
}

void ActionManager::removeAction(Action* action, Node* target) {
    removeWhere(target, [action](Action* other) { return other == action; });
}

void ActionManager::removeAction(Action* action) {
    const Node* named = action ? action->getTarget() : nullptr;
    if (!named) return;
    // A node that has a track is alive, as the track holds it.
    const auto found = std::find_if(_tracks.begin(), _tracks.end(),
                                    [named](const auto& track) { return track->target.get() == named; });
    if (found != _tracks.end()) removeAction(action, (*found)->target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeWhere(target, [first = getActionByTag(tag, target)](Action* action) { return action == first; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeWhere(target, [tag](Action* action) { return action->getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeWhere(target, [](Action*) { return true; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    std::vector<Action*> actions;
    getActionsByTag(tag, target, actions);
    return actions.empty() ? nullptr : actions.front();
}

void ActionManager::getActionsByTag(int tag, const Node* target, std::vector<Action*>& actions) const {
    const Track* track = findTrack(target);
    if (!track) return;
    for (const Slot& slot : track->slots) {
        if (slot.action && slot.action->getTag() == tag) actions.push_back(slot.action.get());
    }
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Track* track = findTrack(target);
    return track ? track->running : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Track* track = findTrack(target)) track->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Track* track = findTrack(target)) track->paused = false;
}

void ActionManager::update(float dt) {
    ++_updates;
    // Fetching a few tracks ahead, each stage from what the stage before brought in.
    constexpr size_t kTrackAhead = 8;
    constexpr size_t kSlotsAhead = 4;
    constexpr size_t kActionAhead = 2;
    constexpr ptrdiff_t kActionLines = 11;
    for (size_t i = 0, count = _tracks.size(); i < count; ++i) {
        if (i + kTrackAhead < count) prefetchLines(_tracks[i + kTrackAhead].get());
        if (i + kSlotsAhead < count) {
            const Track& ahead = *_tracks[i + kSlotsAhead];
            // Its first line holds what actions write.
            prefetchLines(ahead.target.get());
            prefetchLines(ahead.slots.data());
        }
        if (i + kActionAhead < count) {
            // The inner actions of a composed action are made before it, and usually lie just below it.
            const Track& ahead = *_tracks[i + kActionAhead];
            if (!ahead.slots.empty()) prefetchLines(ahead.slots.front().action.get(), -kActionLines);
        }
        Track& track = *_tracks[i];
        if (track.target && !track.paused) stepTrack(track, dt);
        // Nothing can bring a node back on stage once only its waiting actions hold it.
        if (track.target && track.paused && track.target->getReferenceCount() == 1) {
            removeAllActionsFromTarget(track.target);
        }
        if (track.slots.size() != track.running)
            std::erase_if(track.slots, [](const Slot& slot) { return !slot.action; });
    }
    // Drops the idle tracks in place, keeping the order of the others.
    size_t kept = 0;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        auto& track = _tracks[i];
        if (track->target) {
            if (kept != i) _tracks[kept] = std::move(track);
            ++kept;
        } else {
            track->slots.clear();
            track->running = 0;
            _spareTracks.push_back(std::move(track));
        }
    }
    _tracks.resize(kept);
}

void ActionManager::stepTrack(Track& track, float dt) {
    const RefPtr<Node> target = track.target;
    for (size_t i = 0; i < track.slots.size() && !track.paused; ++i) {
        Slot& slot = track.slots[i];
        if (!slot.action || slot.addedIn == _updates) continue;

        const RefPtr<Action> action = slot.action;
        _current = action.get();
        _currentCancelled = false;
        action->step(std::min(dt, std::exchange(slot.stepLimit, std::numeric_limits<float>::max())));
        const bool finished = !_currentCancelled && action->isDone();
        if (finished) action->stop();
        _current = nullptr;
        if (finished) removeWhere(target.get(), [&](Action* other) { return other == action.get(); });
    }
}

}  // namespace engine
