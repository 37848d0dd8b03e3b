/*
 * Suspends the plane at its release and, when the suspension ends, plans the flight, destroys the
 * element and queues the explosions for the moment of arrival. _invoked keeps a second release
 * from suspending it again and a Custom event from launching it too early.
 */
#include "bubble/elements/seekers/BsElm00056.h"

#include <utility>

using enum BsEventType;

namespace {

constexpr float kRingDelay = 0.1f;

}  // namespace

BsEventReturn BsElm00056::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (isRelease(type)) _invoke(answer);
    switch (type) {
        case Custom:
            if (_invoked && isSuspendEnd(data)) _fly(time, answer);
            break;
        case Drop: answer.destroy = true; break;
        case ModifyAttribs:
            // From the release on, attribute changes are dropped.
            if (!_invoked) def_ProcessEvent_ModifyAttribs(time, data, answer);
            break;
        default: processBodyDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00056::_invoke(BsEventReturn& answer) {
    if (!std::exchange(_invoked, true)) suspend(answer);
}

void BsElm00056::_fly(float time, BsEventReturn& answer) const {
    const BsBubbleObj* target = pickTarget(false);
    answer.actionAnimation = planFlight(target);
    const float duration = answer.actionAnimation.duration;
    answer.destroy = true;
    // The flight is planned even without a target; the plane then leaves and strikes nothing.
    if (!target) return;

    BSR_NewSkills_Data strike = newSkill({target->getID(), Explode, time + duration});
    _generateSkillsEventList(time + duration, target->randomBubbleGrid(), strike.events);
    answer.add(strike);
}

void BsElm00056::_generateSkillsEventList(float time, int grid, std::vector<BsEvent>& events) const {
    // The ring follows the target by 0.1 seconds: after a flight of 1 second the target explodes
    // at time + 1 and its neighbours at time + 1.1.
    for (int id : BsGrid::getAroundBubblesSpecific(board(), BsGrid::indexToGrid(grid), 1))
        events.emplace_back(id, Explode, time + kRingDelay);
}
