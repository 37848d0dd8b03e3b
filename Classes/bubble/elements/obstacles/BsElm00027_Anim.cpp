/*
 * Shows the whirlpool and plays its gulp once the skill's events are reported as delivered, not at
 * the collision itself.
 */
#include "bubble/elements/obstacles/BsElm00027_Anim.h"

void BsElm00027_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_27", "开启状态_常态_循环");
}

void BsElm00027_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == BsEventType::AfterSkillsEventApply && data.as<BSE_AfterSkillsEventApply_Data>().delivered) {
        playTimeline("开启状态_吸入");
        playSound("Sound_Bubble_27");
    }
    // A whirlpool that falls or dies with its bubble goes without the burst.
    if (answer.destroy && type != BsEventType::Drop && type != BsEventType::Dead) playGameEffect("ef_elm_27", "爆炸");
}
