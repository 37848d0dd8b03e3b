#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategy.h"

/// Lets the ad rules choose which of a pool's keys a pass tries, and in which order: the active set-piece rule, else
/// the active user-group rule, names positions of the pool's list (1 is the first key). The pass requests them in
/// turn until one loads, then reports itself to analytics as "Ad_Request_Analytics_Grouping".
class PreloadStrategyGroupping : public ad::PreloadStrategy {
public:
    static PreloadStrategyGroupping* create(ad::AdShowType showType, const std::string& poolName,
                                            const std::vector<std::string>& adKeys);

    void saveDataBeforeStart() override {}
    void start(float price) override;
    std::string getCurrentAdKey() override;
    void onAdPreloadSuccess(std::string adKey) override;
    void onAdPreloadFailed(std::string adKey) override;
    void makeRequestEndInfo(ad::RequestInfo&) override {}
    bool isNeedSubThread() override { return false; }

    /// The keys that the ids name, in order; ids that are no number or lie outside the list are left out.
    std::vector<std::string> _convertAdIdsToAdKeys(const std::vector<std::string>& adIds) const;

private:
    PreloadStrategyGroupping() = default;
    void _init(ad::AdShowType showType, const std::string& poolName, const std::vector<std::string>& adKeys);
    void _resetState();
    void _endPass(bool success);
    void _sendAdRequestAnalyticsEvent(bool success);

    std::vector<std::string> _keyList;
    /// The rule's list for this pass, as written.
    std::vector<std::string> _adIds;
    std::vector<std::string> _adKeys;
    size_t _currentIndex = 0;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
};
