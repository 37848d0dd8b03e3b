#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ad {

/// What one finished pool preload did, as its pricing strategy describes it: the ad-flow log keeps the last one per
/// pool for the request reports.
struct RequestInfo {
    /// The value the pool's strategy was started with.
    float startValue = 0;
    /// The strategy's highest price-key index that filled.
    int32_t maxFilledIndex = 0;
    /// A value the strategy takes from its price-floor algorithm.
    int32_t algorithmValue = 0;
    /// One character per finished request: '1' loaded, '0' failed.
    std::string loadResults;
    std::vector<int32_t> floorIndexes;
    /// In the order they were requested.
    std::vector<int32_t> requestedIndexes;
    /// The feature vector of the strategy's model.
    std::vector<float> features;

    /// "startValue;floors;requested;loadResults;maxFilledIndex;algorithmValue", the start value with four decimals.
    std::string formatInfo2String() const;
};

/// "[a,b,c]"; floats in the stream's default form (six significant digits).
std::string vector2String(const std::vector<int32_t>& values);
std::string vector2String(const std::vector<float>& values);

}  // namespace ad
