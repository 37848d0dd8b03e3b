/*
 * Draws the cage and brings its mark up to date after each answer and change of skin. The flash is
 * set once, at binding, from the same attribute the logic counts its butterflies by.
 */
#include "bubble/elements/seekers/BsElm00061_Anim.h"

#include "bubble/elements/seekers/BsElm00061.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;
using enum BsEventType;

void BsElm00061_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    // The flash is looked up in the scene, so a failed load ends here.
    if (!loadScene("elm_61", "in")) return;
    showBubbleMark();
    if (Node* flash = scene()->getOutletByName("flash")) flash->setVisible(BsElm00061::butterflyCount(*element) > 2);
}

void BsElm00061_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00061_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    showBubbleMark();
    playFallSound(type);
    if (type == Explode || type == Collision) playSound("Sound_Bubble_37");
}
