#include "bubble/HomeUI/gold/GoldButton.h"

#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"

bool GoldButton::init(bool showAdd) {
    _scene = QCoreLayer::Layer("关卡外_金币栏");
    if (!_scene) return false;
    addChild(_scene);
    setCascadeOpacityEnabled(true);
    _scene->getOutletByName("nd_add")->setVisible(showAdd);
    _icon = _scene->getOutletByName("icon_gold");
    refreshForce();
    return true;
}

void GoldButton::refreshForce() {
    setGold(ItemModule::getInstance()->getGoldCoins());
}

void GoldButton::refresh() {
    _scene->getOutletByName<engine::Label>("lbl_count")->setString(std::to_string(_shownGold));
}

void GoldButton::setGold(int gold) {
    _shownGold = gold;
    refresh();
}

void GoldButton::alterGold(int delta) {
    const int gold = std::max(_shownGold + delta, 0);
    if (gold > _shownGold) _playCollectEffect();
    setGold(gold);
}

void GoldButton::_playCollectEffect() {
    auto* effect = QCoreLayer::Layer("关卡外_金币栏_金币动画");
    effect->setPosition(_icon->getAnchorPointInPoints());
    _icon->addChild(effect);
    effect->playAnim("金币_收集反馈", nullptr, true);
}

engine::Vec2 GoldButton::getGoldIconWorldPos() const {
    return CoreFunc::getWorldPosition(_icon);
}

void GoldButton::onEnter() {
    Node::onEnter();
    _icon->removeAllChildren();
}

void GoldButton::onExit() {
    Node::onExit();
    _icon->removeAllChildren();
}
