#include "tarvenn_sdk/TarVennClass/AdSource/ReferrerParsers.h"

#include "base/Strings.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"

namespace adsource {
namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

std::string readUrlParam(const std::string& url, const std::string& name) {
    const std::string needle = name + "=";
    const size_t found = url.find(needle);
    if (found == std::string::npos) return {};
    const std::string rest = url.substr(found + needle.size());
    return rest.substr(0, rest.find('&'));
}

std::string parseGoogleReferrerBoradcast(const std::string& referrer) {
    if (referrer.empty()) return {};
    if (std::string source = readUrlParam(referrer, "utm_source"); !source.empty()) return source;
    if (referrer.find(deepLinkPrefix()) == 0) return "facebook";
    // Marks of the networks that leave no utm_source, first match wins.
    static constexpr std::pair<const char*, const char*> kMarks[] = {
        {"mat_click_id", "mat_click_id"},
        {"adsplayload=CAE", "adsplayload"},
        {"campaigntype=a&network=", "campaigntype=a"},
        {"pcampaignid=inline|youtubeads", "youtubeads"},
    };
    for (const auto& [mark, channel] : kMarks) {
        if (contains(referrer, mark)) return channel;
    }
    return referrer.starts_with("gclid") ? "gclid" : "";
}

void parseFacebookApiReferrer(std::string text, std::string& subChannelFrom, std::string& subChannelCreative,
                              std::string& country, float& price, std::string& campaignId, std::string& fbDeeplink) {
    if (text.empty() || text.find(deepLinkPrefix()) != 0) return;
    const bool namesCreative = contains(text, "creative_name");
    subChannelFrom = readUrlParam(text, "pid");
    subChannelCreative = readUrlParam(text, namesCreative ? "creative_name" : "video");
    country = readUrlParam(text, "country");
    price = base::toFloat(readUrlParam(text, namesCreative ? "ecpm" : "price"));
    campaignId = readUrlParam(text, "campaign_id");
    if (namesCreative) fbDeeplink = std::move(text);
}

}  // namespace adsource
