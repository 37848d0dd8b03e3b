/*
 * Sorts ad type numbers into show types, from which their text names follow; 999 marks an
 * unmatched number.
 */
#pragma once
// TEMPORARY until the ad vocabulary lands.
#include <string>
#include "tarvenn_sdk/TarVennClass/ad_rule/AdType.h"
namespace ad {
enum AdShowType : int { BANNER = 0, INTERSTITIAL = 1, VIDEO = 2, Unknown = 999 };
AdShowType getAdShowTypeByAdType(AdType type);
std::string getAdshowTypeString(AdType type);
bool isAdTypeFacebookAd(AdType type);
}
