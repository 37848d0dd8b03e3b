#pragma once

#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/PreloadStrategySearch.h"

namespace ad {

/// Halves an interval of positions: a success moves the search into the upper half, a failure into the lower one.
/// The interval's ends are never requested unless one is the midpoint.
class PreloadStrategyBinary : public PreloadStrategySearch {
public:
    /// `high` -1 means the last position.
    static PreloadStrategyBinary* create(AdShowType showType, const std::string& poolName,
                                         const std::vector<std::string>& adKeys, int low, int high);

    void start(float price) override;
    std::string getCurrentAdKey() override;
    void onAdPreloadSuccess(std::string adKey) override;
    void onAdPreloadFailed(std::string adKey) override;

private:
    PreloadStrategyBinary() = default;
    void _init(AdShowType showType, const std::string& poolName, const std::vector<std::string>& adKeys, int low,
               int high);

    int _low = 0;
    int _high = 0;
    int _configuredLow = 0;
    int _configuredHigh = -1;
};

}  // namespace ad
