/*
 * Draws the chain by its layer count: binding picks the idle timeline from the element's
 * attribute, and a hit picks a layer-change timeline from the count in the answer. The answer's
 * own animation plays before the effect, sound and hit timeline.
 */
#include "bubble/elements/obstacles/BsElm00054_Anim.h"

void BsElm00054_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_54", getIdleTimeline(*element));
    showBubbleMark();
}

void BsElm00054_Anim::onSkinsChanged() {
    showBubbleMark();
}

void BsElm00054_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    showBubbleMark();
    const bool hit = type == BsEventType::Explode || type == BsEventType::MatchColor;
    if (!hit && !isLoudDeath(type, data)) return;
    playLocalEffect("ef_elm_54", "爆炸");
    playSound("Sound_Bubble_54");
    // A loud death gets the effect and sound but no timeline, so "blood" is asked for after an
    // explosion or a match alone.
    if (const char* timeline = hit ? getHitTimeline(answer) : nullptr) playTimeline(timeline);
}

const char* BsElm00054_Anim::getIdleTimeline(const BsElementObj& chain) {
    const int layers = chain.getAttribute("血量").asInt();
    return layers == 3 ? "常态_三层" : layers == 2 ? "常态_双层" : "常态_单层";
}

const char* BsElm00054_Anim::getHitTimeline(const BsEventReturn& answer) {
    const int layersLeft = requiredValue(answer.customAnimation.params, "blood").asInt();
    return layersLeft == 2 ? "三层_到_双层" : layersLeft == 1 ? "双层_到_一层" : nullptr;
}
