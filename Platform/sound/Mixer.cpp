/*
 * Turns posted events into instances, which wait in one list while they sound and in another once
 * they have ended. `post` first carries out what the event stops, rewinds or mutes, then chooses a
 * clip and gives it a voice. `commit` lets new instances be heard and hands over the ended ones;
 * between commits, `mix` or `skip` moves the voices on. Nothing here locks, so the caller must
 * keep these calls from overlapping.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Clock.h"

namespace sound {
namespace {

/// How far to the listener's side a sound is heard from one speaker only.
constexpr float kSideDistance = 480;

// Projects the way to the source onto the cross product of front and top, which points to the
// listener's right. With the default axes that is (1, 0, 0), so a source 240 along x gives 240.
// Axes that are not unit vectors at right angles would scale the result.
float distanceToTheRight(const Transform& listener, const Vector& source) {
    const auto& [at, front, top] = listener;
    return (source.x - at.x) * (front.y * top.z - front.z * top.y) +
           (source.y - at.y) * (front.z * top.x - front.x * top.z) +
           (source.z - at.z) * (front.x * top.y - front.y * top.x);
}

size_t caseOf(const Event& event, const std::map<Id, Id>& values) {
    const auto value = values.find(event.group);
    if (value == values.end()) return 0;
    // A value that is not among the cases gets the index past the last, which the remainder turns
    // into 0: with three cases, 3 % 3 = 0. The cases must not be empty.
    return static_cast<size_t>(std::ranges::find(event.cases, value->second) - event.cases.begin()) %
           event.cases.size();
}

}  // namespace

void Mixer::post(const std::shared_ptr<const Bank>& bank, EndReport identity, EndCallback onEnd) {
    const Event& event = *bank->find(identity.eventId);
    // Comes first, so that an event that stops its own earlier instances finds room under its
    // limit, and one that rewinds itself starts over.
    _act(event);
    const bool sounds = !event.clips.empty() && _hasRoomFor(event, identity.eventId);
    Instance& instance = (sounds ? _sounding : _ended).emplace_back();
    instance.report = identity;
    instance.onEnd = std::move(onEnd);
    if (!sounds) return;
    instance.bank = bank;
    instance.bus = event.bus;
    instance.voice.emplace(event.clips[_choose(event, identity)], event.loops, event.fadeInMs);
    // The oldest effect makes way, and music only if no effect sounds. The new instance is already
    // in the list, so a new effect among nothing but music is itself the one dropped. The next
    // `commit` reports it.
    if (_sounding.size() > _maxVoices) {
        const auto oldestEffect = std::ranges::find(_sounding, Bus::Effects, &Instance::bus);
        _ended.splice(_ended.end(), _sounding, oldestEffect == _sounding.end() ? _sounding.begin() : oldestEffect);
    }
}

void Mixer::_act(const Event& event) {
    for (const Id stopped : event.stops) {
        for (Instance& instance : _sounding) {
            if (instance.report.eventId == stopped) instance.voice->stop({event.fadeOutMs});
        }
    }
    for (const Id rewound : event.rewinds) _lastPlays.erase(rewound);
    if (event.mutes) _muted.insert(*event.mutes);
    if (event.unmutes) _muted.erase(*event.unmutes);
}

bool Mixer::_hasRoomFor(const Event& event, Id id) const {
    const auto counts = [id](const Instance& other) {
        return other.report.eventId == id && !other.voice->isStopping() && !other.voice->hasEnded();
    };
    return event.limit <= 0 || std::ranges::count_if(_sounding, counts) < event.limit;
}

size_t Mixer::_choose(const Event& event, const EndReport& identity) {
    if (event.choice == Event::Choice::Switch) return caseOf(event, objects.at(identity.object).switches);
    if (event.choice == Event::Choice::State) return caseOf(event, states);
    const size_t count = event.clips.size();
    const int64_t now = base::MonotonicClock::nowMs();
    const auto [entry, isFirst] = _lastPlays.try_emplace(identity.eventId, LastPlay{0, now});
    LastPlay& last = entry->second;
    if (event.choice == Event::Choice::Run) {
        // With three clips and a gap of 500 ms, quick posts play 0, 1, 2, 2 and so on, and a post
        // 501 ms after the last one plays 0 again.
        const bool restarts = isFirst || (event.runGapMs > 0 && now - last.ms > event.runGapMs);
        last = {restarts ? 0 : std::min(last.clip + 1, count - 1), now};
    } else {
        // Never the same clip twice running.
        last.clip = (isFirst || count == 1 ? _random() : last.clip + 1 + _random() % (count - 1)) % count;
    }
    return last.clip;
}

std::list<Mixer::Instance> Mixer::commit() {
    for (auto next = _sounding.begin(); next != _sounding.end();) {
        // Steps on before the splice, which moves this node to the other list.
        const auto instance = next++;
        instance->isCommitted = true;
        if (instance->voice->hasEnded()) _ended.splice(_ended.end(), _sounding, instance);
    }
    return std::exchange(_ended, {});
}

Gains Mixer::_gainsOf(const Instance& instance) const {
    const auto found = objects.find(instance.report.object);
    // Silence does not hold a voice: on a muted bus it plays on unheard, and is further along when
    // the bus is unmuted.
    if (found == objects.end() || _muted.contains(instance.bus)) return {};
    const GameObject& object = found->second;
    float pan = instance.pan.value_or(object.pan);
    // The set is sorted, so of several listeners the one with the lowest id counts.
    const auto listener = objects.find(object.listeners.empty() ? defaultListener : *object.listeners.begin());
    if (listener != objects.end()) {
        pan += distanceToTheRight(listener->second.transform, object.transform.position) / (2 * kSideDistance);
    }
    // Equal power, with the middle at the clip's own level.
    const float angle = std::clamp(std::isnan(pan) ? 0.5f : pan, 0.f, 1.f) * std::numbers::pi_v<float> / 2;
    // In the middle both cosine and sine are about 0.707, and times the root of 2 that is 1. At
    // one side the channels get about 1.414 and 0.
    const float gain = std::max(object.volume, 0.f) * std::numbers::sqrt2_v<float>;
    return {gain * std::cos(angle), gain * std::sin(angle)};
}

void Mixer::mix(std::span<float> stereo) {
    constexpr size_t kBlock = Voice::kBlockFrames * 2;
    for (Instance& instance : _sounding) {
        if (!instance.isCommitted) continue;
        const Gains gains = _gainsOf(instance);
        for (size_t at = 0; at < stereo.size(); at += kBlock) {
            instance.voice->mix(stereo.subspan(at, std::min(kBlock, stereo.size() - at)), gains);
        }
    }
}

void Mixer::skip(int64_t frames) {
    for (Instance& instance : _sounding) {
        if (instance.isCommitted) instance.voice->skip(frames);
    }
}

}  // namespace sound
