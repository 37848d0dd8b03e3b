/*
 * Turns the clear bubble into a normal one in two ways. A group bursting beside it adds the
 * coloured bubble and destroys this element at once. A shot adds it too, but this element stays
 * until its own timer comes back, so that it can start the group's burst before it goes.
 */
#include "bubble/elements/transformers/BsElm10006.h"

#include "bubble/board/BsKind.h"
#include "bubble/board/BsMethod_MatchColor.h"

using enum BsEventType;

namespace {

/// From its timer to the first burst.
constexpr float kBurstDelay = 0.1f;

}  // namespace

BsEventReturn BsElm10006::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (type == Collision) _takeColor(time, data, answer);
    if (type == NeighborMatchColor) {
        addElement(answer, newElementHere(BsKind::kNormal, neighbourColor(data)));
        answer.destroy = true;
    }
    if (type == Timer) _burst(time, data, answer);
    processBodyDefaults(type, time, data, answer);
    return answer;
}

void BsElm10006::_takeColor(float time, const BsValue& data, BsEventReturn& answer) const {
    const BsBubbleObj* shot = board()->getBubble(data.as<BSE_Collision_Data>().bubbleId);
    // If the shot is no longer on the board there is no colour to take, and no timer is set.
    if (!shot) return;
    const int color = shot->getColor();
    // The same colour goes into the new element and the timer's parameters, where _burst reads it
    // back.
    addElement(answer, newElementHere(BsKind::kNormal, color));
    // Sent back after what is already queued for this moment.
    answer.add(BSR_Timer_Data{kTimer, time, {{BsAttr::kColor, color}}});
}

void BsElm10006::_burst(float time, const BsValue& data, BsEventReturn& answer) const {
    const auto timer = data.as<BSE_Timer_Data>();
    // Timers of other names are ignored: the one set in _takeColor holds the colour key, without
    // which at() below would throw.
    if (timer.name != kTimer) return;
    BSR_NewSkills_Data group = newSkill();
    // A timer at 2.0 starts the group at 2.1.
    BsMethod_MatchColor::generateSkillsEventList(board(), group.skillId, time + kBurstDelay, element()->getGridIndex(),
                                                 timer.params.at(BsAttr::kColor).asInt(),
                                                 BsMethod_MatchColor::kMinimumGroup, group.events, group.hangBubbles);
    answer.add(group);
    answer.destroy = true;
}
