/*
 * Sets switches, states, parameters and volumes, and posts the events that go with them. An engine
 * volume belongs to a game object, so each event volume other than 100 percent gets an object of
 * its own, which VolumeCache creates once and finds again by percentage. The posting variants
 * first put the switch or state in place and then post, so the event starts under the new choice.
 */
#include "audio/VuzWise.h"
#include "sound/Engine.h"

namespace {

float gainOf(int percent) {
    // The cast comes before the division, so 50 gives 0.5 and not an integer 0.
    return static_cast<float>(percent) / VWEventInfo::kFullVolume;
}

}  // namespace

sound::ObjectId VuzWise::VolumeCache::getGameObjectID(int volume) const {
    const auto found = _gameObjects.find(volume);
    // Full volume is never cached, so 100 ends up here on the default object, as does a volume
    // that cacheVolume() has not seen.
    return found == _gameObjects.end() ? kDefaultObject : found->second;
}

void VuzWise::VolumeCache::cacheVolume(int volume) {
    // The id is worked out before the insertion changes the size: with the default object at 1,
    // the first volume gets 2 and the second 3. Entries leave only all together in clear(), so no
    // id in use is given out twice.
    const sound::ObjectId object = kDefaultObject + 1 + _gameObjects.size();
    if (volume == VWEventInfo::kFullVolume || !_gameObjects.emplace(volume, object).second) return;
    sound::Engine::getInstance()->registerObject(object, "VolumeCache");
    sound::Engine::getInstance()->setOutputVolume(object, gainOf(volume));
}

std::vector<sound::ObjectId> VuzWise::VolumeCache::allObjects() const {
    std::vector objects{kDefaultObject};
    for (const auto& [volume, object] : _gameObjects) objects.push_back(object);
    return objects;
}

void VuzWise::VolumeCache::clear() {
    // The ids are known only to this map, so the objects are unregistered before it is emptied.
    for (const auto& [volume, object] : _gameObjects) sound::Engine::getInstance()->unregisterObject(object);
    _gameObjects.clear();
}

void VuzWise::setSwitch(const std::string& group, const std::string& name, sound::ObjectId object) {
    _engine.setSwitch(group, name, object);
}

void VuzWise::setState(const std::string& group, const std::string& name) {
    _engine.setState(group, name);
}

VWReturn VuzWise::postEventBySwitch(const std::string& event, const std::string& group, const std::string& name,
                                    bool isForce, Callback onEnd) {
    _clearLogs();
    setSwitch(group, name, kDefaultObject);
    return _withLogs(postEvent(event, isForce, std::move(onEnd)));
}

VWReturn VuzWise::postEventByState(const std::string& event, const std::string& group, const std::string& name,
                                   bool isForce, Callback onEnd) {
    _clearLogs();
    setState(group, name);
    return _withLogs(postEvent(event, isForce, std::move(onEnd)));
}

bool VuzWise::postEventBySwitch(const std::string& name, bool isForce, Callback onEnd) {
    std::string event, group, reserved;
    if (name.empty() || !searchSwitch(name, event, group, reserved)) return false;
    setSwitch(group, name, kDefaultObject);
    // Without an owner event the switch is still set and the answer is true, but nothing is posted
    // and `onEnd` is never called.
    if (!event.empty()) postEvent(event, isForce, std::move(onEnd));
    return true;
}

bool VuzWise::postEventByState(const std::string& name, bool isForce, Callback onEnd) {
    std::string event, group, bank, reserved;
    if (name.empty() || !searchState(name, event, group, bank, reserved)) return false;
    // Loaded without a callback, so at once, before the state is set. A bank already in the cache
    // is not retained again, so repeated calls do not raise its count.
    _bankCache.cacheBank(bank);
    setState(group, name);
    if (!event.empty()) postEvent(event, isForce, std::move(onEnd));
    return true;
}

VWReturn VuzWise::setParameter(const std::string& parameter, float value) {
    // The empty event name turns `postFirst` off, so this sets the value and posts nothing.
    return setParameter("", sound::kNoInstance, parameter, value, true, false);
}

VWReturn VuzWise::setParameter(const std::string& event, uint32_t playingId, const std::string& parameter, float value,
                               bool postFirst, bool isForce) {
    VWReturn result;
    if (parameter.empty()) return result;
    if (postFirst && !event.empty()) {
        std::string owner;
        searchParameter(parameter, owner);
        result = postEvent(owner, isForce);
    }
    // The value goes to the instance the caller named, not to one posted just above; that one's id
    // is in `result`.
    if (playingId == sound::kNoInstance) {
        _engine.setParameter(parameter, value, kDefaultObject);
    } else {
        _engine.setInstanceParameter(parameter, value, playingId);
    }
    return result;
}

VWReturn VuzWise::setParameterByEvent(const std::string& event, const std::string& parameter, float value) {
    VWReturn result;
    const VWEventInfo* info = _expectEvent(event);
    if (!info) return result;
    // The ids are a copy, so posts made inside the loop can add to the event cache without
    // disturbing it. The result is that of the last instance, or a default one when none plays.
    for (const uint32_t id : _eventCache.getPlayIDsByEvent(info->id)) {
        result = setParameter(event, id, parameter, value, true, false);
    }
    return result;
}

void VuzWise::setVolume(int volume) {
    // Only the lower end is limited: -5 becomes 0, while 150 is passed on as a gain of 1.5.
    _engine.setOutputVolume(kDefaultObject, gainOf(std::max(volume, 0)));
}

VWReturn VuzWise::setEventVolume(const std::string& bankPath, const std::string& event, int volume) {
    VWReturn result;
    result.resultCode = VW_VolumeNotSet;
    if (bankPath.empty() || event.empty()) return result;
    // The bank must be kept, because the event is then looked up in `_bankInfos`.
    if (!_bankAt(bankPath, true)) return _withLogs(result);
    if (VWEventInfo* info = _expectEvent(event)) {
        // The volume is remembered on the event and its object is made ready: for 50, an object
        // with gain 0.5 that getGameObjectID(50) then returns.
        info->volume = volume;
        _volumeCache.cacheVolume(volume);
        result.isValid = true;
        result.resultCode = VW_VolumeSet;
    }
    return result;
}
