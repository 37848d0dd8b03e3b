#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"

class AdMobResponseEvent;

namespace adsource {

/// Finds out where the install came from: asks every channel once, stores each answer, keeps the best as the current
/// source and tells analytics when one arrives. Main thread only, except `platformCallback_adJustCallBack`.
class AdSourceUtils : public engine::Ref {
public:
    /// Created on first use with the stored best record as the current source.
    static AdSourceUtils* getInstance();

    /// Asks every channel that has not answered for good. Nothing is asked for installs older than the start version.
    void requestAllSource();
    /// The ad platform's first_open report, when app.txt enables it.
    void callGoogleS2SAPI();
    /// Its answer: an attributed install is a source; an error lets a later trigger ask again.
    void googleS2SAPICallback(const AdMobResponseEvent* event);

    void receiveAdSource(const std::string& sourceName, AdSource* record);

    // The channels' answers.
    void platformCallback_onGoogleReferrerApiGot(const std::string& referrer);
    void platformCallback_onGoogleReferrerBroadcastGot(const std::string& referrer);
    void platformCallback_onFacebookApiGot(const std::string& text);
    void platformCallback_onFacebookContentProvider(const std::string& campaignId, const std::string& subChannelFrom);
    /// Any thread: copies its arguments and does the rest on the main thread.
    void platformCallback_adJustCallBack(const std::string& channel, const std::string& subChannelFrom,
                                         const std::string& subChannelCreative, float price);
    /// The rest: the attribution SDK's answer as a source. Main thread.
    void receiveAdjustSource(const std::string& channel, const std::string& subChannelFrom,
                             const std::string& subChannelCreative, float price);

    // The maker's attribution gateway: each sends its request or does nothing.
    void callS2SApi();
    void ignoreS2SUser();
    void sendLogs();

    std::string getCurrentChannel() const { return _currentSource->channel; }
    std::string getCurrentSubChannelFrom() const { return _currentSource->subChannelFrom; }
    std::string getCurrentSubChannelCreative() const { return _currentSource->subChannelCreative; }
    std::string getCurrentCountry() const { return _currentSource->country; }
    std::string getCountryCode() const { return _currentSource->country; }
    float getCurrentPrice() const { return _currentSource->price; }
    ChannelPlatform getChannelPlatform() const { return _currentSource->getChannelPlatform(); }

    static bool _isNeedUpdateSource(const AdSource& record, const AdSource& current);

private:
    AdSourceUtils();

    /// Whether this install is new enough for attribution.
    static bool _isGateOpen();
    bool _updateMaxPrioritySource(AdSource* record);
    /// A new record of the type with the referrer's channel, filled from it when it points to the social network.
    static AdSource* _referrerRecord(int from, const std::string& channel, const std::string& referrer);

    void _onS2SAnswer(const std::string& reply, const std::string& userId);
    void _onIgnoreAnswer(const std::string& reply);
    void _onLogsAnswer(const std::string& reply);

    bool logSendPending = false;
    /// Never null: an empty record when no source is known.
    engine::RefPtr<AdSource> _currentSource;
    int googleS2SAttempts = 0;
};

}  // namespace adsource
