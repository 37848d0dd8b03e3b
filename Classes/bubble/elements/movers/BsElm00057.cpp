/*
 * Moves a walker along a path that arrives with its round. _walk takes the flower off the grid and
 * sets a timer for each step; each timer leads to _eat, which kills the bubble in that cell and at
 * the last step puts the flower there. A Turn event changes the stored direction alone. Steps and
 * turns are also written to customAnimation for the view.
 */
#include "bubble/elements/movers/BsElm00057.h"

#include <algorithm>

namespace {

using enum BsWalkerCompass::Direction;

// One place forward is one turn counter-clockwise; _turn relies on this order.
constexpr std::array kCounterClockwise = {Left, LeftBottom, RightBottom, Right, RightTop, LeftTop};
constexpr char kEatTimer[] = "eat_grid";
constexpr int kWalkAction = 10;
constexpr int kOffGrid = -1;
constexpr int kNobody = -1;

}  // namespace

BsEventReturn BsElm00057::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case BsEventType::Collision: answer.add(newSkill(explodeCollider(time, data))); [[fallthrough]];
        case BsEventType::Explode: answer.destroy = true; break;
        case BsEventType::Round:
            if (isOwnRound(data))
                _walk(optionalValue(data.as<BSE_Round_Data>().params, "walk-path").asValueArray(), time, answer);
            break;
        case BsEventType::Turn: _turn(data.asInt() > 0, answer); break;
        case BsEventType::Timer:
            if (const auto timer = data.as<BSE_Timer_Data>(); timer.name == kEatTimer) _eat(timer.params, time, answer);
            break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00057::_walk(const BsValueArray& path, float time, BsEventReturn& answer) const {
    // Without this return the flower would leave the grid with no last step to bring it back.
    if (path.empty()) return;
    BsValueArray steps;
    int heading = 0;
    float arrival = time;
    for (const BsValue& entry : path) {
        const int cell = entry.at("next_grid").asInt();
        const int pass = entry.at("time").asInt();
        heading = entry.at("next_dir").asInt();
        // A step ends one pass after it begins: pass 0 arrives after 7/15 of a second, pass 2
        // after 21/15, or 1.4.
        arrival = time + static_cast<float>(pass + 1) * kStepSeconds;
        steps.push_back(BsValueMap{{"grid", cell}, {"dir", heading}, {"time", pass}});
        // The last step is told by its address, so an equal entry earlier in the path is not taken
        // for it.
        answer.add(BSR_Timer_Data{kEatTimer, arrival, {{"grid", cell}, {"occ", &entry == &path.back()}}});
    }
    answer.customAnimation.params["grid_array"] = steps;

    const BsActionAnimation animation{
        kWalkAction, static_cast<float>(steps.size()) * kStepSeconds, {{"grid_array", steps}}};
    BSR_NewSkills_Data walk = newSkill();
    // Reaches no bubble, but keeps the flower held until it has settled.
    walk.events.emplace_back(kNobody, arrival, BSE_Dead_Data{});
    walk.events.emplace_back(element()->getBubble(), time, BSE_SetGrid_Data{kOffGrid, true, animation});
    walk.hangBubbles.push_back(element()->getBubble());
    answer.add(walk);
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kDirection, dirToStr(static_cast<Direction>(heading))}}});
}

void BsElm00057::_eat(const BsValueMap& step, float time, BsEventReturn& answer) const {
    const int cell = requiredValue(step, "grid").asInt();
    BSR_NewSkills_Data bite = newSkill();
    // The meal's death goes in ahead of the flower's move, as both bear the same time and concern
    // the same cell.
    if (const BsBubbleObj* meal = board()->findBubble(cell)) {
        bite.events.emplace_back(meal->getID(), time, BSE_Dead_Data{.silent = false});
    }
    if (requiredValue(step, "occ").asBool())
        bite.events.emplace_back(element()->getBubble(), time, BSE_SetGrid_Data{cell});
    answer.add(bite);
}

void BsElm00057::_turn(bool counterClockwise, BsEventReturn& answer) const {
    const Direction current = parseToDirection(element()->getAttribute(BsAttr::kDirection).asString());
    const size_t place = std::ranges::find(kCounterClockwise, current) - kCounterClockwise.begin();
    const size_t count = kCounterClockwise.size();
    // Going clockwise adds 5 instead of taking 1, which keeps the unsigned index from falling
    // below 0: from Left, place 0, it gives 5, LeftTop. A direction not in the ring gets place 6,
    // and the modulo still gives a valid index.
    const Direction next = kCounterClockwise[(place + (counterClockwise ? 1 : count - 1)) % count];
    answer.customAnimation.params = {{"rotate", counterClockwise}, {"dir", static_cast<int>(next)}};
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kDirection, dirToStr(next)}}});
}
