#include <map>
#include <mutex>

#include "engine/core/Scheduler.h"
#include "host/Methods.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"

namespace host {
namespace {

using ad::kAdJava;
namespace helper = ad::AdJniHelper;

/// A video "plays" this long before it rewards and closes.
constexpr float kPlaceholderSeconds = 3;

bool isVideoType(int adType) {
    return adType >= 300 && adType < 400;
}

/// The units the native side introduced, with their ad types.
class Units {
public:
    void add(const std::string& id, int adType) {
        const std::lock_guard lock(_mutex);
        _types[id] = adType;
    }
    bool isVideo(const std::string& id) const {
        const std::lock_guard lock(_mutex);
        const auto found = _types.find(id);
        return found != _types.end() && isVideoType(found->second);
    }

private:
    mutable std::mutex _mutex;
    std::map<std::string, int> _types;
};

void preload(const Units& units, const std::string& id) {
    if (!units.isVideo(id)) return;  // no fill: the unit's own time-out ends the request
    answerLater([id] { helper::nativeOnAdLoaded(id); });
}

}  // namespace

/// A desktop has no ad network. Rewarded videos fill with a placeholder that shows for three seconds and rewards;
/// banners, interstitials and price queries get no answer, so their time-outs end them. Every bid-token request fails,
/// and the consent form counts as answered.
void defineAdMethods(JavaTable& table) {
    const auto units = std::make_shared<Units>();
    table.defineIgnored<int, std::string>(kAdJava, "initPlatformAdapters");
    table.defineIgnored<int, std::string, std::string>(kAdJava, "initPlatformAdapters");
    table.define(kAdJava, "init",
                 [units](const std::string& id, const std::string&, int adType) { units->add(id, adType); });
    table.define(kAdJava, "preload", [units](const std::string& id) { preload(*units, id); });
    table.define(kAdJava, "preload", [units](const std::string& id, const std::string&) { preload(*units, id); });
    table.define(kAdJava, "show", [units](const std::string& id) {
        if (!units->isVideo(id)) return;
        answerLater([id] {
            helper::nativeOnAdShow(id);
            engine::Scheduler::getInstance()->scheduleOnce(
                &kPlaceholderSeconds, "desktopVideo_" + id,
                [id](float) {
                    helper::nativeOnVideoAdRewardGot(id);
                    helper::nativeOnAdClosed(id);
                },
                kPlaceholderSeconds);
        });
    });
    table.define(kAdJava, "release", [](const std::string&) { return false; });
    for (const char* name : {"showBanner", "hideBanner", "destructCallback", "bidQueryPrice", "nativeAdShow",
                             "nativeAdClicked", "nativeAdClosed", "nativeAdChoiceClicked", "nativeInitGDPRCMP"}) {
        table.defineIgnored<std::string>(kAdJava, name);
    }
    table.defineIgnored<std::string, float>(kAdJava, "showWithAlpha");
    table.defineIgnored<std::string, float>(kAdJava, "bidNotifyWin");
    table.defineIgnored<std::string, float>(kAdJava, "bidNotifyLoss");
    table.define(kAdJava, "notifyAddRequestTiming",
                 [](const std::string& id, int) { answerLater([id] { helper::nativeOnGotQueryInfoFailed(id); }); });
    table.define(kAdJava, "getNativeAdContent", [](const std::string&) { return std::string(); });
    table.define(kAdJava, "getFacebookAdCacheDir", [] { return std::string(); });
    table.define(kAdJava, "nativeAutoShowGDPR", [] { answerLater([] { helper::nativeUpdateGDPRConsent(); }); });
    table.defineIgnored(kAdJava, "nativeManualShowGDPR");
    table.defineIgnored<bool>(kAdJava, "setMuteAd");
    table.defineIgnored<bool>(kAdJava, "setDebugMode");
}

}  // namespace host
