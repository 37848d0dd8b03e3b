/*
 * Shows the pot in its colour, and on a hit or an explosion plays a whirl and a sound over the
 * board. The colour is read at binding and kept for the mark when skins change.
 */
#include "bubble/elements/dyes/BsElm00032_Anim.h"

#include "bubble/board/BsColorUtils.h"
#include "bubble/board/view/SceneEffect.h"
#include "bubble/elements/dyes/Dye.h"

using namespace engine;
using enum BsEventType;

void BsElm00032_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    _color = elements::dyes::colorOf(*element);
    // Only colours from 1 up to green name a looping idle.
    const bool hasIdle = _color > 0 && _color <= BsBubColor_Green;
    loadScene("elm_32", hasIdle ? "常态循环_" + BsColorUtils::colorToName(_color) + "色" : "");
    showColorMark(_color);
}

void BsElm00032_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    constexpr int kAboveOtherEffects = 1000;
    playFallSound(type);
    if (type != Explode && type != Collision) return;
    const Vec2 position = board()->getLayout()->gridToBoard(BsGrid::indexToGrid(element->getGridIndex()));
    // The whirl sits on the board's foreground layer, not under this view, so hiding the pot does
    // not hide it.
    if (auto* whirl = playSceneOnce("ef_elm_32", BsColorUtils::colorToName(_color),
                                    boardLayer()->getBubbleForegroundLayer(), position))
        whirl->setLocalZOrder(kAboveOtherEffects);
    playSound("Sound_Bubble_32");
}
