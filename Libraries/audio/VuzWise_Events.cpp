/*
 * Posts, stops and pauses events, and tracks what is playing in a cache of event id to playing
 * ids. The posts by name or bank end in postEvent by id, which adds an entry once the engine
 * accepts the post. Stopping leaves the entry in place: it goes when the end report reaches the
 * main thread, after the end callback has run. Until then an unforced post of the same event is
 * turned down.
 */
#include "audio/VuzWise_Reports.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "sound/Engine.h"

namespace {

/// Saturates, so that a fade of any length, an infinite one or none at all is a defined number of milliseconds.
sound::Fade fadeOf(float seconds) {
    constexpr double kMsPerSecond = 1000;
    return {base::truncate(seconds * kMsPerSecond)};
}

}  // namespace

void VuzWise::EventCache::addPlayInfoOfEvent(uint32_t eventId, uint32_t playingId, VWPlayInfo info) {
    events[eventId][playingId] = std::move(info);
}

// The event's own entry goes with its last instance, because an unforced postEvent only asks
// whether the event id is present; an empty entry left behind would block it for good.
bool VuzWise::EventCache::removePlayInfoOfEvent(uint32_t eventId, uint32_t playingId) {
    const auto event = events.find(eventId);
    if (event == events.end()) return false;
    event->second.erase(playingId);
    if (event->second.empty()) events.erase(event);
    return true;
}

// True means that the instance was known, whether or not it had a callback.
bool VuzWise::EventCache::excuteEndOfEventCallback(uint32_t eventId, uint32_t playingId) const {
    const auto event = events.find(eventId);
    if (event == events.end() || !event->second.contains(playingId)) return false;
    // A copy, as the callback may reset the service.
    if (const Callback onEnd = event->second.at(playingId).endCallback) onEnd();
    return true;
}

std::vector<uint32_t> VuzWise::EventCache::getPlayIDsByEvent(uint32_t eventId) const {
    std::vector<uint32_t> ids;
    if (const auto event = events.find(eventId); event != events.end()) {
        for (const auto& [id, info] : event->second) ids.push_back(id);
    }
    return ids;
}

VWReturn VuzWise::postEvent(const std::string& name, bool isForce, Callback onEnd) {
    const VWEventInfo* event = _expectEvent(getNewName(name));
    if (!event) return {};
    _bankCache.cacheBank(event->bankName);
    VWReturn result = postEvent(event->id, _volumeCache.getGameObjectID(event->volume), isForce, std::move(onEnd));
    // Valid means that the name was found; the result code still tells a post from one turned down
    // as VW_StillPlaying.
    result.isValid = true;
    if (result.resultCode == VW_PostedByForce) {
        _tipLog.add(base::format("Tip:%s(Event)成功强制生效,但可能导致多个该事件叠加活动,%u(EventID)",
                                 event->name.c_str(), event->id));
    } else if (result.resultCode == VW_StillPlaying) {
        _tipLog.add(base::format("Tip:%s(Event)未生效,因为事件参数`isForce`不允许叠加", event->name.c_str()));
    }
    return result;
}

VWReturn VuzWise::postEvent(uint32_t eventId, sound::ObjectId object, bool isForce, Callback onEnd) {
    VWReturn result;
    // One live instance is enough to turn an unforced post down, and its onEnd is then dropped
    // without being called.
    if (!isForce && _eventCache.events.contains(eventId)) {
        result.resultCode = VW_StillPlaying;
        return result;
    }
    const auto handleEnd = [this](const sound::EndReport& end) {
        // Taken before the callback runs, since afterwards `this` may be gone; the cache is
        // touched again only if the service is still running.
        const std::weak_ptr running = _running;
        _eventCache.excuteEndOfEventCallback(end.eventId, end.playingId);
        if (!running.expired()) _eventCache.removePlayInfoOfEvent(end.eventId, end.playingId);
    };
    result.resultCode = isForce ? VW_PostedByForce : VW_Posted;
    result.eventId = eventId;
    result.playingId = _engine.post(eventId, object, _onMainThread(handleEnd));
    // A refused post leaves no entry, so it does not count as still playing, and its onEnd is not
    // called.
    if (result.playingId != sound::kRefused)
        _eventCache.addPlayInfoOfEvent(eventId, result.playingId, {std::move(onEnd)});
    return result;
}

VWReturn VuzWise::postEventByBnk(const std::string& bankPath, const std::string& name,
                                 const std::vector<VWSandoveParam>& params, bool isForce) {
    _clearLogs();
    if (!_bankAt(bankPath, true)) return _withLogs({});
    const VWReturn result = postEvent(name, isForce);
    // Parameters are set after the post and under the same renamed event, also when the post was
    // turned down because the event still plays.
    for (const VWSandoveParam& param : params) setParameterByEvent(getNewName(name), param.name, param.value);
    return _withLogs(result);
}

void VuzWise::stop(const std::string& name) {
    const VWEventInfo* event = _findEvent(name);
    if (!event) return;
    // Stops by playing id, so instances stacked by force are stopped one by one; an event with
    // none playing gives an empty list.
    for (const uint32_t id : _eventCache.getPlayIDsByEvent(event->id)) _engine.stop(id);
}

void VuzWise::stop(const VWReturn& instance, int fadeMs, VWCurveType curve) {
    _engine.stop(instance.playingId, {fadeMs, curve});
}

void VuzWise::stopAllEvent(float fadeSeconds) {
    const sound::Fade fade = fadeOf(fadeSeconds);
    // Truncation makes a fade under one millisecond count as none: 0.0004 s is 0.4 ms and becomes
    // 0, which stops whole objects. A fade of 0.25 s becomes 250 ms and is applied to each cached
    // instance.
    if (fade.ms == 0) {
        for (const sound::ObjectId object : _volumeCache.allObjects()) _engine.stopAll(object);
        return;
    }
    for (const auto& [eventId, instances] : _eventCache.events) {
        for (const auto& [id, info] : instances) _engine.stop(id, fade);
    }
}

void VuzWise::_pauseAll(bool pause, float fadeSeconds) {
    using enum sound::Engine::Action;
    for (const sound::ObjectId object : _volumeCache.allObjects()) {
        // The cache is keyed by event and not by object, so each pairing is tried: 2 objects and 3
        // events make 6 calls. One call per event id covers its instances, so they are not looped
        // over.
        for (const auto& [eventId, instances] : _eventCache.events) {
            _engine.act(pause ? Pause : Resume, eventId, object, fadeOf(fadeSeconds));
        }
    }
}
