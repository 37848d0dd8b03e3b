#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdType.h"

namespace ad {

/// Books each show of one ad unit into the ad value tables, once. An AdMob show under AdMob mediation waits up to
/// 3 s for the network's paid event and is booked with its revenue; every other show is booked at once at the ad
/// key's eCPM. Owned by its unit's adapter; main thread only.
class AdAdapterOnAdShowEvent : public engine::Ref {
public:
    /// How long an AdMob show waits for its paid event before it is booked at the table eCPM.
    static constexpr float kPaidEventWait = 3.0f;
    /// The price that means "book at the ad key's eCPM".
    static constexpr float kTablePrice = -1.0f;

    AdAdapterOnAdShowEvent(const std::string& adKey, const std::string& adId, AdType type);
    ~AdAdapterOnAdShowEvent() override;

    /// The network reports that the ad was shown.
    void sdkCallbackOnAdShow();
    /// The AdMob paid (impression revenue) event, with its revenue.
    void sdkCallbackOnAdmobPaidEvent(float price);
    void onAdShowDelayRecordTimer(float);

    bool isRecorded() const { return _recorded; }
    const std::string& getAdId() const { return _adId; }

protected:
    /// Books one show; a price above 0 is the network's revenue, any other books at the eCPM.
    virtual void _recordTheAdShow(float price);

private:
    std::string _adKey;
    std::string _adId;
    AdType _adType;
    bool _recorded = false;
};

}  // namespace ad
