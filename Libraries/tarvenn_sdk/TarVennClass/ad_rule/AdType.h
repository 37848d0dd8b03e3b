#pragma once

#include <map>
#include <string>

namespace ad {

/// How an ad is shown; its values are given with the ad vocabulary.
enum AdShowType : int;

/// The network and format of one ad unit. The hundreds digit is the family (1xx interstitial, 3xx rewarded video,
/// 4xx banner); 206 is the house native ad and 500 the app-open ad. Numbers missing from the list are not ad types.
enum AdType : int {
    AdType_Interstitial_Admob = 100,
    AdType_Interstitial_Chartboost_Bid = 102,
    AdType_Interstitial_Applovin = 103,
    AdType_Interstitial_Vungle = 104,
    AdType_Interstitial_Unity = 105,
    AdType_Interstitial_IronSource = 107,
    AdType_Interstitial_Facebook_Bid = 109,
    AdType_Interstitial_Pangle = 111,
    AdType_Interstitial_Pangle_Bid = 112,
    AdType_Interstitial_Amazon_Bid = 113,
    AdType_Interstitial_Admob_Bid = 114,
    AdType_Interstitial_Inmobi_Bid = 115,
    AdType_Interstitial_Fyber = 116,
    AdType_Interstitial_Verve = 117,
    AdType_Interstitial_Bigo_Bid = 118,
    AdType_Interstitial_Admob_bidding_bind = 119,
    AdType_Interstitial_Applovin_MAX = 120,
    AdType_Interstitial_Applovin_MAX_Pool = 121,
    AdType_Interstitial_Mintegral_Bid = 122,
    AdType_Native_Tarvenn = 206,
    AdType_Video_Admob = 300,
    AdType_Video_Chartboost_Bid = 302,
    AdType_Video_Vungle = 304,
    AdType_Video_Unity = 305,
    AdType_Video_IronSource = 307,
    AdType_Video_Facebook_Bid = 309,
    AdType_Video_Pangle = 310,
    AdType_Video_Pangle_Bid = 311,
    AdType_Video_Admob_Bid = 314,
    AdType_Video_Inmobi_Bid = 315,
    AdType_Video_Fyber = 316,
    AdType_Video_Verve = 317,
    AdType_Video_Bigo_Bid = 318,
    AdType_Video_Admob_bidding_bind = 319,
    AdType_Video_Applovin_MAX = 320,
    AdType_Video_Applovin_MAX_Pool = 321,
    AdType_Video_Mintegral_Bid = 322,
    AdType_Banner_Admob = 400,
    AdType_Banner_Chartboost_Bid = 402,
    AdType_Banner_Facebook_Bid = 403,
    AdType_Banner_Smaato = 405,
    AdType_Banner_Pangle = 407,
    AdType_Banner_Pangle_Bid = 408,
    AdType_Banner_Amazon_Bid = 413,
    AdType_Banner_Admob_Bid = 414,
    AdType_Banner_Inmobi_Bid = 415,
    AdType_Banner_Fyber = 416,
    AdType_Banner_Verve = 417,
    AdType_Banner_Bigo_Bid = 418,
    AdType_Banner_Admob_bidding_bind = 419,
    AdType_Banner_Applovin_MAX = 420,
    AdType_Banner_Applovin_MAX_Pool = 421,
    AdType_Banner_Mintegral_Bid = 422,
    AdType_AppOpenAds_Admob = 500,
    AdType_Unknown = 999,
};

/// Configuration files name ad types by these texts, case-sensitively. A reader tests that a name is present before
/// it reads the value; the tables never change after the library is loaded.
extern const std::map<std::string, AdType> adTypeByName;
extern const std::map<AdType, std::string> adTypeToName;
/// The lower-case network word of an ad type. Several types share a word, and the Mintegral ones have none.
extern const std::map<AdType, std::string> adTypeToPlatform;
/// "BANNER", "INTERSTITIAL", "VIDEO" and "Unknown".
extern const std::map<std::string, AdShowType> adShowTypeByName;
extern const std::map<AdShowType, std::string> adShowTypeToName;

}  // namespace ad
