#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"

#include <array>
#include <map>

#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

namespace adsource {
namespace {

/// Indexed by from type; anything past the end ranks 0.
constexpr std::array kPriorities = {4, 2, 1, 1, 6, 3, 5};
constexpr int kSocialReferrerPriority = 4;
constexpr const char* kSocialChannel = "facebook";

/// A deep link this long or longer is cut for analytics.
constexpr size_t kDeepLinkLimit = 101;
constexpr size_t kDeepLinkKept = 99;

constexpr const char* kPlatformNames[] = {"facebook",     "google", "push",   "unity",    "ironsource",
                                          "chartboost",   "vungle", "tapjoy", "applovin", "mintegral",
                                          "apple_search", "tiktok", "other",  "unknown"};

// The host names are settings, so that a game can follow the networks when they move.
constexpr const char* kSection = "adsource";

std::string setting(const char* key, const char* fallback) {
    return TarvennAppConfig::getInstance()->getConfigStringValue(kSection, key, fallback);
}

const std::map<std::string, ChannelPlatform, std::less<>>& channelPlatforms() {
    using enum ChannelPlatform;
    static const std::map<std::string, ChannelPlatform, std::less<>> table = {
        {"facebook", Facebook},
        {setting("social_apps_host", "apps.facebook.com"), Facebook},
        {setting("photo_apps_host", "apps.instagram.com"), Facebook},
        {"(not%20set)", Facebook},
        {"GoogleS2S", Google},
        {"google-play", Google},
        {"gclid", Google},
        {"google", Google},
        {"adsplayload", Google},
        {"youtubeads", Google},
        {"Google Ads ACI", Google},
        {"push", Push},
        {"unityads", Unity},
        {"ironsource", Ironsource},
        {"chartboost", Chartboost},
        {"vungle", Vungle},
        {"tapjoy", Tapjoy},
        {"applovin", Applovin},
        {"Applovin", Applovin},
        {"mintegral", Mintegral},
        {"Apple Search Ads", AppleSearch},
        {"Tik Tok For Business", Tiktok},
    };
    return table;
}

}  // namespace

const char* channelPlatformName(ChannelPlatform platform) {
    return kPlatformNames[static_cast<int>(platform)];
}

const std::string& deepLinkPrefix() {
    static const std::string prefix = "vuzgame://" + setting("deeplink_host", "fb.com");
    return prefix;
}

AdSource* AdSource::create() {
    auto* source = new AdSource;
    source->init();
    source->autorelease();
    return source;
}

bool AdSource::init() {
    fromType = FROM_NONE;
    return true;
}

bool AdSource::init(int from, const std::string& channel_, const std::string& subChannelFrom_,
                    const std::string& subChannelCreative_, const std::string& country_, float price_,
                    const std::string& campaignId_, const std::string& fbDeeplink_) {
    fromType = from;
    channel = channel_;
    subChannelFrom = subChannelFrom_;
    subChannelCreative = subChannelCreative_;
    country = country_;
    price = price_;
    campaignId = campaignId_;
    fbDeeplink = fbDeeplink_;
    return true;
}

void AdSource::initWithJsonObject(const base::Json::Object& object) {
    if (object.empty()) return;
    // Records are only ever written whole, each key with its type; one that lacks a required key, or holds one of
    // another type (a from type written as text would read as 0, the social network's own API), is no record at all.
    const auto holds = [&](const char* key, bool (base::Json::*is)() const) {
        const auto found = object.find(key);
        return found != object.end() && (found->second.*is)();
    };
    if (!holds("ft", &base::Json::isInteger) || !holds("p", &base::Json::isNumber)) return;
    for (const char* key : {"ch", "scf", "scc", "c"}) {
        if (!holds(key, &base::Json::isString)) return;
    }
    for (const char* key : {"cmpid", "fbdl"}) {
        if (object.contains(key) && !holds(key, &base::Json::isString)) return;
    }
    const auto text = [&](const char* key) {
        const auto found = object.find(key);
        return found == object.end() ? std::string() : found->second.asString();
    };
    init(object.at("ft").asInt(), text("ch"), text("scf"), text("scc"), text("c"), object.at("p").asFloat(),
         text("cmpid"), text("fbdl"));
}

base::Json::Object AdSource::toJson() const {
    return {{"c", country},
            {"ch", channel},
            {"cmpid", campaignId},
            {"fbdl", fbDeeplink},
            {"ft", fromType},
            {"p", static_cast<double>(price)},
            {"scc", subChannelCreative},
            {"scf", subChannelFrom}};
}

int AdSource::getPriorityByFromType(int from) {
    return from >= 0 && static_cast<size_t>(from) < kPriorities.size() ? kPriorities[static_cast<size_t>(from)] : 0;
}

int AdSource::getPriority() const {
    const bool isStoreReferrer = fromType == FROM_GOOGLE_REFERRER_BROADCAST || fromType == FROM_GOOGLE_REFERRER_API;
    if (isStoreReferrer && channel == kSocialChannel) return kSocialReferrerPriority;
    return getPriorityByFromType(fromType);
}

ChannelPlatform AdSource::getChannelPlatform() const {
    if (channel.empty()) return ChannelPlatform::Unknown;
    const auto& table = channelPlatforms();
    const auto found = table.find(channel);
    return found == table.end() ? ChannelPlatform::Other : found->second;
}

std::string AdSource::getProcessedFbDeeplink() const {
    std::string link = fbDeeplink;
    const bool hasCreativeName = link.find("creative_name") != std::string::npos;
    if (link.size() >= kDeepLinkLimit) link = deleteSubString(link, deepLinkPrefix());
    if (link.size() >= kDeepLinkLimit) {
        link = deleteSubString(link, (hasCreativeName ? "&creative_name=" : "&video=") + subChannelCreative);
    }
    if (link.size() >= kDeepLinkLimit) link = deleteSubString(link, "pid=" + subChannelFrom);
    if (link.size() >= kDeepLinkLimit) link.resize(kDeepLinkKept);
    return link;
}

}  // namespace adsource
