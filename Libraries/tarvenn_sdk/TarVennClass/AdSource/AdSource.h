#pragma once

#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"

namespace adsource {

/// The channel that a record came from. Stored in records and in the keys of the store.
enum AdSourceFromType : int {
    FROM_FACEBOOK_API = 0,
    FROM_S2S = 1,
    FROM_GOOGLE_REFERRER_BROADCAST = 2,
    FROM_GOOGLE_REFERRER_API = 3,
    FROM_GOOGLE_S2S = 4,
    FROM_ADJUST = 5,
    FROM_FACEBOOK_CONTENT_PROVIDER = 6,
    FROM_NONE = 99,
};

/// The ad platform of a channel text, as the ad configuration names them.
enum class ChannelPlatform : int {
    Facebook = 0,
    Google = 1,
    Push = 2,
    Unity = 3,
    Ironsource = 4,
    Chartboost = 5,
    Vungle = 6,
    Tapjoy = 7,
    Applovin = 8,
    Mintegral = 9,
    AppleSearch = 10,
    Tiktok = 11,
    Other = 12,
    Unknown = 13,
};

/// "facebook", "google", ... "unknown".
const char* channelPlatformName(ChannelPlatform platform);

/// The app's scheme, "://" and the social network's short web host: what its deep links begin with.
const std::string& deepLinkPrefix();

/// Where one install came from, as one channel reported it. A new record has no source (`FROM_NONE`).
class AdSource : public engine::Ref {
public:
    /// An empty record, autoreleased.
    static AdSource* create();

    bool init();
    bool init(int from, const std::string& channel, const std::string& subChannelFrom,
              const std::string& subChannelCreative, const std::string& country, float price,
              const std::string& campaignId, const std::string& fbDeeplink);
    /// The members of the JSON form. An empty map changes nothing; one that lacks a required key leaves the record
    /// empty.
    void initWithJsonObject(const base::Json::Object& object);
    /// All eight keys; written compactly, they come out in sorted order.
    base::Json::Object toJson() const;

    /// Higher wins. A store referrer that points to the social network ranks with the social network's own answer.
    int getPriority() const;
    static int getPriorityByFromType(int from);
    ChannelPlatform getChannelPlatform() const;
    /// The deep link cut below 101 characters, for analytics.
    std::string getProcessedFbDeeplink() const;

    int fromType = FROM_NONE;
    std::string channel;
    std::string subChannelFrom;
    std::string subChannelCreative;
    std::string country;
    std::string campaignId;
    float price = 0;
    std::string fbDeeplink;
};

}  // namespace adsource
