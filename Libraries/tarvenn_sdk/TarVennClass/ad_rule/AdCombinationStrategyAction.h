#pragma once

#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// The correction of a reduce sub-strategy's start layer.
struct LayerAdjustment {
    /// "add", "multiply" or "fixed".
    std::string operation = "add";
    float value = 0;
};

/// One step of the combination preload strategy: "reduce" reads the start layer, its step and adjustment; "binary"
/// the bottom and top layers. Keys of the other kind are left at their defaults.
struct SubStrategyConfig {
    SubStrategyConfig() = default;
    explicit SubStrategyConfig(const base::Json& config);

    std::string subStrategy;
    std::string startLayer;
    int stepReduce = 0;
    std::string bottom;
    std::string top;
    LayerAdjustment layerAdjustment;
};

struct CombinationStrategyConfig {
    std::vector<AdShowType> supportedAdShowTypes;
    std::vector<SubStrategyConfig> subStrategies;
};

/// A "CombinationStrategy" rule: the sub-strategies that the combination preload strategy runs in turn.
class AdCombinationStrategyAction {
public:
    explicit AdCombinationStrategyAction(const base::Json& config);
    virtual ~AdCombinationStrategyAction() = default;

    void parseSubStrategies(const std::vector<base::Json>& items);
    /// Null for a show type it does not serve; valid while the action lives.
    const CombinationStrategyConfig* getCombinationStrategyConfig(AdShowType showType) const;
    bool isSupported(AdShowType showType) const;

private:
    CombinationStrategyConfig _config;
};

}  // namespace ad
