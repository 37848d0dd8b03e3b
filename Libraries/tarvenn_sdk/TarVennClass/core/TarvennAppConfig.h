#pragma once

#include <memory>
#include <set>
#include <string>

/// The SDK's settings that differ from app to app: the INI asset "app.txt", read once. Names match in either case, and
/// a missing or malformed value gives its default. Once it exists, any thread may read all but the two saved values.
class TarvennAppConfig {
public:
    static TarvennAppConfig* getInstance();

    std::string getConfigStringValue(const std::string& section, const std::string& key,
                                     const std::string& fallback = {}) const;
    bool getConfigBoolValue(const std::string& section, const std::string& key, bool fallback) const;
    long getConfigLongValue(const std::string& section, const std::string& key, long fallback) const;
    double getConfigDoubleValue(const std::string& section, const std::string& key, double fallback) const;
    bool isSectionOpenBool(const std::string& section, const std::string& key) const {
        return getConfigBoolValue(section, key, false);
    }

    /// An address of the "services" section. Empty means that the service is not used.
    std::string getServiceAddress(const std::string& key) const { return getConfigStringValue("services", key); }
    std::string getNtpServer() const { return getServiceAddress("ntp_server"); }
    std::string getWebSite() const { return getServiceAddress("web_site"); }
    std::string getHotUpdateHost() const { return getConfigStringValue("hot_update", "host"); }

    // Attribution.
    /// The app version from which install sources are asked for. The first answer is kept for good.
    int getAdSourceStartAppVersion();
    int getAdSourceStartUseEventAppVersion() { return getAdSourceStartAppVersion(); }
    bool isRequestGoogleS2S() const { return isSectionOpenBool("gs2s", "isRequestGoogleS2S"); }
    /// These two raise a blocking assertion when the value is empty.
    std::string getGoogleS2SDeviceToken() const;
    std::string getGoogleS2SLinkId() const;

    // Ads.
    bool isUseAdSdk() const { return getConfigBoolValue("ad", "isUseAdSdk", true); }
    std::string getADIDx8x16() const { return getConfigStringValue("adidx8x16", "adIDStr"); }
    float getBannerRefreshTime(const std::string& key) const {
        return _float("banner_refresh_time", key, kRefreshSeconds);
    }
    bool isRefreshFacebookAd() const { return isSectionOpenBool("FacebookBid", "isRefreshFacebook"); }
    float getFacebookRefreshTime() const { return _float("FacebookBid", "refreshTime", kRefreshSeconds); }
    std::string getFirebaseProjectId() const { return getConfigStringValue("s2s_bidding", "firebase_project_id"); }
    long getBindSpecialWaterfallRatio() const {
        return getConfigLongValue("s2s_bidding", "bind_special_waterfall_ratio", 100);
    }
    std::string getAdmobBidHost() const { return getConfigStringValue("s2s_bidding", "vuz_server_host"); }
    std::string getAdmobBidPath() const { return getConfigStringValue("s2s_bidding", "s2s_bidding_path"); }
    /// The pattern, shared with the bidding server, from which each bid request's check value is made.
    std::string getAdmobBidValidationPattern() const {
        return getConfigStringValue("s2s_bidding", "validation_pattern");
    }
    float getBannerMinPrice() const { return _float("min_price", "banner", 0); }
    float getInterstitialMinPrice() const { return _float("min_price", "interstitial", 0); }
    float getVideoMinPrice() const { return _float("min_price", "video", 0); }
    float getFacebookInterstitialMinPrice() const { return _float("min_price", "facebook_interstitial", 0); }
    float useMinPriceThreshold() const { return _float("min_price", "use_min_price_threshold", 0); }
    bool forceUseMinPrice() const { return isSectionOpenBool("min_price", "force_use_min_price"); }

    // The cloud log.
    bool isLoggingOpen(bool fallback) const { return getConfigBoolValue(kLogSection, "isOpen", fallback); }
    std::string getLoggingProjectId() const { return getConfigStringValue(kLogSection, "project_id"); }
    std::string getLoggingType() const { return getConfigStringValue(kLogSection, "type"); }
    bool isLoggingFilterOrNot(bool fallback) const { return getConfigBoolValue(kLogSection, "FilterOrNot", fallback); }
    std::string getLoggingTokenUrl() const { return getConfigStringValue(kLogSection, "token_url"); }
    /// The asset that holds the PEM private key with which token replies are decrypted.
    std::string getLoggingTokenKeyFile() const { return getConfigStringValue(kLogSection, "token_key_file"); }
    /// The three texts around the user id and the time in a token request's proof.
    std::string getLoggingDigestPrefix() const { return getConfigStringValue(kLogSection, "token_digest_prefix"); }
    std::string getLoggingDigestSeparator() const {
        return getConfigStringValue(kLogSection, "token_digest_separator");
    }
    std::string getLoggingDigestSuffix() const { return getConfigStringValue(kLogSection, "token_digest_suffix"); }
    /// Scheme and host of the cloud logging service.
    std::string getLoggingHost() const { return getServiceAddress("cloud_logging"); }

    // Switches and tests.
    bool isEventOpen(const std::string& key, bool fallback) const {
        return getConfigBoolValue("event_config", key, fallback);
    }
    bool isTestOpen(const std::string& key, bool fallback) const {
        return getConfigBoolValue("is_test_open", key, fallback);
    }
    long getTestInt(const std::string& key) const { return getConfigLongValue("is_test_open", key, 0); }
    std::string getTestString(const std::string& key) const { return getConfigStringValue("is_test_open", key); }
    std::set<int> getAdTestGroup() const;
    std::string getAppType() const { return getConfigStringValue("app", "type", "iaa"); }

    // Consent and outside SDKs.
    std::string getUsercentricsRulesetID() const {
        return getConfigStringValue("GDPR", "ruleset_id", "bubble-default");
    }
    long getGDPRMinLevel() const { return getConfigLongValue("GDPR", "min_banner_show_level", 1); }
    bool isInitSDK(const std::string& key) const { return isSectionOpenBool("init_sdk", key); }
    std::string getTiktokAppId() const { return getConfigStringValue("init_sdk", "tiktok_app_id"); }
    std::string getTiktokTTAppId() const { return getConfigStringValue("init_sdk", "tiktok_tt_app_id"); }

private:
    struct Document;

    static constexpr const char* kLogSection = "VuzGoolgLog";
    static constexpr float kRefreshSeconds = 50;
    static constexpr int kUnknownVersion = -1;

    TarvennAppConfig();
    ~TarvennAppConfig();

    void init();
    float _float(const std::string& section, const std::string& key, float fallback) const;
    std::string _requiredS2SValue(const char* key, const char* complaint) const;

    std::unique_ptr<Document> _document;
    int _adSourceStartVersion = kUnknownVersion;
};
