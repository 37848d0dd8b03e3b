/*
 * Swallows a shot that collides with the whirlpool by sending that bubble a Dead event with a
 * suck-in action, while the whirlpool stays. An explosion destroys it only if its initial
 * parameters allow that.
 */
#include "bubble/elements/obstacles/BsElm00027.h"

namespace {

constexpr int kSuckInAction = 2;
constexpr float kSuckInSeconds = 0.3f;

}  // namespace

void BsElm00027::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    overrides.setAttribute("中断碰撞", true);
    _canBeBlownUp = optionalValue(params, "是否可以被炸死").asBool();
}

BsEventReturn BsElm00027::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case BsEventType::Explode: answer.destroy = _canBeBlownUp; break;
        case BsEventType::Collision: _swallow(data.as<BSE_Collision_Data>().bubbleId, time, answer); break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00027::_swallow(int shotId, float time, BsEventReturn& answer) const {
    // A shot that is no longer on the board gets no event.
    if (!board()->getBubble(shotId)) return;
    const engine::Vec2 mouth = board()->getLayout()->gridToBoard(grid());
    // The length is given both to the action and to its parameters, from one constant so that they
    // stay equal.
    const BsActionAnimation suckIn{
        kSuckInAction, kSuckInSeconds, {{"tar_pos_x", mouth.x}, {"tar_pos_y", mouth.y}, {"duration", kSuckInSeconds}}};
    answer.add(newSkill({shotId, time, BSE_Dead_Data{suckIn, true}}));
}
