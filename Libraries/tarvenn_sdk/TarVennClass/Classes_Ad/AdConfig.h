#pragma once

#include <functional>
#include <string>

#include "base/Json.h"

namespace ad {

/// The ad system's process-wide choices: which mediation and ad configuration file it runs with, how it prices its
/// requests, the AdMob special-bind draw, the consent check that starts the ads, and the package check of ad files.
/// Static members only; main thread only. Until `initAdConfig` runs they keep these values: the house mediation,
/// "ad.json", dynamic pricing off, the release-candidate algorithm with run type 2, no strategy named, no special bind.
class AdConfig {
public:
    /// The name of the ad mediation in use.
    static std::string _mediation;
    /// The ad configuration file in use.
    static std::string _adFileName;
    /// Whether the dynamic ad configuration, the files under "dynamic_ad", is in use.
    static bool _isDynamic;
    /// Static-forever mode: the static "ad.json" for good, no remote updates.
    static bool _isStaticForever;
    /// 1 the data-collection algorithm, 2 the release-candidate one.
    static int _dyPricingAlgorithm;
    /// The release-candidate algorithm's run type, 2 or 3.
    static int _dyPricingAlgoRunType;
    /// The name of the pricing strategy in use: "static", "static_forever", or one that begins "dynamic_".
    static std::string _nowAdStrategyStr;
    /// A release-candidate model package is being downloaded.
    static bool _isDownloading;
    /// Whether AdMob units preload with the special bind.
    static bool _useSpecialBind;
    /// Meta's app id from the configuration's platform list.
    static std::string _facebookAppId;
    /// The consent ruleset id handed to the Java side.
    static std::string _rulesetID;
    /// The lowest level at whose end the consent form may be offered by itself.
    static int _minBannerLevel;
    /// Consent is settled for this launch.
    static bool _privacyBannerChecked;

    /// Settings-store keys of the strategy to use from the next strategy load on.
    static constexpr const char* kAlgoTypeKey = "VuzDypricingAlgoType";
    static constexpr const char* kAlgoRunTypeKey = "VuzDypricingAlgoRunType";
    /// Seconds after a check before consent settles without the form: with no country answer, and in any case.
    static constexpr float kCountryTimeout = 10;
    static constexpr float kConsentTimeout = 180;

    // Start-up and the strategy.
    /// Special-bind draw, mediation choice and strategy load; then waits for the remote fetch.
    static void initAdConfig();
    /// The mediation choice and the strategy load again, when the ad system starts.
    static void reloadAdConfig();
    static std::string getAdConfigFileName() { return _adFileName; }
    /// Whether the mediation in use is AdMob mediation ("amm").
    static bool isAdmobMediation() { return _mediation == "amm"; }
    /// A file made for another package raises the blocking assertion that ends the app.
    static void checkAdConfigPackageName(const std::string& configPackage, const std::string& configName);

    static void _fetchFinished();
    static void configDownloadCompletedCallback(int version, bool ok);
    static void _loadMediationType();
    static void _updateMediationType() { _sendMediationTypeUpdatedEvent(); }
    static int _readAdPreloadAlgorithm();
    static int _readAdPreloadAlgorithmRuntype();
    static void _checkIsStaticForever();

    static bool _loadMediationTypeFromRemoteConfig(std::string& mediation, bool& isDynamic, std::string& fileName);
    static void _loadMediationTypeFromAppConfig(std::string& mediation, bool& isDynamic, std::string& fileName);
    static void _loadMediationTypeFromAppConfigInSection(const std::string& section, std::string& mediation,
                                                         bool& isDynamic, std::string& fileName);
    static void _loadAdStrategy();
    static void _setAlgrithmString();
    static void _sendMediationTypeUpdatedEvent();
    static void _updateAdLoadStrategy();
    static void _setDyPricingAlgo(const base::Json& config, const base::Json& entry);
    static void _setDyPricingAlgoRuntype(const base::Json& entry);
    /// Returns the algorithm to store: 1 when the package cannot serve, else 2.
    static int _prepareDownload(const base::Json& config, int algorithm);
    static void _sendUpdateEndEvent();

    // Consent.
    static bool isEUCountry(const std::string& country);
    static bool needsGDPRConsent(const std::string& country) { return isEUCountry(country) || country == "BR"; }
    /// Whether the privacy-settings button is offered: the player's country needs consent.
    static bool shouldShowGDPR();
    /// Reads the consent settings and hands the ruleset to the Java side; consent is unsettled again.
    static void initGDPR();
    /// At start-up with the current level and at every level end with the level played.
    static void autoCheckPrivacyBanner(int level);
    /// Consent is settled: the ad system starts.
    static void updateGDPRConsentCallBack();
    /// The player opens the privacy settings.
    static void manualShowGDPRBanner();
    static void setDebugMode(bool on);
    /// Tracking authorisation belongs to another platform; the callback is never called.
    static void canShowATT(const std::function<void(bool)>& callback);
    static void setGDPRDialogFinished(bool finished) { _gdprDialogFinished = finished; }

    /// The automatic check acted on a country answer or gave up waiting for one.
    static bool isCountryAnswered() { return _countryAnswered; }

private:
    static void _settleWithoutForm();
    /// The player's country as value tracking knows it, looked for when still empty.
    static std::string _userCountry();

    static bool _countryAnswered;
    static bool _gdprDialogFinished;
};

}  // namespace ad
