/*
 * Sorts ad types by fixed number sets: how an ad is shown, which network it counts under and
 * whether it is a bidder. The video and banner tests also feed getAdShowTypeByAdType, whose answer
 * getAdshowTypeString turns into a word. A number outside the sets ends as Unknown, 999 or false.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

#include <algorithm>
#include <initializer_list>

namespace ad {

namespace {

bool isOneOf(AdType type, std::initializer_list<int> values) {
    return std::ranges::find(values, static_cast<int>(type)) != values.end();
}

bool inRange(AdType type, int first, int last) {
    return type >= first && type <= last;
}

// The backing arrays of the lists live as long as kPlatforms, because the table's own initializer
// creates them.
struct PlatformRow {
    int platform;
    std::initializer_list<int> types;
};

constexpr int kNoPlatform = 999;

// No type stands in two rows, so row order does not matter. Rows 0, 9 and 12 repeat the sets of
// the Admob, Facebook and Pangle tests below and must change with them.
const PlatformRow kPlatforms[] = {
    {0, {100, 114, 119, 300, 314, 319, 400, 414, 419, 500}},
    {2, {102, 302, 402}},
    {5, {105, 305}},
    {7, {107, 307}},
    {9, {109, 309, 403}},
    {11, {405}},
    {12, {111, 112, 310, 311, 407, 408}},
    {13, {113, 413}},
    {15, {115, 315, 415}},
    {16, {116, 316, 416}},
    {17, {117, 317, 417}},
    {18, {118, 318, 418}},
    {20, {120, 121, 320, 321, 420, 421}},
    {22, {122, 322, 422}},
};

}  // namespace

std::string getAdshowTypeString(AdShowType type) {
    switch (type) {
        case BANNER: return "banner";
        case INTERSTITIAL: return "inter";
        case VIDEO: return "video";
        default: return "unknown";
    }
}

std::string getAdshowTypeString(AdType type) {
    return getAdshowTypeString(getAdShowTypeByAdType(type));
}

bool isAdTypeIntersitialAd(AdType type) {
    return isOneOf(type, {100, 102, 103, 104, 107, 109, 206}) || inRange(type, 111, 122);
}

bool isAdTypeVideoAd(AdType type) {
    return isOneOf(type, {300, 302, 304, 305, 307, 309, 310, 311}) || inRange(type, 314, 322);
}

bool isAdTypeBannerAd(AdType type) {
    return isOneOf(type, {400, 402, 403, 405, 407, 408}) || inRange(type, 413, 422);
}

bool isAdTypeFacebookAd(AdType type) {
    return isOneOf(type, {109, 309, 403});
}

bool isAdTypeAdmobAd(AdType type) {
    return isOneOf(type, {100, 114, 119, 300, 314, 319, 400, 414, 419, 500});
}

bool isAdTypePangleAd(AdType type) {
    return isOneOf(type, {111, 112, 310, 311, 407, 408});
}

bool isAdBidder(AdType type) {
    return isOneOf(type, {102, 109, 112, 113, 114, 115, 118, 120, 122, 302, 309, 311, 314,
                          315, 318, 320, 322, 402, 403, 408, 413, 414, 415, 418, 420, 422});
}

int getAdPlatform(AdType type) {
    for (const auto& row : kPlatforms) {
        if (isOneOf(type, row.types)) return row.platform;
    }
    return kNoPlatform;
}

AdShowType getAdShowTypeByAdType(AdType type) {
    // Repeats the set of isAdTypeIntersitialAd with 105 and 500 added, so a new type belongs in
    // both. 312 lies between the video values 311 and 314 and gives Unknown.
    if (isOneOf(type, {100, 102, 103, 104, 105, 107, 109, 206, 500}) || inRange(type, 111, 122)) return INTERSTITIAL;
    if (isAdTypeVideoAd(type)) return VIDEO;
    if (isAdTypeBannerAd(type)) return BANNER;
    return Unknown;
}

}  // namespace ad
