/*
 * Chooses the mediation, ad file and pricing strategy the ads run with, and settles the consent
 * question. The mediation comes from a complete remote entry or else from the app configuration;
 * algorithm and run type come from the settings store. A finished remote fetch reports what
 * differs and writes new strategy values to that store, so the strategy in use changes only at the
 * next load. For consent, a country answer runs against two timers, and updateGDPRConsentCallBack
 * closes the matter.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennDelegate.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

std::string AdConfig::_mediation = "inhouse";
std::string AdConfig::_adFileName = "ad.json";
bool AdConfig::_isDynamic = false;
bool AdConfig::_isStaticForever = false;
int AdConfig::_dyPricingAlgorithm = 2;
int AdConfig::_dyPricingAlgoRunType = 2;
std::string AdConfig::_nowAdStrategyStr;
bool AdConfig::_isDownloading = false;
bool AdConfig::_useSpecialBind = false;
std::string AdConfig::_facebookAppId;
std::string AdConfig::_rulesetID;
// Until initGDPR reads the configured level, -1 holds back no level from 0 up.
int AdConfig::_minBannerLevel = -1;
bool AdConfig::_privacyBannerChecked = false;
bool AdConfig::_countryAnswered = false;
bool AdConfig::_gdprDialogFinished = false;

namespace {

constexpr const char* kSpecialBindKey = "Vuz_Ad_Admob_Bid_Special_Bind";
constexpr const char* kStaticForeverKey = "Vuz_Ad_Static_forever";
constexpr const char* kUpdatedEvent = "Remote_Updated";
constexpr const char* kCountryTimer = "getCountryTimeoutCheck";
constexpr const char* kConsentTimer = "autoCheckPrivacyBanner";

// The array must stay full: with fewer codes than its size, the rest would be empty views, and
// isEUCountry would accept an empty country.
constexpr std::array<std::string_view, 28> kConsentRegion = {
    "GB", "FR", "DE", "IT", "NL", "BE", "LU", "DK", "IE", "GR", "PT", "ES", "AT", "SE",
    "FI", "MT", "CY", "PL", "HU", "CZ", "SK", "SI", "EE", "LV", "LT", "RO", "BG", "HR",
};

/// Install channels by their platform number, as the configuration's "file_path_" keys name them.
constexpr std::array<std::string_view, 14> kChannelNames = {
    "facebook", "google",   "push",      "unity",        "ironsource", "chartboost", "vungle",
    "tapjoy",   "applovin", "mintegral", "apple_search", "tiktok",     "other",      "unknown",
};

/// The consent timers belong to the class, which has no instance to own them.
const int kTimerOwner = 0;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

// Empty parameters mean that nothing changed, and no event goes out. Both callers add just the
// pairs that differ and rely on this.
void sendUpdated(base::Json::Object parameters) {
    if (parameters.empty()) return;
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent(kUpdatedEvent, std::move(parameters));
}

// Without a delegate the answer is false.
bool autoShowATT() {
    TarvennDelegate* delegate = TarvennSdk::getInstance()->getTarvennDelegate();
    return delegate != nullptr && delegate->shouldAutoShowATT();
}

/// Whether every file of the release-candidate model is present.
bool isAlgoRCAvailable() {
    return StrategyConfigUtils::getInstance()->isAlgoRCAvailable();
}

/// The int that a remote value gives: a number, or a text that is a whole number ("3"), since a remote console may
/// send a number as text. Any other value gives none and leaves what is stored: read as 0, a run type would count as
/// never drawn and the next strategy load would draw the user's group again.
std::optional<int> remoteInt(const base::Json& value) {
    // "3" gives 3. "3a" stops before the end of the text, an empty text has no digits and a number
    // too large for int reports an error, so these three give none.
    if (value.isNumber()) return value.asInt();
    const std::string_view text = base::trim(value.asString());
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

// ---- start-up and the strategy

void AdConfig::initAdConfig() {
    // With a ratio of 30, a draw of 30 turns the special bind on and 31 leaves it as it was; a
    // ratio of 0 is below the smallest draw.
    const int drawn = TarvennTool::getABTestRandomInt(kSpecialBindKey, 1, 100);
    if (TarvennAppConfig::getInstance()->getBindSpecialWaterfallRatio() >= drawn) _useSpecialBind = true;
    // The mediation choice comes before the strategy load, because _setAlgrithmString reads the
    // _isDynamic set here.
    if (!_isStaticForever) _loadMediationType();
    _loadAdStrategy();
    // Registered after both loads, so that _fetchFinished compares the remote values with the ones
    // chosen for this run.
    vuzgoogle::VuzGoogleRemoteConfig::getInstance()->registeFetchCallBack([] { _fetchFinished(); });
}

void AdConfig::_loadMediationType() {
    // The class's own fields are passed as outputs. A failed remote read leaves them untouched, so
    // the app configuration still finds the current values to fall back on.
    if (!_loadMediationTypeFromRemoteConfig(_mediation, _isDynamic, _adFileName)) {
        _loadMediationTypeFromAppConfig(_mediation, _isDynamic, _adFileName);
    }
}

void AdConfig::reloadAdConfig() {
    if (!_isStaticForever) _loadMediationType();
    _loadAdStrategy();
}

bool AdConfig::_loadMediationTypeFromRemoteConfig(std::string& mediation, bool& isDynamic, std::string& fileName) {
    base::Json document;
    // An empty text from getJson is taken as success, any other as a failure.
    if (!vuzgoogle::VuzGoogleRemoteConfig::getInstance()->getJson("MediationType", document).empty()) return false;
    if (!document.isObject()) return false;
    const std::string group = std::to_string(TarvennSdk::getInstance()->getABValue());
    if (!document.has(group)) return false;
    const base::Json& entry = document[group];
    // All three keys must be present before the first output is written. A partial entry thus
    // counts as no entry, and a new file name is never paired with an old dynamic flag.
    if (!entry.isObject() || !entry.has("mediation") || !entry.has("file_path") || !entry.has("use_dy_pricing")) {
        return false;
    }
    mediation = entry["mediation"].asString();
    fileName = entry["file_path"].asString();
    isDynamic = entry["use_dy_pricing"].asBool();
    return true;
}

void AdConfig::_loadMediationTypeFromAppConfig(std::string& mediation, bool& isDynamic, std::string& fileName) {
    const auto* config = TarvennAppConfig::getInstance();
    const int group = TarvennSdk::getInstance()->getABValue();
    std::string section = "ad_init";
    // A group gets its own section only while the test is open and lists that group: group 7 then
    // reads "ab_test_7", otherwise "ad_init".
    if (config->getConfigBoolValue("ab_test", "open", false) && config->getAdTestGroup().contains(group)) {
        section = "ab_test_" + std::to_string(group);
    }
    _loadMediationTypeFromAppConfigInSection(section, mediation, isDynamic, fileName);
}

void AdConfig::_loadMediationTypeFromAppConfigInSection(const std::string& section, std::string& mediation,
                                                        bool& isDynamic, std::string& fileName) {
    const auto* config = TarvennAppConfig::getInstance();
    // The current flag is passed as the default for a section that lacks the key.
    isDynamic = config->getConfigBoolValue(section, "use_dy_pricing", isDynamic);

    // The memory size picks the base file: 1200 reads "file_path_no_ads", 1800
    // "file_path_low_memory". A size above 2000 or below 1, which tells nothing usable, reads the
    // plain "file_path".
    const int memory = TarvennPlatform::getTotalMemory();
    const char* memoryKey = "file_path";
    if (memory >= 1 && memory <= 1500) {
        memoryKey = "file_path_no_ads";
    } else if (memory >= 1501 && memory <= 2000) {
        memoryKey = "file_path_low_memory";
    }
    std::string chosen = config->getConfigStringValue(section, memoryKey);
    // A section without the special memory file falls back to its plain one, and then to the file
    // name in use.
    if (chosen.empty()) chosen = config->getConfigStringValue(section, "file_path", _adFileName);

    std::string channelKey = "file_path";
    // Nothing stored reads as a source without a channel: the user has no install source then.
    const adsource::AdSource* source = adsource::AdSourceData::getInstance()->getMaxPrioritySource();
    if (source != nullptr && !source->channel.empty()) {
        // A negative platform number becomes a huge size_t here, so the one bound check below
        // rejects it along with numbers past the table.
        const auto number = static_cast<size_t>(source->getChannelPlatform());
        if (number < kChannelNames.size()) channelKey = "file_path_" + std::string(kChannelNames[number]);
    }
    // The channel's file wins over the memory choice, which is handed in as the default. Platform
    // 1 looks up "file_path_google"; with no usable channel the key stays "file_path", so the
    // section's plain entry is asked first.
    fileName = config->getConfigStringValue(section, channelKey, chosen);
    // The app configuration names no mediation of its own: the file's name stands for it.
    mediation = fileName;
}

void AdConfig::_loadAdStrategy() {
    // Static-forever mode has already fixed the strategy name, and a load would overwrite it.
    if (_isStaticForever) return;
    const int algorithm = _readAdPreloadAlgorithm();
    _dyPricingAlgorithm = algorithm;
    _dyPricingAlgoRunType = _readAdPreloadAlgorithmRuntype();
    // Must come last, since the name is built from the two values read above.
    _setAlgrithmString();
}

int AdConfig::_readAdPreloadAlgorithm() {
    int algorithm = settings().getIntegerForKey(kAlgoTypeKey, 2);
    // The release-candidate algorithm cannot run without its model files, so 2 drops to 1. The
    // lowered value is stored as well and stays until 2 is stored again, as a finished download
    // does.
    if (algorithm == 2 && !isAlgoRCAvailable()) algorithm = 1;
    settings().setIntegerForKey(kAlgoTypeKey, algorithm);
    return algorithm;
}

int AdConfig::_readAdPreloadAlgorithmRuntype() {
    int runType = settings().getIntegerForKey(kAlgoRunTypeKey, 0);
    // 0 stands for "never drawn". The drawn run type is stored at once, so later loads keep the
    // user in the same group.
    if (runType == 0) {
        runType = TarvennTool::randomInt(2, 3);
        settings().setIntegerForKey(kAlgoRunTypeKey, runType);
    }
    return runType;
}

void AdConfig::_setAlgrithmString() {
    if (!_isDynamic) {
        _nowAdStrategyStr = "static";
        return;
    }
    // Algorithm 2 with run type 3 gives "dynamic_rc_3"; algorithm 1 with run type 2 gives
    // "dynamic_dc_2".
    _nowAdStrategyStr =
        std::string("dynamic_") + (_dyPricingAlgorithm == 2 ? "rc_" : "dc_") + std::to_string(_dyPricingAlgoRunType);
}

void AdConfig::_checkIsStaticForever() {
    // One value of the range 1 to 20 selects the mode. Any other draw clears the flag and leaves
    // the file, the dynamic flag and the strategy name alone.
    if (TarvennTool::getABTestRandomInt(kStaticForeverKey, 1, 20) != 1) {
        _isStaticForever = false;
        return;
    }
    // This flag protects the values set below: initAdConfig, reloadAdConfig, _loadAdStrategy and
    // _fetchFinished all test it before they change or report anything covered by it. The
    // mediation name is not touched.
    _isStaticForever = true;
    _isDynamic = false;
    _adFileName = "ad.json";
    _nowAdStrategyStr = "static_forever";
}

void AdConfig::_fetchFinished() {
    if (_isStaticForever) return;
    _sendMediationTypeUpdatedEvent();
    // May start a download and set _isDownloading, so the test below has to follow it.
    _updateAdLoadStrategy();
    if (_isDownloading) return;  // the download's end completes the update
    _sendUpdateEndEvent();
    AdUtils::shared()->remoteConfigUpdateCompleted();
}

void AdConfig::_sendMediationTypeUpdatedEvent() {
    std::string mediation;
    std::string fileName;
    bool isDynamic = false;
    // Reads into locals, so the running choice stays as it is and is only compared. When the read
    // fails the names stay empty, and the tests below add nothing.
    _loadMediationTypeFromRemoteConfig(mediation, isDynamic, fileName);
    base::Json::Object parameters;
    if (!mediation.empty() && mediation != _mediation) {
        parameters["b_mediation"] = _mediation;
        parameters["a_mediation"] = mediation;
    }
    if (!fileName.empty() && fileName != _adFileName) {
        parameters["b_filePath"] = _adFileName;
        parameters["a_filePath"] = fileName;
        parameters["b_isDynamic"] = _isDynamic;
        parameters["a_isDynamic"] = isDynamic;
    }
    sendUpdated(std::move(parameters));
}

void AdConfig::_updateAdLoadStrategy() {
    base::Json document;
    if (!vuzgoogle::VuzGoogleRemoteConfig::getInstance()->getJson("DyPricingConfig", document).empty()) return;
    if (!document.isObject()) return;
    // Entries are keyed by the user group here, whereas "MediationType" is keyed by the A/B value.
    const std::string group = std::to_string(TarvennSdk::getInstance()->getUserGroup());
    if (!document.has(group) || !document[group].isObject()) return;
    // The whole document goes along because "RCFiles" sits beside the group entries and serves all
    // groups.
    _setDyPricingAlgo(document, document[group]);
    _setDyPricingAlgoRuntype(document[group]);
}

void AdConfig::_setDyPricingAlgo(const base::Json& config, const base::Json& entry) {
    // An entry that names no strategy leaves the stored algorithm alone. "dc" selects 1; any other
    // value, even one that is no text, asks for the release candidate and depends on the package.
    if (!entry.has("strategy")) return;
    const base::Json& strategy = entry["strategy"];
    int algorithm = 2;
    if (strategy.isString() && strategy.asString() == "dc") {
        algorithm = 1;
    } else {
        algorithm = _prepareDownload(config, algorithm);
    }
    settings().setIntegerForKey(kAlgoTypeKey, algorithm);
}

void AdConfig::_setDyPricingAlgoRuntype(const base::Json& entry) {
    if (const auto runType = remoteInt(entry["runType"])) settings().setIntegerForKey(kAlgoRunTypeKey, *runType);
}

int AdConfig::_prepareDownload(const base::Json& config, int algorithm) {
    // With no package on offer, the model files already on the device decide.
    if (!config.has("RCFiles")) return isAlgoRCAvailable() ? algorithm : 1;
    const base::Json& files = config["RCFiles"];
    if (!files.isObject() || !files.has("url") || !files.has("md5") || !files.has("ver")) return 1;
    const std::string url = files["url"].isString() ? files["url"].asString() : std::string();
    const std::string md5 = files["md5"].isString() ? files["md5"].asString() : std::string();
    // A package without an address or a checksum cannot be fetched: the data-collection algorithm stays, and the
    // update completes once, from the fetch's end.
    if (url.empty() || md5.empty()) return 1;
    // A version that is no number is older than any model: nothing is fetched.
    const int version = remoteInt(files["ver"]).value_or(0);
    auto* strategy = StrategyConfigUtils::getInstance();
    // A fetch needs both a newer version and a checksum not yet present. With model version 4 in
    // use, a package of version 5 is fetched and one of version 4 is not.
    if (version > strategy->getModelCurVersion() && !strategy->isDownLoadConfigExisting(md5)) {
        // Set before the call, because the callback may run inside it and clears the flag; setting
        // it afterwards would leave a finished download marked as running.
        _isDownloading = true;
        strategy->startDownloadRCConfigFile(url, md5,
                                            [version](bool ok) { configDownloadCompletedCallback(version, ok); });
        // A download that ended inside the call has stored its own outcome.
        if (!_isDownloading) return settings().getIntegerForKey(kAlgoTypeKey, 1);
    }
    // Gives 2 even while the download still runs or if model files are absent. The callback stores
    // the final outcome, and _readAdPreloadAlgorithm checks the files again at the next load.
    return algorithm;
}

void AdConfig::configDownloadCompletedCallback(int version, bool ok) {
    // The flag, the algorithm and the model version are all stored before the event below, which
    // reads the last two to tell what changed.
    _isDownloading = false;
    settings().setIntegerForKey(kAlgoTypeKey, ok ? 2 : 1);
    if (ok) StrategyConfigUtils::getInstance()->setModelConfigVersion(version);
    _sendUpdateEndEvent();
    AdUtils::shared()->remoteConfigUpdateCompleted();
}

void AdConfig::_sendUpdateEndEvent() {
    base::Json::Object parameters;
    // The store holds the values for the next load, the fields those in use. With run type 2 in
    // use and 3 stored, the event carries b_runtype 2 and a_runtype 3.
    const int storedAlgorithm = settings().getIntegerForKey(kAlgoTypeKey, 0);
    if (storedAlgorithm != _dyPricingAlgorithm) {
        parameters["b_algo"] = _dyPricingAlgorithm;
        parameters["a_algo"] = storedAlgorithm;
    }
    const int storedRunType = settings().getIntegerForKey(kAlgoRunTypeKey, 0);
    if (storedRunType != _dyPricingAlgoRunType) {
        parameters["b_runtype"] = _dyPricingAlgoRunType;
        parameters["a_runtype"] = storedRunType;
    }
    const auto* strategy = StrategyConfigUtils::getInstance();
    // The configured version moves on when a download succeeds, so a difference marks a model that
    // is stored but not yet the current one.
    if (strategy->getModelCurVersion() != strategy->getModelConfigVersion()) {
        parameters["b_model_ver"] = strategy->getModelCurVersion();
        parameters["a_model_ver"] = strategy->getModelConfigVersion();
    }
    sendUpdated(std::move(parameters));
}

void AdConfig::checkAdConfigPackageName(const std::string& configPackage, const std::string& configName) {
    const std::string running = TarvennPlatform::getPackageName();
    if (configPackage == running) return;
    TRASSERT(false, fmt::format("包名不匹配({}) 期待：{} 得到：{}", configName, running, configPackage),
             AssertLevel::Blocking);
}

// ---- consent

bool AdConfig::isEUCountry(const std::string& country) {
    // The comparison is exact, so "DE" matches and "de" does not.
    for (std::string_view code : kConsentRegion) {
        if (code == country) return true;
    }
    return false;
}

std::string AdConfig::_userCountry() {
    return AdWorthUtils::getInstance()->getCountry();
}

bool AdConfig::shouldShowGDPR() {
    const std::string country = _userCountry();
    // An unknown country hides the button, while autoCheckPrivacyBanner treats it as still open
    // and asks for an answer.
    return !country.empty() && needsGDPRConsent(country);
}

void AdConfig::initGDPR() {
    const auto* config = TarvennAppConfig::getInstance();
    _rulesetID = config->getUsercentricsRulesetID();
    _minBannerLevel = static_cast<int>(config->getGDPRMinLevel());
    _privacyBannerChecked = false;
    _gdprDialogFinished = false;
    AdPlatformUtils::initGDPRCMP(_rulesetID);
}

void AdConfig::_settleWithoutForm() {
    AdPlatformUtils::autoShowPrivacyBanner(false, autoShowATT());
}

void AdConfig::autoCheckPrivacyBanner(int level) {
    // Ends the check once a country answer was acted on, a timer gave up or consent was settled.
    if (_countryAnswered || _privacyBannerChecked) return;
    const std::string country = _userCountry();
    // A known country that needs no consent settles at once, whatever the level. An empty one goes
    // on to the query below.
    if (!country.empty() && !needsGDPRConsent(country)) {
        _settleWithoutForm();
        return;
    }
    // With a minimum of 5, a check at level 3 stops here and one at level 5 goes on.
    if (_minBannerLevel > level) return;

    AdWorthUtils::getInstance()->getCountry([](const std::string& answer) {
        // A time-out that gave up already has settled consent; a late answer then does nothing.
        if (_privacyBannerChecked) return;
        // Marked before the banner call, so the country timer finds an answer and does not settle
        // a second time.
        _countryAnswered = true;
        AdPlatformUtils::autoShowPrivacyBanner(needsGDPRConsent(answer), autoShowATT());
    });

    // Each timer counts from the first check that armed it.
    auto* scheduler = engine::Scheduler::getInstance();
    // The address of kTimerOwner serves as the owner key, so this check and the scheduling must
    // use the same object and name.
    if (!scheduler->isScheduled(&kTimerOwner, kCountryTimer)) {
        scheduler->scheduleOnce(
            &kTimerOwner, kCountryTimer,
            [](float) {
                if (_countryAnswered) return;
                _countryAnswered = true;
                _settleWithoutForm();
            },
            kCountryTimeout);
    }
    if (!scheduler->isScheduled(&kTimerOwner, kConsentTimer)) {
        scheduler->scheduleOnce(
            &kTimerOwner, kConsentTimer,
            [](float) {
                // Tests consent, not the country: it also covers a form that was offered but
                // brought no result within the time.
                if (_privacyBannerChecked) return;
                _countryAnswered = true;
                _settleWithoutForm();
            },
            kConsentTimeout);
    }
}

void AdConfig::updateGDPRConsentCallBack() {
    // Set first, so that a pending consent timer or a late country answer finds consent settled
    // and does nothing.
    _privacyBannerChecked = true;
    AdUtils::shared()->passGDPRCheck();
    adsource::AdSourceUtils::getInstance()->callGoogleS2SAPI();
}

void AdConfig::manualShowGDPRBanner() {
    AdPlatformUtils::manualShowGDPRBanner();
}

void AdConfig::setDebugMode(bool on) {
    AdPlatformUtils::setDebugMode(on);
}

void AdConfig::canShowATT(const std::function<void(bool)>&) {
    TRASSERT(false, "canShowATT should only be called on iOS platform");
}

}  // namespace ad
