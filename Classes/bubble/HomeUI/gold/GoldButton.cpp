/*
 * Shows a gold count that is held apart from the inventory. refreshForce() copies the real amount,
 * while setGold() and alterGold() change only what is shown. They all store into _shownGold and
 * then redraw, so the number stays right even without a label.
 */
#include "bubble/HomeUI/gold/GoldButton.h"

#include "base/Numbers.h"
#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"

bool GoldButton::init(bool showAdd) {
    _scene = QCoreLayer::Layer("关卡外_金币栏");
    if (!_scene) return false;
    addChild(_scene);
    setCascadeOpacityEnabled(true);
    // A missing outlet is logged by the lookup, and what would be done to it is left out.
    if (engine::Node* add = _scene->getOutletByName("nd_add")) add->setVisible(showAdd);
    _icon = _scene->getOutletByName("icon_gold");
    _count = _scene->getOutletByName<engine::Label>("lbl_count");
    refreshForce();
    return true;
}

void GoldButton::refreshForce() {
    setGold(ItemModule::getInstance()->getGoldCoins());
}

void GoldButton::refresh() {
    if (_count) _count->setString(std::to_string(_shownGold));
}

void GoldButton::setGold(int gold) {
    _shownGold = gold;
    refresh();
}

void GoldButton::alterGold(int delta) {
    // Clamped before the comparison: 30 shown and a change of -50 give 0, without an effect.
    const int gold = std::max(base::addSaturated(_shownGold, delta), 0);
    if (gold > _shownGold) _playCollectEffect();
    setGold(gold);
}

void GoldButton::_playCollectEffect() {
    auto* effect = _icon ? QCoreLayer::Layer("关卡外_金币栏_金币动画") : nullptr;
    if (!effect) return;
    // The effect is a child of the icon, so its place is given in the icon's own space and falls
    // on the anchor point.
    effect->setPosition(_icon->getAnchorPointInPoints());
    _icon->addChild(effect);
    effect->playAnim("金币_收集反馈", nullptr, true);
}

engine::Vec2 GoldButton::getGoldIconWorldPos() const {
    return _icon ? CoreFunc::getWorldPosition(_icon) : CoreFunc::getWorldPosition(this);
}

void GoldButton::onEnter() {
    Node::onEnter();
    // Clears effects that were cut short when the button left the stage.
    if (_icon) _icon->removeAllChildren();
}

void GoldButton::onExit() {
    Node::onExit();
    if (_icon) _icon->removeAllChildren();
}
