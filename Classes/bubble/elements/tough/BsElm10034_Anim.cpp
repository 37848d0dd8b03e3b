/*
 * Paints the sprites of the giant bubble in the element's colour, and blends from the old colour
 * to the new on a round that it survives. The last painted colour is kept here, because the
 * element itself is read only for the new one.
 */
#include "bubble/elements/tough/BsElm10034_Anim.h"

#include "bubble/elements/Area.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"

using namespace engine;
using enum BsEventType;

void BsElm10034_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _small = !elements::isLargeArea(element->getInitParams().initialParams);
    loadScene(_small ? "elm_10034-3" : "elm_10034-7", "常态");
    _shownColor = element->getColor();
    _paint("to", _shownColor);
}

void BsElm10034_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == MatchColor || type == Explode) {
        if (answer.destroy) playGameEffect(_small ? "ef_elm_10034-3" : "ef_elm_10034-7", "爆炸");
    } else if (type == Round && !answer.destroy) {
        // If 3 is shown and the element now has 5, old becomes 3 for the "from" sprites and 5 goes
        // to "to". An unchanged colour gives both the same picture.
        const int old = std::exchange(_shownColor, element->getColor());
        _paint("from", old);
        _paint("to", _shownColor);
        playTimeline("变色");
    }
}

void BsElm10034_Anim::_paint(std::string_view outlet, int color) const {
    // Without a scene there is nothing to paint; a missing outlet is logged and skipped.
    if (!scene()) return;
    Node* holder = scene()->getOutletByName(outlet);
    if (!holder) {
        game()->printLog(std::string("elm_10034 has no outlet ") + std::string(outlet), "elements", 0);
        return;
    }
    for (Node* child : holder->getChildren()) {
        // The cast passes over children that are not sprites.
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setSpriteFrame(game()->getNormalBubSpriteName(color));
    }
}
