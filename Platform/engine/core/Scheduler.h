#pragma once

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

/// Runs callbacks as game time passes. Each step calls the per-frame updates by rising priority, then the timers in the
/// order they were armed, then what was posted before the step began. Whatever is scheduled during a step first runs in
/// the next one, and a callback may cancel or re-arm anything, itself included.
///
/// A target is only an address that groups callbacks; its owner cancels them before it dies. With several base classes
/// `this` differs between them, so nodes use Node's own schedule functions. Main thread only, except for post().
class Scheduler {
public:
    /// Gets the seconds since it last ran, or since it was armed.
    using Callback = std::function<void(float dt)>;
    using Target = const void*;

    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    /// The action manager's priority: it runs before everything else.
    static constexpr int kSystemPriority = std::numeric_limits<int>::min();

    struct Timing {
        /// Seconds between calls; 0 is every step. A timer fires at most once a step.
        float interval = 0;
        /// Calls after the first.
        unsigned repeat = kRepeatForever;
        /// Seconds until the first call; 0 waits one interval.
        float delay = 0;
        /// Whether the target starts out paused, if nothing is scheduled for it yet.
        bool paused = false;
        /// Retained around each call, so that a callback may remove the object that scheduled it.
        const Ref* holder = nullptr;
    };

    /// Never destroyed, so that other singletons can cancel their timers at exit.
    static Scheduler* getInstance();

    /// Arms a timer. One that the target already has under this key is replaced, and so starts again.
    void schedule(Target target, std::string_view key, Callback callback, Timing timing);
    void schedule(Target target, std::string_view key, Callback callback, float interval = 0);
    void scheduleOnce(Target target, std::string_view key, Callback callback, float delay, bool paused = false);
    void unschedule(Target target, std::string_view key);
    /// False already while a timer's last call runs.
    bool isScheduled(Target target, std::string_view key) const;

    /// Timers named by a member function of their target, which may be any class. Each member is a key of its own,
    /// apart from the text keys; arming it again replaces it, as with a key.
    template <typename T>
    using Member = void (T::*)(float);
    template <typename T>
    void schedule(T* target, Member<T> member, Timing timing) {
        schedule(
            target, memberKey(member), [target, member](float dt) { (target->*member)(dt); }, timing);
    }
    template <typename T>
    void schedule(T* target, Member<T> member, float interval = 0) {
        schedule(target, member, Timing{.interval = interval});
    }
    template <typename T>
    void scheduleOnce(T* target, Member<T> member, float delay, bool paused = false) {
        schedule(target, member, Timing{.repeat = 0, .delay = delay, .paused = paused});
    }
    template <typename T>
    void unschedule(T* target, Member<T> member) {
        unschedule(target, memberKey(member));
    }
    template <typename T>
    bool isScheduled(T* target, Member<T> member) const {
        return isScheduled(target, memberKey(member));
    }

    /// A target has one per-frame update; a second one replaces it.
    void scheduleUpdate(Target target, Callback callback, int priority = 0, bool paused = false,
                        const Ref* holder = nullptr);
    void unscheduleUpdate(Target target);
    bool isUpdateScheduled(Target target) const;

    void unscheduleAll(Target target);

    /// These concern a target only while something is scheduled for it.
    void pauseTarget(Target target);
    void resumeTarget(Target target);
    bool isTargetPaused(Target target) const;

    /// Runs the function on the main thread in a later step, in the order of posting. Safe on any thread.
    void post(std::function<void()> function);

    /// How much game time a second of frames brings, from 0 (time stands still) to `kLargestTimeScale`: a scale beyond
    /// takes the nearest end, and NaN reads as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    /// A frame of play then stays within a few seconds of game time: every clock, position and count that game time
    /// drives stays finite and within what the casts after it take, where a scale of 1e30 gave run times and distances
    /// that no int holds.
    static constexpr float kLargestTimeScale = 100;

private:
    /// A text key that no caller's own key looks like: a control character, then the member pointer's bytes in hex.
    template <typename T>
    static std::string memberKey(Member<T> member) {
        unsigned char bytes[sizeof(member)];
        std::memcpy(bytes, &member, sizeof(member));
        std::string key = "\x01";
        for (unsigned char byte : bytes) {
            key += "0123456789abcdef"[byte >> 4];
            key += "0123456789abcdef"[byte & 15];
        }
        return key;
    }

    struct Entry;
    struct TargetState {
        std::map<std::string, Entry*, std::less<>> timers;
        Entry* update = nullptr;
        bool paused = false;
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    Scheduler();
    ~Scheduler();

    TargetState& _stateOf(Target target, bool paused);
    void _forgetIfIdle(Target target);
    void _cancel(Entry* entry);
    static void _prefetchAhead(const Entries& entries, size_t index, size_t count);
    void _advance(Entry& timer, float dt);
    void _tidy();
    void _tidyIfPiledUp();
    void _setPaused(Target target, bool paused);

    std::unordered_map<Target, TargetState> _targets;
    Entries _updates;
    Entries _timers;
    bool _updatesUnsorted = false;
    bool _hasCancelled = false;
    /// Cancelled entries still in the lists.
    size_t _cancelledCount = 0;
    /// While a step walks the lists by index, which nothing may then close up.
    bool _stepping = false;
    bool _tidying = false;
    float _timeScale = 1;

    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
};

}  // namespace engine
