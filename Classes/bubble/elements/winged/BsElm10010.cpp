/*
 * Counts the bird's meals and decides when it leaves. While meals remain, each Collision uses one
 * up and sends the shot a Dead event with a swallowing movement. The last meal or a Drop destroys
 * the element, with a duration that gives the view time to fly.
 */
#include "bubble/elements/winged/BsElm10010.h"

using enum BsEventType;

namespace {

/// Moves the victim to a point and shrinks it away there.
constexpr int kSwallowAction = 2;

}  // namespace

void BsElm10010::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.setAttribute(kBreakCollision, 1);
}

BsEventReturn BsElm10010::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (type == Collision && _meals > 0) _eat(time, data, answer);
    if (type == Drop) {
        answer.actionAnimation.duration = kFallFlight;
        answer.destroy = true;
    }
    processDefaults({Dead, ModifyAttribs, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10010::_eat(float time, const BsValue& data, BsEventReturn& answer) {
    // The meal counts even if the shot's bubble can't be found.
    --_meals;
    if (const BsBubbleObj* shot = board()->getBubble(data.as<BSE_Collision_Data>().bubbleId)) {
        const engine::Vec2 beak = board()->getLayout()->gridToBoard(grid());
        const BsActionAnimation swallow{
            kSwallowAction, kSwallow, {{"tar_pos_x", beak.x}, {"tar_pos_y", beak.y}, {"duration", kSwallow}}};
        answer.add(newSkill({shot->getID(), time, BSE_Dead_Data{swallow, true}}));
    }
    // Meals go 3, 2, 1, 0: the first two shots return here, and the third clears the attribute set
    // in onInit and ends the bird.
    if (_meals >= 1) return;
    answer.add(BSR_UpdateAttribs_Data{{{kBreakCollision, 0}}});
    answer.destroy = true;
    answer.actionAnimation.duration = kFullFlight;
}
