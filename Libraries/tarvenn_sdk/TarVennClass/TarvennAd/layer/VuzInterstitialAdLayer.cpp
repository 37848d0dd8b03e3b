#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzInterstitialAdLayer.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "sandove/loaders/LayerLoaders.h"
#include "sandove/reader/OutletReport.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/HouseAdScene.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennTableViewLayer.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzAdLayerController.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

/// The outlets that the layer takes.
constexpr std::string_view kOutlets[] = {"btnClose", "btnDownload", "nodeTableView", "layerWrapper", "ndBg"};

/// The node that the read gave the outlet, as a T. One that is missing or of another kind stays empty, after the line
/// that every scene's outlets get, which names the file.
template <typename T>
T* take(const std::map<std::string, engine::Node*, std::less<>>& read, const std::string& file, std::string_view name) {
    const auto found = read.find(name);
    if (found == read.end()) {
        sandove::reportMissingOutlet(file, name);
        return nullptr;
    }
    auto* outlet = dynamic_cast<T*>(found->second);
    if (!outlet) sandove::reportWrongKind(file, name, *found->second, typeid(T));
    return outlet;
}

/// The larger or smaller of the ratios that make a size fill the window.
float coverScale(const engine::Size& size, bool cover) {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    if (size.width <= 0 || size.height <= 0) return 0;
    const float across = window.width / size.width;
    const float down = window.height / size.height;
    return cover ? std::max(across, down) : std::min(across, down);
}

}  // namespace

bool VuzInterstitialAdLayer::Show() {
    if (_current) _current->removeFromParent();
    _current = Layer();
    if (!_current) return false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        _current = nullptr;
        return false;
    }
    scene->addChild(_current, kZOrder);
    return true;
}

VuzInterstitialAdLayer* VuzInterstitialAdLayer::Layer() {
    engine::RefPtr<sandove::VUZAnimationManager> player;
    auto* layer =
        house_ad::readRoot<VuzInterstitialAdLayer, VuzInterstitialAdLayerLoader>(kClassName, kClassName, player);
    if (!layer) return nullptr;
    layer->_player = std::move(player);
    const std::string& file = layer->_player->getVUZFileName();
    layer->_takeOutlets(file);
    if (!layer->_btnClose) {
        // The layer takes every touch and the back key, so without its close button the player could never leave it.
        base::logError("house ad scene {} has no close button; it is not shown", file);
        return nullptr;
    }
    layer->setContent();
    return layer;
}

VuzInterstitialAdLayer::~VuzInterstitialAdLayer() {
    if (_player) _player->setDelegate(nullptr);
    if (_current == this) _current = nullptr;
    ad::AdUtils::shared()->setAdShowing(false);
}

void VuzInterstitialAdLayer::setContent() {
    VuzAdLayerController::getInstance()->showInterstitial();
}

void VuzInterstitialAdLayer::removeSelf() {
    const engine::RefPtr<VuzInterstitialAdLayer> keep(this);
    removeFromParent();
    if (_current == this) _current = nullptr;
    TarvennPlatform::setCanShowAdXall();
    if (auto* banner = ad::AdUtils::shared()->getBannerAdUtils()) banner->_setShow();
    VuzAdLayerController::getInstance()->closeInterstitial();
}

bool VuzInterstitialAdLayer::onAssignVUZMemberVariable(engine::Ref* target, const std::string& name,
                                                       engine::Node* node) {
    if (target != this || std::ranges::find(kOutlets, name) == std::end(kOutlets)) return false;
    _read[name] = node;
    return true;
}

// Once the read is over, when the layer knows its file: while the reader still calls it, a line about an outlet could
// not name the file.
void VuzInterstitialAdLayer::_takeOutlets(const std::string& file) {
    _btnClose = take<engine::Control>(_read, file, "btnClose");
    _btnDownload = take<engine::Control>(_read, file, "btnDownload");
    _nodeTableView = take<engine::Node>(_read, file, "nodeTableView");
    _layerWrapper = take<engine::Layer>(_read, file, "layerWrapper");
    _ndBg = take<engine::Node>(_read, file, "ndBg");
    _read.clear();
}

sandove::ControlSelector VuzInterstitialAdLayer::onResolveVUZControlSelector(engine::Ref*, const std::string& name) {
    if (name == "onDownloadClick") return sandove::asSelector(&VuzInterstitialAdLayer::onDownloadClick);
    if (name == "onCloseClick") return sandove::asSelector(&VuzInterstitialAdLayer::onCloseClick);
    if (name == "onUrlClick") return sandove::asSelector(&VuzInterstitialAdLayer::onUrlClick);
    return nullptr;
}

void VuzInterstitialAdLayer::onNodeLoaded(engine::Node*, sandove::NodeLoader*) {
    TarvennTool::swallowTouches(this);
    const auto holder = _read.find("nodeTableView");
    if (holder == _read.end()) return;
    if (auto* strip = TarvennTableViewLayer::Layer()) holder->second->addChild(strip);
}

void VuzInterstitialAdLayer::onDownloadClick(engine::Ref*, engine::Control::EventType) {
    VuzAdLayerController::getInstance()->clickInterstitial();
}

void VuzInterstitialAdLayer::onCloseClick(engine::Ref*, engine::Control::EventType) {
    if (_btnClose) _btnClose->setEnabled(false);
    if (_player && _player->findSequence(kCloseTimeline)) {
        _player->runAnimations(kCloseTimeline);
    } else {
        // A creative without the timeline still closes.
        completedAnimationSequenceNamed(kCloseTimeline, 0, 0);
    }
}

void VuzInterstitialAdLayer::onUrlClick(engine::Ref*, engine::Control::EventType) {
    TarvennTool::openTarvennCpiUrl();
}

void VuzInterstitialAdLayer::completedAnimationSequenceNamed(const std::string& name, int, int) {
    if (name != kCloseTimeline) return;
    const engine::RefPtr<VuzInterstitialAdLayer> keep(this);
    removeFromParent();
    VuzAdLayerController::getInstance()->closeInterstitial();
}

void VuzInterstitialAdLayer::onEnter() {
    engine::Layer::onEnter();
    house_ad::playAutoPlay(_player.get());
    if (_ndBg) {
        const float scale = coverScale(_ndBg->getContentSize(), true);
        if (scale > 0) _ndBg->setScale(scale);
    }
    if (_layerWrapper) {
        const float scale = coverScale(_layerWrapper->getContentSize(), false);
        if (scale > 0) _layerWrapper->setScale(scale);
    }
    setKeyboardEnabled(true);
}

void VuzInterstitialAdLayer::onExit() {
    engine::Layer::onExit();
    if (_player) _player->setDelegate(nullptr);
    ad::AdUtils::shared()->setAdShowing(false);
}

void VuzInterstitialAdLayer::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Menu) event->stopPropagation();
}
