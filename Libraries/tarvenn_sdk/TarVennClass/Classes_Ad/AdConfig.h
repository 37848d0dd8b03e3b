#pragma once

#include <string>

namespace ad {

/// The ad configuration's class-wide choices that the rest of the SDK reads. Until the ad configuration starts they
/// keep these values: the house mediation, no pricing strategy named, and no special bind.
class AdConfig {
public:
    /// The name of the ad mediation in use.
    static std::string _mediation;
    /// The name of the pricing strategy in use: "static", "static_forever", or one that begins "dynamic_".
    static std::string _nowAdStrategyStr;
    /// Whether AdMob units preload with the special bind.
    static bool _useSpecialBind;
    /// Whether the mediation in use is AdMob mediation ("amm").
    static bool isAdmobMediation() { return _mediation == "amm"; }
    // TODO(wire): ad::AdConfig::initAdConfig, which chooses the three.
};

}  // namespace ad
