#pragma once

#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoBase.h"

namespace ad {

/// The house pool's algorithm: one floor, the first key, once per pass.
class StrategyAlgorithmTarvenn : public AlgoBase {
public:
    static StrategyAlgorithmTarvenn* create();

    void init(AdShowType showType, std::string poolName) override {
        _showType = showType;
        _poolName = std::move(poolName);
    }
    std::vector<int> getPreloadFloors(const std::vector<double>&) override { return {0}; }
    int getNextIndexWithSuccess(int, int) override { return -1; }
    int getNextIndexWithFailure(int, int) override { return -1; }
    int getStartIndex(int) override { return 0; }
};

}  // namespace ad
