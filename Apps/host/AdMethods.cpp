#include <map>
#include <mutex>

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "engine/core/Scheduler.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/text/Label.h"
#include "host/Methods.h"
#include "host/PackText.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"

namespace host {
namespace {

using ad::kAdJava;
namespace helper = ad::AdJniHelper;

/// A video "plays" this long before it rewards and closes.
constexpr float kPlaceholderSeconds = 3;
/// The stand-in's texts in the string table, which speaks the player's language.
constexpr int kTitleText = 916001;
constexpr int kWaitText = 916002;  // "... after %d s"
constexpr int kCancelText = 916003;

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

/// The screen of a rewarded video: a plainly labelled placeholder that rewards after three seconds, unless the
/// player cancels it, which closes it without reward. Every show ends in closed, as a real network's does.
class PlaceholderVideo {
public:
    static void show(const std::string& id) {
        auto* screen = new PlaceholderVideo(id);
        screen->_open();
    }

private:
    explicit PlaceholderVideo(std::string id) : _id(std::move(id)) {}

    static constexpr const char* kTimer = "desktopVideo";

    void _open() {
        helper::nativeOnAdShow(_id);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene) _build(*scene);
        engine::Scheduler::getInstance()->scheduleOnce(
            this, kTimer, [this](float) { _onWatched(); }, kPlaceholderSeconds);
    }

    void _build(engine::Scene& scene) {
        const engine::Size size = engine::Director::getInstance()->getWinSize();
        engine::LayerColor* layer = engine::LayerColor::create({10, 10, 20, 235}, size.width, size.height);
        const auto addLine = [&](const std::string& text, float size, float y) {
            engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size);
            label->setPosition({layer->getContentSize().width / 2, y});
            layer->addChild(label);
            return label;
        };
        addLine(packText(kTitleText, "VIDEO AD PLACEHOLDER"), 44, size.height * 0.62f);
        addLine(CoreFunc::replaceCompress(packText(kWaitText, "Desktop stand-in: the reward comes after %d s"), "%d",
                                          fmt::format("{:g}", kPlaceholderSeconds)),
                24, size.height * 0.55f);
        addLine(_id, 20, size.height * 0.50f);
        engine::Label* cancel = addLine(packText(kCancelText, "[ Cancel: no reward ]"), 36, size.height * 0.30f);
        _cancel = cancel;

        auto* listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            _cancelPressed = _isOnCancel(*touch);
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { _onRelease(_isOnCancel(*touch)); };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { _onRelease(false); };
        layer->addInputListener(listener);
        scene.addChild(layer, std::numeric_limits<int>::max());
        _layer = layer;
    }

    bool _isOnCancel(const engine::Touch& touch) const {
        engine::Node* button = _cancel.get();
        if (!button || !button->getParent()) return false;
        return button->getBoundingBox().contains(button->getParent()->convertToNodeSpace(touch.getLocation()));
    }

    /// A finger that came down on Cancel holds the reward back: the player meant to cancel, and a lift that comes
    /// after the end of the video must not find it paid.
    void _onWatched() {
        if (_cancelPressed) {
            _watched = true;
        } else {
            _end(true);
        }
    }

    void _onRelease(bool onCancel) {
        const bool pressed = std::exchange(_cancelPressed, false);
        if (pressed && onCancel) {
            _end(false);
        } else if (_watched) {
            _end(true);
        }
    }

    /// Rewarded, or cancelled; then closed, once.
    void _end(bool rewarded) {
        engine::Scheduler::getInstance()->unschedule(this, kTimer);
        if (engine::Node* layer = _layer.get()) layer->removeFromParent();
        _layer = nullptr;
        _cancel = nullptr;
        const std::string id = _id;
        // The listener that called this belongs to the layer just removed: leave this object alive until the next
        // step rather than from inside its own handler.
        engine::Scheduler::getInstance()->post([this] { delete this; });
        if (rewarded) helper::nativeOnVideoAdRewardGot(id);
        helper::nativeOnAdClosed(id);
    }

    std::string _id;
    bool _cancelPressed = false;
    bool _watched = false;
    engine::WeakRef<engine::Node> _layer;
    engine::WeakRef<engine::Node> _cancel;
};

void preload(const Units& units, const std::string& id) {
    if (!units.isVideo(id)) return;  // no fill: the unit's own time-out ends the request
    answerLater([id] { helper::nativeOnAdLoaded(id); });
}

}  // namespace

/// A desktop has no ad network. Rewarded videos fill with a labelled placeholder that rewards after three seconds
/// unless it is cancelled;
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
        answerLater([id] { PlaceholderVideo::show(id); });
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
