#pragma once

#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategySearch.h"

namespace ad {

/// Starts high and steps down a fixed number of positions after every failure until a key loads, trying the first
/// position once at the bottom. Only in the "admob" banner pool does a pass whose first request loads climb instead,
/// in the same steps, until a request fails or the next position lies past the list.
class PreloadStrategyReduce : public PreloadStrategySearch {
public:
    /// A `startIndex` below 1 means the last position; a `step` below 1 counts as 1.
    static PreloadStrategyReduce* create(AdShowType showType, const std::string& poolName,
                                         const std::vector<std::string>& adKeys, int step, int startIndex);

    void start(float price) override;
    std::string getCurrentAdKey() override;
    void onAdPreloadSuccess(std::string adKey) override;
    void onAdPreloadFailed(std::string adKey) override;

    /// The latest failed position of this pass, -1 when none failed.
    int getLastFailedLayer() const { return _hasFailed ? _lastFailedIndex : -1; }
    /// The continuation that ends a success.
    void handleHasNext();
    /// The position whose eCPM is nearest the price, the earlier one on equal distance; -1 for an empty list.
    int _findClosestLayer(float price) const;
    void _logCurrentState(const std::string&) const {}

    int step = 3;
    int startIndex = 0;
    /// The latest loaded position of this pass, -1 when none.
    int lastSuccessIndex = -1;

private:
    PreloadStrategyReduce() = default;
    void _init(AdShowType showType, const std::string& poolName, const std::vector<std::string>& adKeys, int step,
               int startIndex);

    bool _stopAfterSuccess = false;
    bool _hasFailed = false;
    int _lastFailedIndex = -1;
};

}  // namespace ad
