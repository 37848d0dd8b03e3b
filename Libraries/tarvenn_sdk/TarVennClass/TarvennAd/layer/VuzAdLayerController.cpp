#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzAdLayerController.h"

#include <algorithm>

#include "engine/core/AudioPlayer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterTarvenn.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennIconAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennTableViewAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzInterstitialAdLayer.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"

using base::Json;

namespace {

/// The places of the resource description.
enum Resource { kFolder = 0, kSheets = 1, kImages = 2, kSounds = 3, kRefreshedImages = 4 };

constexpr const char* kShowFailed = "Tarvenn ad could not be shown";

template <typename Function>
void forEachName(const Json& data, Resource resource, Function function) {
    if (!data[resource].isArray()) return;
    for (const Json& name : data[resource].asArray()) function(name.asString());
}

void showBanner() {
    if (auto* banner = ad::AdUtils::shared()->getBannerAdUtils()) banner->_setShow();
}

}  // namespace

VuzAdLayerController* VuzAdLayerController::getInstance() {
    static auto* instance = new VuzAdLayerController;
    return instance;
}

void VuzAdLayerController::openInterstitialAdLayer(TarvennAdType kind, TarvennAd* ad, int index,
                                                   ad::AdAdapterTarvenn* adapter) {
    _ad = ad;
    _adapter = adapter;
    _kind = kind;
    changeInterstitialAdIndexLayer(index);
}

void VuzAdLayerController::openCallbackAdLayer(const std::string& position) {
    _position = position;
    auto* ad = TarvennAdController::getInstance()->getTarvennInterstitialAd(position);
    if (!ad || ad->getValidAdResData().isNull()) return;
    openInterstitialAdLayer(kTarvennAdInterstitial, ad, ad->getCurShowAdIndex(), nullptr);
}

void VuzAdLayerController::openIconAdLayer() {
    _position = "mapIcon";
    auto* icons = TarvennIconAdController::getInstance();
    openInterstitialAdLayer(kTarvennAdMapIcon, icons->getTarvennAd(), icons->getCurShowAdIndex(), nullptr);
}

void VuzAdLayerController::openTableViewAdLayer(int entry) {
    _position = "gameOverTableView";
    TarvennAd* ad = TarvennTableViewAdController::getInstance()->getTarvenn();
    if (!ad) return;
    const auto icons = ad->getIconScenePathArray();
    if (entry < 0 || entry >= std::ssize(icons)) return;
    openInterstitialAdLayer(kTarvennAdTableView, ad, icons[entry].adIndex, nullptr);
}

void VuzAdLayerController::changeInterstitialAdIndexLayer(int index) {
    _index = index;
    if (!_resData.isNull()) removeAdRes();
    _resData = _ad ? _ad->getAdResData(index) : Json();
    if (_resData.isNull()) {
        _endFailedOpen();
        return;
    }
    engine::Scheduler::getInstance()->scheduleOnce(
        this, kOpenKey, [](float) { getInstance()->open(); }, kOpenDelay);
}

void VuzAdLayerController::open() {
    cacheAdRes();
    if (!VuzInterstitialAdLayer::Show()) {
        _endFailedOpen();
        return;
    }
    if (!_ad) return;
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onInternalAdInterstitialShow(
        _ad->getAdPlacementId(), _ad->getAdPlacementIdByMapIndex(_index), _index);
}

void VuzAdLayerController::_endFailedOpen() {
    // An ad that is still on screen goes on, and ends with its own close.
    if (VuzInterstitialAdLayer::getInstance()) return;
    if (_showing) {
        // The ad that was replaced had been reported as shown: it ends as closed.
        closeInterstitial();
        return;
    }
    if (!_resData.isNull()) removeAdRes();
    showBanner();
    if (_adapter) {
        ad::AdConditionGameResume::shared()->setOnPauseState(false);
        if (auto* listener = _adapter->intersitialShowListener) listener->onIntersitialAdShowFailed(kShowFailed);
    }
}

void VuzAdLayerController::cacheAdRes() {
    const Json& data = _resData;
    if (data[kFolder].isString()) engine::FileUtils::getInstance()->addSearchPath(data[kFolder].asString(), true);
    forEachName(data, kSheets, [](const std::string& name) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name);
    });
    forEachName(data, kImages, [](const std::string& name) { engine::TextureCache::getInstance()->addImage(name); });
    forEachName(data, kSounds, [](const std::string& name) { engine::AudioPlayer::getInstance()->preload(name); });
    forEachName(data, kRefreshedImages,
                [](const std::string& name) { engine::TextureCache::getInstance()->reloadTexture(name); });
}

void VuzAdLayerController::removeAdRes() {
    const Json data = std::exchange(_resData, nullptr);
    forEachName(data, kSheets, [](const std::string& name) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name);
    });
    auto* textures = engine::TextureCache::getInstance();
    forEachName(data, kImages, [&](const std::string& name) { textures->removeTextureForKey(name); });
    forEachName(data, kSounds, [](const std::string& name) { engine::AudioPlayer::getInstance()->uncache(name); });
    forEachName(data, kRefreshedImages, [&](const std::string& name) { textures->removeTextureForKey(name); });
    if (data[kFolder].isString()) {
        const std::string& folder = data[kFolder].asString();
        auto* files = engine::FileUtils::getInstance();
        auto paths = files->getSearchPaths();
        std::erase_if(paths, [&](const std::string& path) { return path.find(folder) != std::string::npos; });
        files->setSearchPaths(paths);
    }
}

void VuzAdLayerController::showInterstitial() {
    // The layer may also be built by the game without opening an ad first.
    if (!_ad) return;
    _ad->showAd(_index);
    _showing = true;
    if (_adapter) {
        _adapter->sdkCallbackOnAdShow();
    } else {
        ad::AdConditionGameResume::shared()->setOnPauseState(true);
        if (auto* delegate = TarvennSdk::getInstance()->getTarvennDelegate()) delegate->tarvennInterstitialAdOpen();
    }
    if (auto* banner = ad::AdUtils::shared()->getBannerAdUtils()) banner->_setHide();
}

void VuzAdLayerController::clickInterstitial() {
    if (!_ad) return;
    _ad->clickAd(_index);
    if (_adapter) _adapter->sdkCallbackOnAdClicked();
}

void VuzAdLayerController::closeInterstitial() {
    if (!_ad) return;
    _showing = false;
    _ad->closeAd();
    if (_adapter) {
        _adapter->sdkCallbackOnAdClosed();
    } else {
        ad::AdConditionGameResume::shared()->setOnPauseState(false);
        if (auto* delegate = TarvennSdk::getInstance()->getTarvennDelegate()) delegate->tarvennInterstitialAdClose();
    }
    removeAdRes();
    showBanner();
}
