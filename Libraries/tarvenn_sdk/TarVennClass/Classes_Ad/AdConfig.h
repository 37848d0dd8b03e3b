#pragma once

#include <string>

namespace ad {

/// The ad configuration's class-wide choices that the rest of the SDK reads. Until the ad configuration starts they
/// keep these values: the house mediation, "ad.json", dynamic pricing off, no pricing strategy named and no special
/// bind.
class AdConfig {
public:
    /// The name of the ad mediation in use.
    static std::string _mediation;
    /// The ad configuration file in use.
    static std::string _adFileName;
    /// Whether the dynamic ad configuration, the files under "dynamic_ad", is in use.
    static bool _isDynamic;
    /// 1 the data-collection algorithm, 2 the release-candidate one.
    static int _dyPricingAlgorithm;
    /// How the release-candidate algorithm searches its ladder: 2 or 3 once configured.
    static int _dyPricingAlgoRunType;
    /// The name of the pricing strategy in use: "static", "static_forever", or one that begins "dynamic_".
    static std::string _nowAdStrategyStr;
    /// Whether AdMob units preload with the special bind.
    static bool _useSpecialBind;
    /// Meta's app id from the configuration's platform list.
    static std::string _facebookAppId;

    /// Whether the mediation in use is AdMob mediation ("amm").
    static bool isAdmobMediation() { return _mediation == "amm"; }
    static const std::string& getAdConfigFileName() { return _adFileName; }
    /// A file made for another package raises the blocking assertion that ends the app.
    static void checkAdConfigPackageName(const std::string& package, const std::string& file);
    // TODO(wire): ad::AdConfig::initAdConfig, which chooses the mediation, the file and the strategy.
};

}  // namespace ad
