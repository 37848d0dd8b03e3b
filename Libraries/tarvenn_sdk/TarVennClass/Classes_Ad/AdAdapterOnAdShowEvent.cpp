#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterOnAdShowEvent.h"

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"

namespace ad {

AdAdapterOnAdShowEvent::AdAdapterOnAdShowEvent(const std::string& adKey, const std::string& adId, AdType type)
    : _adKey(adKey), _adId(adId), _adType(type) {}

AdAdapterOnAdShowEvent::~AdAdapterOnAdShowEvent() { engine::Scheduler::getInstance()->unscheduleAll(this); }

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
    if (price > 0) {
        // TODO(wire): ad::AdWorthUtils::hasDisplayPlacementWithPrice(_adKey, _adType, typeName, price)
    } else {
        // TODO(wire): ad::AdWorthUtils::hasDisplayPlacement(_adKey, _adType, typeName)
    }
    (void)typeName;
    _recorded = true;
}

}  // namespace ad
