/*
 * Turns a collision or another trigger into a row of timed Explode events along one line.
 * processEvent drops collisions whose shot is gone, then the base class decides whether to call
 * goOff, which picks the direction and builds the skill.
 */
#include "bubble/elements/cannons/BsElm00033.h"

#include <cmath>

#include "bubble/board/BsUtils.h"

namespace {

constexpr double kFuse = 7.0 / 30;
constexpr float kSecondsPerCell = 0.05f;

}  // namespace

void BsElm00033::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _direction = BsUtils::stringToDirection(element->getAttribute(BsAttr::kDirection).asString());
}

BsEventReturn BsElm00033::processEvent(BsEventType type, float time, const BsValue& data) {
    // goOff uses the shot without a null check and relies on this test.
    if (type == BsEventType::Collision && !_shotOf(data)) return {};
    return BsElmBomb::processEvent(type, time, data);
}

void BsElm00033::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    engine::Vec2 direction = _direction;
    if (type == BsEventType::Collision) {
        const BsBubbleObj* shot = _shotOf(data);
        // The step from the shot's cell to this one, so the line carries on the way the shot was
        // heading.
        direction = bubble()->getGrid() - shot->getGrid();
        // The view's aimAlongShot looks this cell up under the same key, "grid".
        answer.customAnimation.params["grid"] = shot->randomBubbleGrid();
    }
    BSR_NewSkills_Data blast = newSkill();
    _generateSkillsEventList(time, direction, blast.events);
    explodeShot(type, time, data, blast.events);
    answer.add(blast);
}

void BsElm00033::_generateSkillsEventList(float time, const engine::Vec2& direction,
                                          std::vector<BsEvent>& events) const {
    const auto line = lineFrom(bubble()->getGrid(), direction);
    for (size_t passed = 0; passed < line.size(); ++passed) {
        const BsBubbleObj* target = board()->findBubble(line[passed]);
        if (!target) continue;
        // Empty cells count as passed and cost time too. With time 1, a bubble in the third cell
        // has passed 2 and is due at 1 + 0.1 + 0.233 = 1.333.
        const double due = std::fma(static_cast<float>(passed), kSecondsPerCell, time) + kFuse;
        events.emplace_back(target->getID(), BsEventType::Explode, static_cast<float>(due));
    }
}

const BsBubbleObj* BsElm00033::_shotOf(const BsValue& collision) const {
    return board()->getBubble(collision.as<BSE_Collision_Data>().bubbleId);
}
