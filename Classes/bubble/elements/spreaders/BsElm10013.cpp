/*
 * Turns a bubble that hit the germ into another germ by way of a timer. The collision stores the
 * shot's id and one of its cells in the timer's parameters. When the timer fires, _infect checks
 * that the shot is still there, then adds a germ in that cell and a Dead event for the shot.
 * Explode, Collision and Timer do not reach the cover defaults.
 */
#include "bubble/elements/spreaders/BsElm10013.h"

using enum BsEventType;

namespace {

constexpr char kTimer[] = "create_new_10013";
constexpr float kIncubation = 1;

}  // namespace

BsEventReturn BsElm10013::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode: answer.destroy = true; break;
        case Collision:
            if (const BsBubbleObj* shot = board()->getBubble(data.as<BSE_Collision_Data>().bubbleId)) {
                answer.add(BSR_Timer_Data{
                    kTimer, time + kIncubation, {{"tar_bub", shot->getID()}, {"tar_grid", shot->randomBubbleGrid()}}});
            }
            break;
        case Timer: _infect(time, data.as<BSE_Timer_Data>(), answer); break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm10013::_infect(float time, const BSE_Timer_Data& timer, BsEventReturn& answer) const {
    if (timer.name != kTimer) return;
    const int victim = requiredValue(timer.params, "tar_bub").asInt();
    // A shot that touched two germs is replaced only by the first.
    if (!board()->getBubble(victim) || board()->isExistsEventForBubble(victim, {Dead})) return;
    const int cell = requiredValue(timer.params, "tar_grid").asInt();
    answer.add(newBubble(element()->getTid(), cell));
    answer.add(newSkill({victim, time, BSE_Dead_Data{}}));
    // Tells the view where to play the new germ's effect.
    answer.customAnimation.params["tar_grid"] = cell;
}
