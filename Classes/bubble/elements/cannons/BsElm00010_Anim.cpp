#include "bubble/elements/cannons/BsElm00010_Anim.h"

#include "bubble/board/BsColorUtils.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"

void BsElm00010_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _color = BsColorUtils::getColor(element->getAttribute("染色").asInt() - 1);
    // TODO(wire): BsTesmorLayer::create("elm_10", 0 x 0) as the pointer, with "更换纹理", "P-颜色" and the tree
    // "初始化"
    bindPointer(loadScene("elm_10", "待机"));
    if (scene()) scene()->getOutletByName<engine::Sprite>("arrow")->setSpriteFrame(_frameName());
}

void BsElm00010_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (!answer.destroy || type == BsEventType::Drop || type == BsEventType::Dead) return;
    aimAlongShot(type, answer);
    // TODO(wire): BsTesmorLayer::create("ef_elm_10"), with "更换纹理", "设置旋转" (a copy of the angle), "删除节点",
    // "P-方向", "P-颜色" and the tree "初始化"
    if (auto* effect = playLocalEffect("ef_elm_10", "发射")) {
        effect->getOutletByName("rotate")->setRotation(getAngle(direction()));
        effect->getOutletByName<engine::Sprite>("arrow")->setSpriteFrame(_frameName());
    }
}

std::string BsElm00010_Anim::_frameName() const {
    return "dye_arrow_" + BsColorUtils::colorToString(_color) + ".png";
}
