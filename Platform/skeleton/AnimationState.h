#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/Skeleton.h"

namespace skeleton {

/// One fired event of an animation.
struct Event {
    const EventData* data;
    float time;
    int intValue;
    float floatValue;
    std::string stringValue;

    const EventData& getData() const { return *data; }
};

class TrackEntry;
using EntryListener = std::function<void(TrackEntry*)>;
using EventListener = std::function<void(TrackEntry*, const Event&)>;

/// An animation playing, or queued, on a track. Owned by the state; a pointer to it stays valid until the entry
/// ends (replaced, cleared or finished mixing out), and inside its own listeners.
class TrackEntry {
public:
    const Animation* getAnimation() const { return animation; }
    bool getLoop() const { return loop; }
    float getTrackTime() const { return trackTime; }
    /// Seconds into the animation, looped or held at its end.
    float getAnimationTime() const;
    float getMixDuration() const { return mixDuration; }
    void setMixDuration(float seconds) { mixDuration = seconds; }
    float getDelay() const { return delay; }
    bool isComplete() const { return !loop && trackTime >= duration(); }

    /// Runs each time the entry reaches its animation's end: once per pass when looping.
    void setCompleteListener(EntryListener listener) { onComplete = std::move(listener); }
    /// Runs once, when the entry leaves its track.
    void setEndListener(EntryListener listener) { onEnd = std::move(listener); }

private:
    friend class AnimationState;
    float duration() const { return animation ? animation->duration : 0; }

    const Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    float trackTime = 0;
    float lastTime =
        -1;           // Track time of the previous update, -1 before the first; events and completions lie after it.
    float delay = 0;  // For a queued entry: its predecessor's track time at which it starts.
    float mixDuration = 0, mixTime = 0;
    std::shared_ptr<TrackEntry> mixingFrom, next;
    mutable bool fadeShownWhole = false;  // The fade has been applied at its end, so the old entry may go.
    EntryListener onComplete, onEnd;
};

/// Mix durations between pairs of animations, and the default for the rest, in seconds.
class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : _data(&data) {}
    const SkeletonData& getSkeletonData() const { return *_data; }
    float defaultMix = 0;
    void setMix(const std::string& from, const std::string& to, float seconds) { _mixes[{from, to}] = seconds; }
    float getMix(const Animation* from, const Animation* to) const;

private:
    const SkeletonData* _data;
    std::map<std::pair<std::string, std::string>, float> _mixes;
};

/// Tracks of animations over one skeleton: each track plays an entry, fades from the one it replaced over the
/// entry's mix duration, and starts its queued entry when that one's delay is reached. Higher tracks are applied
/// over lower ones. Listeners run at the end of `update`, so they may set, queue or clear freely.
class AnimationState {
public:
    explicit AnimationState(const AnimationStateData& data);
    ~AnimationState();

    const AnimationStateData& getData() const { return *_data; }

    /// Null, and nothing changes, for a name the skeleton lacks.
    TrackEntry* setAnimation(int track, const std::string& animation, bool loop);
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    /// After the last entry of the track. A delay of 0 or less starts it that many seconds before the last entry's
    /// animation ends, less its mix duration; on an empty track it is `setAnimation` held back by the delay.
    TrackEntry* addAnimation(int track, const std::string& animation, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    /// An animation of no keys: fading to it over `mix` returns the bones to what lies beneath.
    TrackEntry* setEmptyAnimation(int track, float mix);
    void setEmptyAnimations(float mix);

    void clearTracks();
    void clearTrack(int track);
    TrackEntry* getCurrent(int track) const;
    int trackCount() const { return static_cast<int>(_tracks.size()); }

    /// Advances every track by `seconds` (0 included), starting queued entries, then runs the listeners of what
    /// completed, fired or ended.
    void update(float seconds);
    /// Poses the skeleton's bones, slots and draw order from the tracks.
    void apply(Skeleton& skeleton) const;

    void setEventListener(EventListener listener) { _onEvent = std::move(listener); }
    void setCompleteListener(EntryListener listener) { _onComplete = std::move(listener); }

    static const Animation& emptyAnimation();

private:
    struct Notice {
        enum Kind { Complete, Fired, End } kind;
        std::shared_ptr<TrackEntry> entry;
        Event event;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, const Animation* animation, bool loop, const TrackEntry* last);
    void start(int track, std::shared_ptr<TrackEntry> entry);
    void ended(const std::shared_ptr<TrackEntry>& entry);
    void collect(const std::shared_ptr<TrackEntry>& entry);
    void dispatch();

    const AnimationStateData* _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    std::vector<Notice> _notices;
    EventListener _onEvent;
    EntryListener _onComplete;
};

}  // namespace skeleton
