// TEMPORARY until the ad vocabulary lands.
#include "tarvenn_sdk/TarVennClass/ad_worth/PendingAdVocabulary.h"
namespace ad {
// Values outside these ranges give Unknown: 122 is INTERSTITIAL, 123 is not. 206 and 500 are the
// two interstitials outside 100 to 122.
AdShowType getAdShowTypeByAdType(AdType t) {
    if ((t >= 100 && t <= 122) || t == 206 || t == 500) return INTERSTITIAL;
    if (t >= 300 && t <= 322) return VIDEO;
    if (t >= 400 && t <= 422) return BANNER;
    return Unknown;
}
std::string getAdshowTypeString(AdType t) {
    switch (getAdShowTypeByAdType(t)) { case BANNER: return "banner"; case INTERSTITIAL: return "inter"; case VIDEO: return "video"; default: return "unknown"; }
}
// One value from each range above: 109 interstitial, 309 video, 403 banner.
bool isAdTypeFacebookAd(AdType t) { return t == 109 || t == 309 || t == 403; }
}
