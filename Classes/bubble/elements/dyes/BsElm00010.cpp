/*
 * Turns a hit or an explosion on the arrow into a timed list of events along a line of cells. Both
 * cases share _fire and differ only in direction. Painting and blowing up are not done here: they
 * are events in the answer, each with the moment at which the paint reaches its cell.
 */
#include "bubble/elements/dyes/BsElm00010.h"

#include "bubble/board/BsUtils.h"
#include "bubble/elements/dyes/Dye.h"

using engine::Vec2;
using enum BsEventType;

namespace dyes = elements::dyes;

namespace {

constexpr double kWindUp = 13.0 / 30;
constexpr float kSecondsPerCell = 0.05f;

}  // namespace

void BsElm00010::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    // Colour and direction are read once, so a later change to the attributes does not alter the
    // line.
    _color = dyes::colorOf(*element);
    _direction = BsUtils::stringToDirection(element->getAttribute(BsAttr::kDirection).asString());
}

BsEventReturn BsElm00010::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode:
            answer.add(_fire(time, _direction));
            answer.destroy = true;
            break;
        case Collision:
            // If the shot's bubble is not found, the arrow stays and the answer is empty.
            if (const BsBubbleObj* shot = board()->getBubble(data.as<BSE_Collision_Data>().bubbleId)) {
                // The arrow's cell minus the shot's cell points from the shot through the arrow.
                BSR_NewSkills_Data line = _fire(time, grid() - shot->getGrid());
                line.events.push_back(explodeCollider(time, data));
                answer.add(line);
                answer.destroy = true;
                answer.customAnimation.params["grid"] = shot->randomBubbleGrid();
            }
            break;
        case Drop: answer.destroy = true; break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

BSR_NewSkills_Data BsElm00010::_fire(float time, const Vec2& direction) const {
    BSR_NewSkills_Data line = newSkill();
    _generateSkillsEventList(time, element()->getGridIndex(), direction, line.events);
    return line;
}

void BsElm00010::_generateSkillsEventList(float time, int grid, const Vec2& direction,
                                          std::vector<BsEvent>& events) const {
    const std::vector<Vec2> cells = lineFrom(BsGrid::indexToGrid(grid), direction);
    for (size_t i = 0; i < cells.size(); ++i) {
        const BsBubbleObj* target = board()->findBubble(cells[i]);
        if (!target) continue;
        // At time 0 the first cell is reached after 13/30 s, about 0.43 s, and the fourth after
        // 0.58 s. Empty cells still count in i, so a gap does not speed up the paint.
        const auto reached = static_cast<float>((time + kSecondsPerCell * static_cast<float>(i)) + kWindUp);
        if (target->getColor() > 0) {
            events.push_back(dyes::recolor(*target, reached, _color));
        } else if (dyes::holdsDye(*target)) {
            events.emplace_back(target->getID(), Explode, reached);
        }
    }
}
