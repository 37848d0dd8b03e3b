/*
 * Runs a coloured arrow on node trees: binding hands the tree its colour, starts it and makes the
 * scene the node that turns. When an answer destroys the element, other than by Drop or Dead, the
 * view turns along the shot and puts a separate effect in the bubble foreground layer. That effect
 * carries its own angle and colour, so it does not need the view afterwards.
 */
#include "bubble/elements/cannons/BsElm00010_Anim.h"

#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsUtils.h"
#include "bubble_sdk/Utils/ui/BsTesmorLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/render/Sprite.h"

namespace {

/// The trees' "更换纹理": the notifying node shows the frame that the notification names.
bool changeTexture(const TesmorNotifyData& data) {
    if (data.name != "更换纹理") return false;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(data.node)) sprite->setSpriteFrame(data.param);
    return true;
}

}  // namespace

void BsElm00010_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    // The attribute counts from 1 and getColor from 0: a stored 3 asks for index 2.
    _color = BsColorUtils::getColor(element->getAttribute("染色").asInt() - 1);
    BsTesmorLayer* layer = BsTesmorLayer::create("elm_10", {0, 0}, nullptr);
    _layer = layer;
    if (layer) {
        addChild(layer);
        layer->setAnchorPoint({0, 0});
        // The callback and the colour have to be in place before "初始化" runs, as the tree may use
        // both at once.
        layer->registerOnNotify(changeTexture);
        layer->setCoderDataVar("P-颜色", BsColorUtils::colorToString(_color));
        layer->runTesmorWhitFunName("初始化", {}, {});
    }
    bindPointer(layer);
    // The arrow's scene runs on trees, and turns: the mark has a scene of its own over it, and stays upright.
    loadScene("elm_10_mark");
    showColorMark(_color);
}

void BsElm00010_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!answer.destroy || type == BsEventType::Drop || type == BsEventType::Dead) return;
    // Has to come before _fire, which reads direction() for the effect's angle and its "P-方向".
    aimAlongShot(type, answer);
    _fire();
}

void BsElm00010_Anim::_fire() const {
    BsTesmorLayer* effect = BsTesmorLayer::create("ef_elm_10", nullptr);
    if (!effect) return;
    effect->setPosition(getPosition());
    boardLayer()->getBubbleForegroundLayer()->addChild(effect);
    // The angle is taken now: the view may be gone when the shot turns.
    effect->registerOnNotify([effect = engine::WeakRef<BsTesmorLayer>(effect),
                              angle = _getAngle(direction())](const TesmorNotifyData& data) {
        if (changeTexture(data)) return;
        if (data.name == "设置旋转") {
            if (data.node) data.node->setRotation(angle);
        } else if (data.name == "删除节点") {
            if (BsTesmorLayer* shot = effect.get()) {
                // The request comes from the effect's own tree, so the removal is put off rather
                // than done in the middle of that tree's notification.
                CoreFunc::delayNodeFunction([shot] { shot->removeFromParent(); }, shot, 0);
            }
        }
    });
    effect->setCoderDataVar("P-方向", BsUtils::directionToString(direction()));
    effect->setCoderDataVar("P-颜色", BsColorUtils::colorToString(_color));
    effect->runTesmorWhitFunName("初始化", {}, {});
}

void BsElm00010_Anim::showAimed() {
    if (BsTesmorLayer* layer = _layer.get()) layer->runTesmorWhitFunName("瞄准", {}, {});
}

void BsElm00010_Anim::showResting() {
    if (BsTesmorLayer* layer = _layer.get()) layer->runTesmorWhitFunName("待机", {}, {});
}
