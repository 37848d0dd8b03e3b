/*
 * Collects short text records of the ad flow, one collector per show type, and packs them for
 * analytics. State changes and auction results pass through _append into flowInfos while _isLog is
 * on, and getAdFlowInfo joins them into texts of limited length. Request strategies are kept per
 * pool while _isRequest is on. Request times are gathered per platform regardless of both switches
 * and are emptied when read.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"

#include <fmt/format.h>

#include <memory>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"

namespace ad {

bool AdFlowLogHandle::_isLog = false;
bool AdFlowLogHandle::_isRequest = false;

AdFlowLogHandle* AdFlowLogHandle::share(int showType) {
    struct Handles {
        engine::RefPtr<AdFlowLogHandle> banner, interstitial, other;
    };
    static Handles handles;
    // Banner and interstitial have their own collector; video and any other value share the third.
    // Each is created at its first use.
    auto& slot = showType == BANNER ? handles.banner : showType == INTERSTITIAL ? handles.interstitial : handles.other;
    if (!slot) slot = engine::RefPtr<AdFlowLogHandle>::adopt(new AdFlowLogHandle());
    return slot.get();
}

int AdFlowLogHandle::_getAdShowWeight(const std::string& adKey) {
    return AdWorthStatistic::getInstance()->getPriority(adKey);
}

void AdFlowLogHandle::_append(std::string entry) {
    if (flowInfos.size() <= kMaxEntries) flowInfos.push_back(std::move(entry));
}

std::string AdFlowLogHandle::_getAdapterShortInfo(const std::string& adKey, AdType adType, int flowState) const {
    // State 2 of type 100 with priority 5 gives "2_100_5". The priority is the one known when the
    // entry is recorded.
    return fmt::format("{}_{}_{}", flowState, static_cast<int>(adType), _getAdShowWeight(adKey));
}

std::string AdFlowLogHandle::_getAdAdapterShortInfo(const AdAdapter* adapter, float price) const {
    // Type 109 with priority 3 and price 1.5 gives "SA_109_3_1.500"; the auction results below use
    // the prefix "A".
    return fmt::format("SA_{}_{}_{:.3f}", static_cast<int>(adapter->adType), _getAdShowWeight(adapter->adKey), price);
}

std::string AdFlowLogHandle::_getAdBiddableShortInfo(const AdBiddable& biddable, float price) const {
    const AdAdapter* adapter = biddable.adapter;
    return fmt::format("A_{}_{}_{:.3f}", static_cast<int>(adapter->adType), _getAdShowWeight(adapter->adKey), price);
}

void AdFlowLogHandle::addAdStateInfo(const std::string& adKey, AdType adType, int flowState) {
    if (_isLog) _append(_getAdapterShortInfo(adKey, adType, flowState));
}

void AdFlowLogHandle::addAuctionResult(const std::vector<AdBiddable>& biddables) {
    if (!_isLog) return;
    for (const auto& biddable : biddables) {
        // Entries without an adapter are skipped, since the formatter reads the adapter unchecked.
        if (biddable.adapter) _append(_getAdBiddableShortInfo(biddable, biddable.getStatisticPrice()));
    }
}

void AdFlowLogHandle::addServerBidLossAuctionResult(const AdAdapter* adapter, float price) {
    if (adapter && _isLog) _append(_getAdAdapterShortInfo(adapter, price));
}

std::vector<std::string> AdFlowLogHandle::getAdFlowInfo(bool clear) {
    std::vector<std::string> texts;
    std::string current;
    bool first = true;
    bool full = false;
    for (const auto& entry : flowInfos) {
        // Entries are joined whole, never split. If the limit were 10, entries of 4, 4 and 4
        // characters would give one text of 9 with its '*', and the third would start a new one.
        if (current.size() + entry.size() <= kMaxTextLength) {
            if (!first) current += '*';
            current += entry;
        } else {
            if (texts.size() >= kMaxTexts) {
                // The number of texts is used up: the text being built and the remaining entries
                // are left out.
                full = true;
                break;
            }
            texts.push_back(std::move(current));
            current = entry;
        }
        first = false;
    }
    if (!full && !current.empty() && texts.size() < kMaxTexts) texts.push_back(std::move(current));
    if (clear) flowInfos.clear();
    return texts;
}

void AdFlowLogHandle::getAdFlowInfo(Properties& properties, int maxCount, bool clear) {
    // Clearing empties the whole record, including texts beyond maxCount that are not copied. The
    // copied ones become "flow_0", "flow_1" and so on.
    const auto texts = getAdFlowInfo(clear);
    for (size_t i = 0; i < texts.size() && static_cast<int>(i) < maxCount; ++i) {
        properties[fmt::format("{}_{}", "flow", i)] = texts[i];
    }
}

void AdFlowLogHandle::addAdPoolRequestStrategy(const std::string& poolName, RequestInfo& info) {
    // A later strategy for the same pool replaces the earlier one. The caller's info is moved from
    // only while the switch is on.
    if (_isRequest) poolRequestStrategies[poolName] = std::move(info);
}

AdFlowLogHandle::TextMap AdFlowLogHandle::getAdRequestInfos() const {
    TextMap infos;
    // Both keys of a pool carry the same number, counted from 1, so info_channel_1 and
    // info_feature_1 belong together.
    int number = 1;
    for (const auto& [pool, info] : poolRequestStrategies) {
        infos[fmt::format("info_channel_{}", number)] = pool + ";" + info.formatInfo2String();
        infos[fmt::format("info_feature_{}", number)] = pool + ";" + vector2String(info.features);
        ++number;
    }
    return infos;
}

RequestInfo AdFlowLogHandle::getAdPlatformRequestInfo(const std::string& poolName) const {
    const auto found = poolRequestStrategies.find(poolName);
    // A pool without a record gives a default RequestInfo.
    return found == poolRequestStrategies.end() ? RequestInfo{} : found->second;
}

void AdFlowLogHandle::_addTime(TextMap& times, const std::string& platform, const std::string& adKey, int seconds,
                               bool success) {
    const int priority = _getAdShowWeight(adKey);
    std::string& text = times[platform];
    // Priority 5, 12 seconds and success append "5:12_1;". The length is tested before the entry
    // is added, so an entry goes in whole or not at all.
    if (text.size() <= kMaxTimeTextLength) text += fmt::format("{}:{}_{};", priority, seconds, success ? 1 : 0);
}

void AdFlowLogHandle::addPoolRequestTime(const std::string& platform, const std::string& adKey, int seconds,
                                         bool success) {
    _addTime(poolRequestTimes, platform, adKey, seconds, success);
}

void AdFlowLogHandle::addRequestPriceRequestTime(const std::string& platform, const std::string& adKey, int seconds,
                                                 bool success) {
    _addTime(priceRequestTimes, platform, adKey, seconds, success);
}

AdFlowLogHandle::TextMap AdFlowLogHandle::getPoolRequestTimeInfo() {
    // The "type" mark tells the two time reports apart, so the map returned is never empty. The
    // exchange hands over the collected times and starts a new, empty record.
    poolRequestTimes["type"] = "pool";
    return std::exchange(poolRequestTimes, {});
}

AdFlowLogHandle::TextMap AdFlowLogHandle::getRequestPriceRequestTimeInfo() {
    priceRequestTimes["type"] = "bid_request";
    return std::exchange(priceRequestTimes, {});
}

}  // namespace ad
