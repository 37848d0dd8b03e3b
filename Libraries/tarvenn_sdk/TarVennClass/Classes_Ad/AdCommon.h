#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/ad_rule/AdType.h"

namespace ad {

// The words every part of the ad layer speaks: how an ad is shown, and what kind of network and unit an ad type is.

/// How an ad is shown; stored and passed as an int.
enum AdShowType : int {
    BANNER = 0,
    INTERSTITIAL = 1,
    VIDEO = 2,
    Unknown = 999,
};

/// "banner", "inter", "video", or "unknown" for any other value.
std::string getAdshowTypeString(AdShowType type);
/// The word of the ad type's show type.
std::string getAdshowTypeString(AdType type);

// The classifications below are fixed value sets, not derived from the names: an interstitial-shown type is not
// always an "interstitial ad" (105 and 500 are not), and configuration and value tables rely on that.
bool isAdTypeIntersitialAd(AdType type);
bool isAdTypeVideoAd(AdType type);
bool isAdTypeBannerAd(AdType type);
bool isAdTypeFacebookAd(AdType type);
bool isAdTypeAdmobAd(AdType type);
bool isAdTypePangleAd(AdType type);
bool isAdBidder(AdType type);

/// The network's number, as "platform_ids" of the ad configuration counts them; 999 for a type of no such network.
int getAdPlatform(AdType type);
AdShowType getAdShowTypeByAdType(AdType type);

}  // namespace ad
