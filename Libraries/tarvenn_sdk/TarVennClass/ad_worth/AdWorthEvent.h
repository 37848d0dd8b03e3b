#pragma once

#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWECombinedCondition.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWESendPlatform.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWETypes.h"

namespace ad::event {

/// One event of the value-event file: a named report that its send platforms make when its conditions hold at one of
/// its send points. It counts its sends under its name in the settings store, keeps the time of the last one in the
/// platform's store, and may switch once to its "changed" configuration when its "trigger" holds. Main thread only.
class AdWorthEvent : public engine::Ref {
public:
    /// Autoreleased; null when the number was already built in this read of the file, or "init" does not hold.
    static AdWorthEvent* create(const Object& config, int number);

    bool isSendAtThisTime(AWESendingTime time) const { return _sendingTimes.contains(time); }
    /// The conditions, and unless ignored the least interval since the last send.
    bool checkEventSend(bool ignoreInterval) const;
    /// Sends through the platform and counts the send, whatever the services did; without a platform nothing
    /// happens.
    void sendMsgToPlatform();
    bool isEventHasBeenSent() const { return !_name.empty() && _sentCount > 0; }
    /// The keys of the event's own "sendPlatform".
    std::set<std::string> getSendPlatformNames() const { return _sendPlatformNames; }
    std::string getLastSendTimeStampKey() const;
    void _updateEventStatus();

    const std::string& getName() const { return _name; }
    int getNumber() const { return _number; }
    int getSentCount() const { return _sentCount; }
    /// Seconds since 1970; 0 before the first send.
    int64_t getLastSendTimeStamp() const { return _lastSendTimeStamp; }
    const std::set<AWESendingTime>& getSendingTimes() const { return _sendingTimes; }
    bool hasPendingChange() const { return _changeTrigger != nullptr; }

private:
    AdWorthEvent() = default;

    bool _init(const Object& config, int number);
    void _setEventNameAndEventValue(const Object& config, int number);
    bool _isEventCanNotBeInit(const Object& config);
    void _checkEventChange(const Object& config);
    void _applyChange(const Object& changed);
    void _initConditon(const Object& config);
    void _initSendPlatform(const Object& config);
    void _setSendingTime(const Object& config);
    void _initLastSendTimeStamp();
    void _updateEvent();
    void _updateLastSendTimeStamp();

    std::string _name;
    int _sentCount = -1;
    int _number = -1;
    int64_t _lastSendTimeStamp = -1;
    /// Seconds.
    int _minSendingInterval = 0;
    engine::RefPtr<AWECombinedCondition> _conditions;
    std::set<std::string> _sendPlatformNames;
    engine::RefPtr<AWESendPlatform> _sendPlatform;
    /// Whether an applied change brought its own platform, in place of the event's.
    bool _isPlatformFromChange = false;
    std::set<AWESendingTime> _sendingTimes;
    engine::RefPtr<AWECombinedCondition> _changeTrigger;
    Object _pendingChange;
};

}  // namespace ad::event
