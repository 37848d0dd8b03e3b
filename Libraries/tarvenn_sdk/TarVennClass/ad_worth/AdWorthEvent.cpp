/*
 * Builds a value event from its JSON configuration, decides whether it may be sent and records the
 * sends. In _init the order matters: the name and count come first because the "init" gate is
 * judged by them, then a change whose trigger already holds is applied, and the event's own
 * settings fill in what that change left unset. sendMsgToPlatform tests neither conditions nor
 * interval, so checkEventSend has to be asked beforehand. After a send the count and time are
 * updated before the trigger is tested, so a pending change takes effect only for later sends.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEvent.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad::event {
namespace {

// Part of a persistent key: with another text the stored send times would no longer be found, and
// the events would count as not sent yet.
constexpr const char* kLastSendPrefix = "tr_awe_lastsendtime_";

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

int64_t now() {
    return TarvennTool::getCurTimeSec();
}

}  // namespace

AdWorthEvent* AdWorthEvent::create(const Object& config, int number) {
    if (_checkKeyisExist(kEventNumSet, number)) return nullptr;
    const auto event = engine::RefPtr<AdWorthEvent>::adopt(new AdWorthEvent);
    if (!event->_init(config, number)) return nullptr;
    // The local pointer gives up its reference on return; this extra one belongs to the
    // autorelease pool and keeps the event alive for the caller.
    event->retain();
    event->autorelease();
    return event.get();
}

bool AdWorthEvent::_init(const Object& config, int number) {
    _number = number;
    _sendingTimes.clear();
    _setEventNameAndEventValue(config, number);
    if (_isEventCanNotBeInit(config)) return false;
    _checkEventChange(config);
    if (!_conditions) _initConditon(config);
    if (!_isPlatformFromChange) _initSendPlatform(config);
    // Still empty unless an applied change set send points. A change whose list has no known name
    // also ends up here, with the event's own list.
    if (_sendingTimes.empty()) _setSendingTime(config);
    _initLastSendTimeStamp();
    if (config.contains("minContinuousSendingInterval")) {
        _minSendingInterval = _initInt("minContinuousSendingInterval", 0, config, false);
    }
    return true;
}

void AdWorthEvent::_setEventNameAndEventValue(const Object& config, int number) {
    // Without an "eventName" the number serves as name, so event 7 keeps its count under "7".
    _name = config.contains("eventName") ? _initString("eventName", "", config, false) : std::to_string(number);
    _sentCount = base::storedCount(settings().getIntegerForKey(_name, 0), _name);
}

bool AdWorthEvent::_isEventCanNotBeInit(const Object& config) {
    const auto init = config.find("init");
    if (init == config.end()) return false;
    // Judged with the name, number and count alone: nothing else is built yet.
    const engine::RefPtr<AWECombinedCondition> group = AWECombinedCondition::create("and", _objectOf(init->second));
    return !group->getResult(this);
}

void AdWorthEvent::_checkEventChange(const Object& config) {
    const auto changed = config.find("changed");
    const auto trigger = config.find("trigger");
    // A change needs both keys; with one alone the event keeps its own configuration for good.
    if (changed == config.end() || trigger == config.end()) return;
    _changeTrigger = AWECombinedCondition::create("and", _objectOf(trigger->second));
    if (_changeTrigger->getResult(this)) {
        _applyChange(_objectOf(changed->second));
    } else {
        _pendingChange = _objectOf(changed->second);
    }
}

void AdWorthEvent::_applyChange(const Object& changed) {
    if (const auto conditions = changed.find("conditions"); conditions != changed.end()) {
        _conditions = AWECombinedCondition::create("and", _objectOf(conditions->second));
    }
    if (const auto platform = changed.find("sendPlatform"); platform != changed.end()) {
        // The names stay those of the event's own platform.
        _sendPlatform = AWESendPlatform::create(_objectOf(platform->second));
        _isPlatformFromChange = true;
    }
    _setSendingTime(changed);
    // Dropping the trigger is what limits the event to one switch, and it makes hasPendingChange
    // false.
    _changeTrigger.reset();
}

void AdWorthEvent::_initConditon(const Object& config) {
    const auto conditions = config.find("conditions");
    _report(conditions != config.end(), "【AWE】没有条件！");
    if (conditions != config.end()) _conditions = AWECombinedCondition::create("and", _objectOf(conditions->second));
}

void AdWorthEvent::_initSendPlatform(const Object& config) {
    const auto platform = config.find("sendPlatform");
    _report(platform != config.end(), "【AWE】没有发送平台！");
    if (platform == config.end()) return;
    for (const auto& [name, settings] : _objectOf(platform->second)) _sendPlatformNames.insert(name);
    _sendPlatform = AWESendPlatform::create(_objectOf(platform->second));
}

void AdWorthEvent::_setSendingTime(const Object& config) {
    const auto times = config.find("sendingTime");
    if (times == config.end()) {
        // Added without clearing: when a change without a list is applied later, the points
        // already set remain and update joins them.
        _sendingTimes.insert(update);
        return;
    }
    _sendingTimes.clear();
    for (const base::Json& name : times->second.asArray()) {
        const auto found = sendingTimeNames().find(name.asString());
        // An unknown send point is left out; the rest of the list stands.
        _report(found != sendingTimeNames().end(), "【AWE】无法识别的发送时机！");
        if (found != sendingTimeNames().end()) _sendingTimes.insert(found->second);
    }
}

void AdWorthEvent::_initLastSendTimeStamp() {
    _lastSendTimeStamp = base::fromStoredSeconds(TarvennPlatform::getIntForKey(getLastSendTimeStampKey(), 0));
}

std::string AdWorthEvent::getLastSendTimeStampKey() const {
    return kLastSendPrefix + std::to_string(_number);
}

// With an interval of 60 and a last send at 1000, 1059 is refused and 1060 goes on to the
// conditions. An event without conditions never passes, even when the interval is ignored.
bool AdWorthEvent::checkEventSend(bool ignoreInterval) const {
    // In 64 bits: the stored time may be any int.
    if (!ignoreInterval && now() - _lastSendTimeStamp < _minSendingInterval) return false;
    return _conditions && _conditions->getResult(this);
}

void AdWorthEvent::sendMsgToPlatform() {
    if (!_sendPlatform) return;
    // The platform may switch this event to its change, so it is held for the send.
    const engine::RefPtr<AWESendPlatform> platform = _sendPlatform;
    platform->sendMsgToPlatform();
    _updateEvent();
}

void AdWorthEvent::_updateEventStatus() {
    // A configured name may be empty; such an event has no key to count under, though its send
    // time is still kept by number.
    if (_name.empty()) return;
    base::addToCount(_sentCount, 1, _name);
    settings().setIntegerForKey(_name, _sentCount);
}

void AdWorthEvent::_updateEvent() {
    _updateEventStatus();
    _updateLastSendTimeStamp();
    if (_changeTrigger && !_pendingChange.empty() && _changeTrigger->getResult(this)) {
        _applyChange(_pendingChange);
        // Cleared only after the change is applied, since _applyChange reads this same object by
        // reference.
        _pendingChange.clear();
    }
}

void AdWorthEvent::_updateLastSendTimeStamp() {
    _lastSendTimeStamp = now();
    TarvennPlatform::setIntForKey(getLastSendTimeStampKey(), base::toStoredSeconds(_lastSendTimeStamp));
}

}  // namespace ad::event
