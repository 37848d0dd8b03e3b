#pragma once

#include <string>

// Readers of the store's install referrer and the social network's deep link, both texts in URL-query form. Pure
// functions; nothing is percent-decoded, because stored channels and the channel table use the texts as written.
namespace adsource {

/// The value after the first "name=" anywhere in the text, up to the next "&"; empty when there is none.
std::string readUrlParam(const std::string& url, const std::string& name);

/// The channel of a store install referrer, possibly empty.
std::string parseGoogleReferrerBoradcast(const std::string& referrer);
inline std::string parseGoogleReferrerApi(const std::string& referrer) {
    return parseGoogleReferrerBoradcast(referrer);
}

/// Fills the record fields from a deep link that begins with the deep-link prefix; anything else writes nothing.
/// `fbDeeplink` is written only for links that name a creative.
void parseFacebookApiReferrer(std::string text, std::string& subChannelFrom, std::string& subChannelCreative,
                              std::string& country, float& price, std::string& campaignId, std::string& fbDeeplink);

}  // namespace adsource
