#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennIconLayer.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/LayerColor.h"
#include "sandove/loaders/NodeLoader.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/HouseAdScene.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

TarvennIconLayer* TarvennIconLayer::Layer(const std::string& iconScenePath) {
    const std::string className = TarvennTool::getFileNameNoSuffix(TarvennTool::getFileNameForPath(iconScenePath));
    engine::RefPtr<sandove::VUZAnimationManager> player;
    auto* icon = house_ad::readRoot<TarvennIconLayer, TarvennIconLayerLoader>(iconScenePath, className, player, false);
    if (icon) icon->_player = std::move(player);
    return icon;
}

void TarvennIconLayer::toParentLayer(engine::Node* parent) {
    const engine::Size size = parent->getContentSize();
    auto* stencil = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setContentSize(size);
    clip->setInverted(false);
    parent->addChild(clip);
    if (getContentSize().width > 0) setScale(size.width / getContentSize().width);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(size.width / 2, size.height / 2);
    clip->addChild(this);
    _playOpen();
}

void TarvennIconLayer::onEnter() {
    engine::Node::onEnter();
    _playOpen();
}

void TarvennIconLayer::_playOpen() {
    if (_player && _player->findSequence(kOpenTimeline)) _player->runAnimations(kOpenTimeline);
}
