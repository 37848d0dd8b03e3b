/*
 * Turns a network's show callback into one booking with AdWorthUtils, either at once or after a
 * wait for the AdMob paid event. The paid event and the timer compete, and _recorded lets
 * whichever comes first do the booking. For example, a paid event 1 s after the show books its
 * revenue and cancels the timer; one that comes after 4 s finds the show already booked at the
 * table price and is dropped.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterOnAdShowEvent.h"

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace ad {

AdAdapterOnAdShowEvent::AdAdapterOnAdShowEvent(const std::string& adKey, const std::string& adId, AdType type)
    : _adKey(adKey), _adId(adId), _adType(type) {}

AdAdapterOnAdShowEvent::~AdAdapterOnAdShowEvent() {
    // The timer holds this object as its target and must not outlive it.
    engine::Scheduler::getInstance()->unscheduleAll(this);
}

void AdAdapterOnAdShowEvent::sdkCallbackOnAdShow() {
    if (isAdTypeAdmobAd(_adType) && AdConfig::isAdmobMediation()) {
        _recorded = false;
        engine::Scheduler::getInstance()->schedule(
            this, &AdAdapterOnAdShowEvent::onAdShowDelayRecordTimer,
            engine::Scheduler::Timing{.interval = 0, .repeat = 0, .delay = kPaidEventWait, .paused = false});
        return;
    }
    _recordTheAdShow(kTablePrice);
}

void AdAdapterOnAdShowEvent::sdkCallbackOnAdmobPaidEvent(float price) {
    if (!_recorded) _recordTheAdShow(price);
    engine::Scheduler::getInstance()->unschedule(this, &AdAdapterOnAdShowEvent::onAdShowDelayRecordTimer);
}

void AdAdapterOnAdShowEvent::onAdShowDelayRecordTimer(float) {
    if (!_recorded) _recordTheAdShow(kTablePrice);
}

void AdAdapterOnAdShowEvent::_recordTheAdShow(float price) {
    const auto name = adTypeToName.find(_adType);
    const std::string typeName = name == adTypeToName.end() ? std::string() : name->second;
    auto* worth = AdWorthUtils::getInstance();
    // A paid event that reports zero revenue also ends up at the table price.
    if (price > 0) {
        worth->hasDisplayPlacementWithPrice(_adKey, _adType, typeName, price);
    } else {
        worth->hasDisplayPlacement(_adKey, _adType, typeName);
    }
    _recorded = true;
}

}  // namespace ad
