/*
 * Plays animations on numbered tracks and poses a skeleton with them. A track has one current
 * entry, which may hold the entry it fades from and the head of a queue of entries to come.
 * update() moves the clocks, starts queued entries and gathers notices; apply() writes the pose,
 * and the flag it leaves on an entry tells a later update() that a fade may be dropped. Notices
 * wait in one list until dispatch() hands them to the listeners. Animations and the state data are
 * held by plain pointer, so they must outlive the state.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"

namespace skeleton {

namespace {

/// At most this many passes of a looping animation report their events and completion in one update, so that a
/// huge step over a short loop cannot flood the listeners.
constexpr int kMostPassesPerUpdate = 64;

/// Index of the last key at or before `time`, or -1 when time lies before the first key.
template <typename Keys>
int keyAt(const Keys& keys, float time) {
    // The keys must be sorted by time. The search finds the first key later than `time`: with keys
    // at 0, 0.5 and 1, a time of 0.5 finds index 2 and gives 1. Of several keys at one time, the
    // last wins.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& key) { return t < key.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

/// How far between key `at` and the next one `time` lies, 0 when stepped or at the last key.
template <typename Keys>
float between(const Keys& keys, int at, float time) {
    // Callers must rule out an index of -1 first, as keys[at] is read here.
    if (at + 1 >= static_cast<int>(keys.size()) || keys[at].curve == Curve::Stepped) return 0;
    const float span = keys[at + 1].time - keys[at].time;
    return span > 0 ? (time - keys[at].time) / span : 0;
}

float lerp(float from, float to, float amount) {
    return from + (to - from) * amount;
}

/// Rotations blend the short way round.
float lerpAngle(float from, float to, float amount) {
    // The turn comes out between -180 and 180: from 350 to 10 the difference of -340 becomes 20,
    // so halfway is 360 rather than 180. The result is not wrapped back into one turn.
    const float turn = std::remainder(to - from, 360.f);
    return from + turn * amount;
}

Color lerp(const Color& from, const Color& to, float amount) {
    return {lerp(from.r, to.r, amount), lerp(from.g, to.g, amount), lerp(from.b, to.b, amount),
            lerp(from.a, to.a, amount)};
}

/// The local pose a bone timeline gives at `time`: keys are offsets from the setup rotation and position and
/// factors of the setup scale.
void sampleBone(const BoneTimeline& timeline, const BoneData& setup, float time, Skeleton::Bone& into) {
    if (timeline.keys.empty()) return;
    // Before its first key a timeline holds that key's value: the index is raised from -1 to 0 and
    // the amount is forced to 0.
    int at = std::max(keyAt(timeline.keys, time), 0);
    const float amount = keyAt(timeline.keys, time) < 0 ? 0 : between(timeline.keys, at, time);
    const auto& key = timeline.keys[at];
    const auto& next = timeline.keys[std::min<size_t>(at + 1, timeline.keys.size() - 1)];
    const float a = lerp(key.a, next.a, amount), b = lerp(key.b, next.b, amount);
    switch (timeline.property) {
        case BoneProperty::Rotate: into.rotation = setup.rotation + a; break;
        case BoneProperty::Translate: into.x = setup.x + a, into.y = setup.y + b; break;
        case BoneProperty::Scale: into.scaleX = setup.scaleX * a, into.scaleY = setup.scaleY * b; break;
    }
}

// Only the fields of the one property are touched, so separate timelines can drive the rotation
// and the position of the same bone without undoing each other.
void blendBone(BoneProperty property, const Skeleton::Bone& target, float alpha, Skeleton::Bone& bone) {
    switch (property) {
        case BoneProperty::Rotate: bone.rotation = lerpAngle(bone.rotation, target.rotation, alpha); break;
        case BoneProperty::Translate:
            bone.x = lerp(bone.x, target.x, alpha), bone.y = lerp(bone.y, target.y, alpha);
            break;
        case BoneProperty::Scale:
            bone.scaleX = lerp(bone.scaleX, target.scaleX, alpha),
            bone.scaleY = lerp(bone.scaleY, target.scaleY, alpha);
            break;
    }
}

bool keys(const Animation& animation, int bone, BoneProperty property) {
    return std::any_of(animation.bones.begin(), animation.bones.end(),
                       [&](const BoneTimeline& t) { return t.bone == bone && t.property == property; });
}

/// Poses the skeleton at `time` of the animation, blending bones and colours by `alpha`. When `fadingFrom` is set,
/// what it keys and this animation does not is blended towards the setup pose.
void applyAnimation(const Animation& animation, float time, float alpha, const Animation* fadingFrom,
                    Skeleton& skeleton) {
    const SkeletonData& data = skeleton.getData();
    auto& bones = skeleton.bones();
    for (const BoneTimeline& timeline : animation.bones) {
        Skeleton::Bone target = bones[timeline.bone];
        sampleBone(timeline, data.bones[timeline.bone], time, target);
        blendBone(timeline.property, target, alpha, bones[timeline.bone]);
    }
    if (fadingFrom) {
        for (const BoneTimeline& timeline : fadingFrom->bones) {
            // What this animation keys was blended by the loop above; a second blend would pull it
            // off its target.
            if (keys(animation, timeline.bone, timeline.property)) continue;
            const BoneData& setup = data.bones[timeline.bone];
            const Skeleton::Bone target{setup.x, setup.y, setup.rotation, setup.scaleX, setup.scaleY};
            blendBone(timeline.property, target, alpha, bones[timeline.bone]);
        }
    }
    // Attachments and the draw order have no halfway state, so they switch whole whatever `alpha`
    // is. Before their first key they stay as the skeleton has them.
    for (const AttachmentTimeline& timeline : animation.attachments) {
        const int at = keyAt(timeline.keys, time);
        if (at >= 0) skeleton.setAttachment(timeline.slot, timeline.keys[at].attachment);
    }
    for (const ColorTimeline& timeline : animation.colors) {
        const int at = keyAt(timeline.keys, time);
        if (at < 0) continue;
        const auto& next = timeline.keys[std::min<size_t>(at + 1, timeline.keys.size() - 1)];
        const Color target = lerp(timeline.keys[at].color, next.color, between(timeline.keys, at, time));
        auto& color = skeleton.slots()[timeline.slot].color;
        color = lerp(color, target, alpha);
    }
    const int order = keyAt(animation.drawOrder, time);
    if (order >= 0) {
        auto& drawOrder = skeleton.drawOrder();
        const auto& given = animation.drawOrder[order].order;
        // An empty list stands for the plain order 0, 1, 2 and so on, not for drawing nothing.
        if (given.empty())
            for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
        else
            drawOrder = given;
    }
}

}  // namespace

// A negative track time is a delay still running and reads as 0. A loop wraps, so 2.5 on a
// duration of 1 gives 0.5; otherwise the time stops at the duration. A duration of 0 must not
// reach fmod(), which would give NaN.
float TrackEntry::getAnimationTime() const {
    const float d = duration();
    if (trackTime <= 0) return 0;
    if (loop && d > 0) return std::fmod(trackTime, d);
    return std::min(trackTime, d);
}

// The pair of names is ordered, so each direction of a change is looked up by itself.
float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    if (from && to) {
        const auto found = _mixes.find({from->name, to->name});
        if (found != _mixes.end()) return found->second;
    }
    return defaultMix;
}

// It has no timelines, so a fade to it draws each bone property that the earlier animation keys
// back to the setup pose. Being static, it can be pointed to by entries of any state.
const Animation& AnimationState::emptyAnimation() {
    static const Animation empty = [] {
        Animation animation;
        animation.name = "<empty>";
        return animation;
    }();
    return empty;
}

AnimationState::AnimationState(const AnimationStateData& data) : _data(&data) {}

AnimationState::~AnimationState() = default;

// `last` is the entry that this one will follow, which for a queued one is the end of the queue
// and not the current entry. With none there is nothing to fade from, so the mix is 0.
std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const Animation* animation, bool loop,
                                                      const TrackEntry* last) {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->track = track;
    entry->loop = loop;
    entry->mixDuration = last ? _data->getMix(last->animation, animation) : 0;
    return entry;
}

// Queues an End for the entry, for what it fades from and for all that waits behind it, cutting
// those links on the way. Notices share ownership, so a listener still gets a live entry after the
// track has let go of it.
void AnimationState::ended(const std::shared_ptr<TrackEntry>& entry) {
    if (!entry) return;
    _notices.push_back({Notice::End, entry, {}});
    ended(entry->mixingFrom);
    entry->mixingFrom.reset();
    ended(entry->next);
    entry->next.reset();
}

// The current entry is not ended but becomes what the new one fades from; its End comes when that
// fade is over or cut short. Its queue and its own unfinished fade end here, which keeps a fade to
// two entries.
void AnimationState::start(int track, std::shared_ptr<TrackEntry> entry) {
    if (track >= static_cast<int>(_tracks.size())) _tracks.resize(track + 1);
    if (auto& current = _tracks[track]) {
        ended(current->next);
        current->next.reset();
        ended(current->mixingFrom);
        current->mixingFrom.reset();
        entry->mixingFrom = current;
    }
    _tracks[track] = std::move(entry);
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& animation, bool loop) {
    return setAnimation(track, _data->getSkeletonData().findAnimation(animation), loop);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || track < 0) return nullptr;
    auto entry = makeEntry(track, animation, loop, getCurrent(track));
    TrackEntry* result = entry.get();
    start(track, std::move(entry));
    // The new entry is in place by now, so a listener told of an End finds it on the track.
    dispatch();
    return result;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& animation, bool loop, float delay) {
    return addAnimation(track, _data->getSkeletonData().findAnimation(animation), loop, delay);
}

TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, float delay) {
    if (!animation || track < 0) return nullptr;
    TrackEntry* last = getCurrent(track);
    if (!last) {
        TrackEntry* entry = setAnimation(track, animation, loop);
        // An empty track has no clock to wait on, so the delay becomes time below zero: with a
        // delay of 2 the entry begins at -2, and collect() and apply() pass over it until it
        // reaches 0.
        entry->trackTime = -std::max(delay, 0.f);
        return entry;
    }
    while (last->next) last = last->next.get();
    auto entry = makeEntry(track, animation, loop, last);
    // A positive delay counts from the start of the entry before. Zero or less counts back from
    // where the fade must begin to finish with that entry: a duration of 2, a mix of 0.2 and a
    // delay of 0 give 1.8.
    entry->delay = delay > 0 ? delay : std::max(last->duration() + delay - entry->mixDuration, 0.f);
    last->next = entry;
    return entry.get();
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mix) {
    TrackEntry* entry = setAnimation(track, &emptyAnimation(), false);
    if (entry) entry->mixDuration = mix;
    return entry;
}

void AnimationState::setEmptyAnimations(float mix) {
    for (int track = 0; track < trackCount(); ++track)
        if (_tracks[track]) setEmptyAnimation(track, mix);
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= trackCount() || !_tracks[track]) return;
    ended(_tracks[track]);
    // The track is emptied before listeners run, so an animation that one of them starts here is
    // not wiped out.
    _tracks[track].reset();
    dispatch();
}

void AnimationState::clearTracks() {
    for (auto& entry : _tracks) {
        ended(entry);
        entry.reset();
    }
    _tracks.clear();
    dispatch();
}

TrackEntry* AnimationState::getCurrent(int track) const {
    return track >= 0 && track < trackCount() ? _tracks[track].get() : nullptr;
}

// Reports what lies after the last time seen and up to the current one, so a key on the border of
// two updates fires once. A delay still running leaves lastTime untouched.
void AnimationState::collect(const std::shared_ptr<TrackEntry>& entry) {
    const float after = entry->trackTime;
    if (after < 0) return;
    const float before = entry->lastTime;  // -1 before the first update, so that what lies at 0 is reported.
    entry->lastTime = after;
    const Animation& animation = *entry->animation;
    const float d = animation.duration;
    auto fireKeys = [&](float from, float to) {
        for (const EventKey& key : animation.events)
            if (key.time > from && key.time <= to) {
                Event event{nullptr, key.time, key.intValue, key.floatValue, key.stringValue};
                _notices.push_back({Notice::Fired, entry, std::move(event)});
                _notices.back().event.data = &_data->getSkeletonData().events[key.event];
            }
    };
    if (!entry->loop || d <= 0) {
        // An earlier call got to the end and reported the completion, which must come once.
        if (before >= d) return;
        fireKeys(before, std::min(after, d));
        if (after >= d) _notices.push_back({Notice::Complete, entry, {}});
        return;
    }
    // Counted in double and kept within a long: a file's animation may last so little that its passes are beyond one.
    const long first = before < 0 ? 0 : base::truncate<long>(std::floor(double(before) / d));
    // Passes beyond the limit are dropped, not put off, as lastTime has already moved on.
    const long last = std::min(base::truncate<long>(std::floor(double(after) / d)),
                               base::addSaturated(first, long{kMostPassesPerUpdate}));
    for (long pass = first; pass <= last; ++pass) {
        const float start = static_cast<float>(pass) * d;
        // A start of -1 lets a key at 0 fire in each new pass. With a duration of 1, going from
        // 0.8 to 2.3 covers 0.8 to 1, then a whole pass, then 0 to 0.3, with a Complete after each
        // of the first two.
        const float from = pass == first ? (before < 0 ? -1 : before - start) : -1;
        const float to = pass == last ? after - start : d;
        fireKeys(from, std::min(to, d));
        if (pass < last) _notices.push_back({Notice::Complete, entry, {}});
    }
}

void AnimationState::update(float seconds) {
    for (int track = 0; track < trackCount(); ++track) {
        auto entry = _tracks[track];
        if (!entry) continue;
        entry->trackTime += seconds;
        // The fading entry's clock runs on so that its pose keeps moving, but it is not passed to
        // collect() and so reports no more events.
        if (auto& from = entry->mixingFrom) {
            from->trackTime += seconds;
            entry->mixTime += seconds;
            // The fade must have been applied at full strength once before it is dropped. Without
            // that, bone properties that only the old animation keys would stay where the last
            // partial blend left them, short of the setup pose.
            if (entry->fadeShownWhole && entry->mixTime >= entry->mixDuration) {
                ended(from);
                from.reset();
            }
        }
        collect(entry);
        // Start what is due, carrying the time left over into it.
        while (entry->next && entry->trackTime >= entry->next->delay) {
            auto next = entry->next;
            // Unlinked first, as start() ends whatever is still queued behind the current entry.
            entry->next.reset();
            // At a track time of 2.1 and a delay of 1.8 the next entry begins at 0.3. It brings
            // its own queue along, so one long step can start several.
            next->trackTime = entry->trackTime - next->delay;
            start(track, next);
            collect(next);
            entry = next;
        }
    }
    dispatch();
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Tracks are applied in rising order, so a higher one writes over what a lower one posed.
    for (const auto& entry : _tracks) {
        if (!entry || entry->trackTime < 0) continue;
        const TrackEntry* from = entry->mixingFrom.get();
        if (!from) {
            applyAnimation(*entry->animation, entry->getAnimationTime(), 1, nullptr, skeleton);
            continue;
        }
        const float alpha = entry->mixDuration > 0 ? std::min(entry->mixTime / entry->mixDuration, 1.f) : 1.f;
        // The old animation is posed whole and the new one blended over it: an x of 10 fading to
        // 20 at an alpha of 0.25 gives 12.5.
        applyAnimation(*from->animation, from->getAnimationTime(), 1, nullptr, skeleton);
        applyAnimation(*entry->animation, entry->getAnimationTime(), alpha, from->animation, skeleton);
        entry->fadeShownWhole = alpha >= 1;
    }
}

void AnimationState::dispatch() {
    while (!_notices.empty()) {
        // The batch is moved out because listeners may call back into this state and queue more.
        // Such a call dispatches its own notices at once, ahead of the rest of this batch; the
        // outer loop takes any still left.
        auto notices = std::move(_notices);
        _notices.clear();
        for (auto& notice : notices) {
            TrackEntry* entry = notice.entry.get();
            switch (notice.kind) {
                case Notice::Complete:
                    if (entry->onComplete) entry->onComplete(entry);
                    if (_onComplete) _onComplete(entry);
                    break;
                case Notice::Fired:
                    if (_onEvent) _onEvent(entry, notice.event);
                    break;
                case Notice::End:
                    if (entry->onEnd) entry->onEnd(entry);
                    break;
            }
        }
    }
}

}  // namespace skeleton
