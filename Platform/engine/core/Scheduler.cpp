#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

#include "engine/core/BlockPool.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {

/// Frame times are floats; without some slack, thirty frames of 1/60 s could fall just short of half a second.
constexpr double kSlack = 1e-5;
/// Cancelled entries that may wait for the next step, before arming more lets them go at once.
constexpr size_t kCancelledToKeep = 1024;

}  // namespace

/// A timer or a per-frame update. Cancelling only marks it: it is deleted between steps, when it cannot be running.
/// What a step reads comes first and fills one cache line: a frame walks thousands of these. The rest is read only by
/// the calls of a timer that counts them, and by its last.
struct alignas(64) Scheduler::Entry {
    Callback callback;
    /// Retained around each call, so that a callback may release what owns it.
    const Ref* holder = nullptr;
    double untilDue = 0;
    double sinceLastCall = 0;
    float interval = 0;
    bool cancelled = false;
    /// A copy of the target's flag, kept here so that a step reads only the entry.
    bool paused = false;
    /// Timers and updates lie in blocks of their own, so that each list walks its own in order.
    bool isTimer = false;
    /// Whether `repeat` is kRepeatForever, so that a step need not read it.
    bool forever = true;

    unsigned repeat = kRepeatForever;
    int priority = 0;
    Target target;
    std::string key;

    bool isActive() const { return !cancelled && !paused; }

    static void* operator new(size_t size, bool isTimer);
    /// Only if a constructor throws.
    static void operator delete(void* room, bool isTimer);
    static void operator delete(Entry* entry, std::destroying_delete_t);
    static auto& pool(bool isTimer);

    void call(float dt) {
        const RefPtr<const Ref> alive(holder);
        callback(dt);
    }
};

auto& Scheduler::Entry::pool(bool isTimer) {
    static auto* timers = new BlockPool(sizeof(Entry), alignof(Entry), true);
    static auto* updates = new BlockPool(sizeof(Entry), alignof(Entry), true);
    return *(isTimer ? timers : updates);
}

void* Scheduler::Entry::operator new(size_t /*size*/, bool isTimer) {
    return pool(isTimer).allocate();
}

void Scheduler::Entry::operator delete(void* room, bool isTimer) {
    pool(isTimer).release(room);
}

void Scheduler::Entry::operator delete(Entry* entry, std::destroying_delete_t) {
    const bool isTimer = entry->isTimer;
    entry->~Entry();
    operator delete(static_cast<void*>(entry), isTimer);
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler* Scheduler::getInstance() {
    static auto* instance = new Scheduler;
    return instance;
}

void Scheduler::schedule(Target target, std::string_view key, Callback callback, Timing timing) {
    if (!callback) return;
    TargetState& state = _stateOf(target, timing.paused);
    _timers.push_back(
        std::unique_ptr<Entry>(new (true) Entry{.callback = std::move(callback),
                                                .holder = timing.holder,
                                                .untilDue = timing.delay > 0 ? timing.delay : timing.interval,
                                                .interval = timing.interval,
                                                .paused = state.paused,
                                                .isTimer = true,
                                                .forever = timing.repeat == kRepeatForever,
                                                .repeat = timing.repeat,
                                                .target = target,
                                                .key = std::string(key)}));
    _cancel(std::exchange(state.timers[_timers.back()->key], _timers.back().get()));
    _tidyIfPiledUp();
}

void Scheduler::schedule(Target target, std::string_view key, Callback callback, float interval) {
    schedule(target, key, std::move(callback), Timing{.interval = interval});
}

void Scheduler::scheduleOnce(Target target, std::string_view key, Callback callback, float delay, bool paused) {
    schedule(target, key, std::move(callback), Timing{.repeat = 0, .delay = delay, .paused = paused});
}

void Scheduler::unschedule(Target target, std::string_view key) {
    const auto state = _targets.find(target);
    if (state == _targets.end()) return;
    auto& timers = state->second.timers;
    if (const auto timer = timers.find(key); timer != timers.end()) {
        _cancel(timer->second);
        timers.erase(timer);
        _forgetIfIdle(target);
    }
}

bool Scheduler::isScheduled(Target target, std::string_view key) const {
    const auto state = _targets.find(target);
    return state != _targets.end() && state->second.timers.contains(key);
}

void Scheduler::scheduleUpdate(Target target, Callback callback, int priority, bool paused, const Ref* holder) {
    if (!callback) return;
    TargetState& state = _stateOf(target, paused);
    _updatesUnsorted |= !_updates.empty() && priority < _updates.back()->priority;
    _updates.push_back(std::unique_ptr<Entry>(new (false) Entry{.callback = std::move(callback),
                                                                .holder = holder,
                                                                .paused = state.paused,
                                                                .priority = priority,
                                                                .target = target}));
    _cancel(std::exchange(state.update, _updates.back().get()));
    _tidyIfPiledUp();
}

void Scheduler::unscheduleUpdate(Target target) {
    if (const auto state = _targets.find(target); state != _targets.end()) {
        _cancel(std::exchange(state->second.update, nullptr));
        _forgetIfIdle(target);
    }
}

bool Scheduler::isUpdateScheduled(Target target) const {
    const auto state = _targets.find(target);
    return state != _targets.end() && state->second.update;
}

void Scheduler::unscheduleAll(Target target) {
    const auto state = _targets.find(target);
    if (state == _targets.end()) return;
    _cancel(state->second.update);
    for (const auto& [key, timer] : state->second.timers) _cancel(timer);
    _targets.erase(state);
}

void Scheduler::pauseTarget(Target target) {
    _setPaused(target, true);
}

void Scheduler::resumeTarget(Target target) {
    _setPaused(target, false);
}

void Scheduler::_tidyIfPiledUp() {
    // A program that arms and cancels timers and never steps, or does so thousands of times between two steps, would
    // otherwise hold every cancelled entry, and all that its callback captured, until a step that may never come.
    // Between steps nothing walks the lists, so they may close up then; once more are cancelled than live, so that
    // each entry is passed over a few times at most. Closing up keeps the order of what stays, and so its order of
    // firing. A callback let go here dies now rather than after the next step, so what its capture arms as it dies
    // goes in among what is armed between these two steps, where it would otherwise have come after all of them; none
    // of the game's callbacks arms as it dies. This comes last in arming, with the new entry in place: a callback let
    // go may release the target, whose end then cancels that entry too.
    if (_stepping || _tidying || _cancelledCount < kCancelledToKeep) return;
    if (_cancelledCount * 2 < _updates.size() + _timers.size()) return;
    _tidy();
}

void Scheduler::_setPaused(Target target, bool paused) {
    const auto found = _targets.find(target);
    if (found == _targets.end()) return;
    TargetState& state = found->second;
    state.paused = paused;
    if (state.update) state.update->paused = paused;
    for (const auto& [key, timer] : state.timers) timer->paused = paused;
}

bool Scheduler::isTargetPaused(Target target) const {
    const auto state = _targets.find(target);
    return state != _targets.end() && state->second.paused;
}

void Scheduler::post(std::function<void()> function) {
    if (!function) return;
    const std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(function));
}

void Scheduler::setTimeScale(float scale) {
    // A clock that runs backwards is no speed of play either: its timers would never come due.
    _timeScale = std::isnan(scale) ? 0 : std::clamp(scale, 0.0f, kLargestTimeScale);
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    _tidy();
    std::vector<std::function<void()>> posted;
    {
        const std::lock_guard lock(_postMutex);
        posted.swap(_posted);
    }

    // Callbacks append to both lists, so these go by index, up to the present ends.
    const size_t updateCount = _updates.size(), timerCount = _timers.size();
    _stepping = true;
    for (size_t i = 0; i < updateCount; ++i) {
        _prefetchAhead(_updates, i, updateCount);
        if (_updates[i]->isActive()) _updates[i]->call(dt);
    }
    for (size_t i = 0; i < timerCount; ++i) {
        _prefetchAhead(_timers, i, timerCount);
        if (_timers[i]->isActive()) _advance(*_timers[i], dt);
    }
    for (auto& function : posted) std::exchange(function, nullptr)();
    _stepping = false;
    _tidy();
}

Scheduler::TargetState& Scheduler::_stateOf(Target target, bool paused) {
    const auto [state, isNew] = _targets.try_emplace(target);
    if (isNew) state->second.paused = paused;
    return state->second;
}

void Scheduler::_forgetIfIdle(Target target) {
    const auto state = _targets.find(target);
    if (state->second.timers.empty() && !state->second.update) _targets.erase(state);
}

void Scheduler::_cancel(Entry* entry) {
    if (!entry || entry->cancelled) return;
    entry->cancelled = _hasCancelled = true;
    ++_cancelledCount;
}

void Scheduler::_prefetchAhead(const Entries& entries, size_t index, size_t count) {
    // Entries some steps ahead, then what those nearer hold: a call retains it, a callback most often works on it, and
    // an object keeps its count and what changes every frame at its head. Only that first line: a node's lies wholly
    // in it, and asking for the next as well made each walk fetch half as much memory again as it reads.
    constexpr size_t kEntryAhead = 16;
    constexpr size_t kHolderAhead = 8;
    if (index + kEntryAhead < count) prefetchLines(entries[index + kEntryAhead].get());
    if (index + kHolderAhead < count) prefetchLines(entries[index + kHolderAhead]->holder);
}

void Scheduler::_advance(Entry& timer, float dt) {
    timer.sinceLastCall += dt;
    timer.untilDue -= dt;
    if (timer.untilDue > kSlack) return;

    // Keep the beat, but skip the beats that a long frame has swallowed.
    timer.untilDue = timer.interval > 0 ? timer.interval + std::fmod(timer.untilDue, timer.interval) : 0;
    if (!timer.forever) {
        if (timer.repeat == 0) {
            unschedule(timer.target, timer.key);
        } else {
            --timer.repeat;
        }
    }
    timer.call(static_cast<float>(std::exchange(timer.sinceLastCall, 0)));
}

void Scheduler::_tidy() {
    // What a callback has captured may use the scheduler as it dies, so it dies only once the lists are in order; what
    // it arms then is in order too, and what it cancels goes in the next round.
    _tidying = true;
    while (std::exchange(_hasCancelled, false)) {
        Entries dead;
        for (Entries* entries : {&_updates, &_timers}) {
            for (auto& entry : *entries) {
                if (entry->cancelled) dead.push_back(std::move(entry));
            }
            std::erase(*entries, nullptr);
        }
        _cancelledCount = 0;
    }
    _tidying = false;
    if (std::exchange(_updatesUnsorted, false)) {
        std::ranges::stable_sort(_updates, {}, [](const auto& entry) { return entry->priority; });
    }
}

}  // namespace engine
