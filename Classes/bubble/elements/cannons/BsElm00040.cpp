/*
 * Fires along a stored direction and lets Turn events change it. The direction lives twice, as a
 * word in the element's attribute and as a step in _direction: onInit derives the step from the
 * word, and _turn sets the step and sends the new word in its answer. goOff reads only the step.
 */
#include "bubble/elements/cannons/BsElm00040.h"

#include <algorithm>

#include "bubble/board/BsUtils.h"

namespace {

// The order is the turning order: a sense of 1 or more moves one entry to the right, anything less
// one to the left, and both ends wrap.
constexpr std::array<std::string_view, 4> kTurnCycle = {"rt", "lt", "l", "r"};
constexpr double kFuse = 2.0 / 15;
/// By the number of cells passed; the last holds for all beyond.
constexpr std::array kDelays = {0.266667f, 0.273333f, 0.28f, 0.286667f, 0.293333f, 0.3f,
                                0.306667f, 0.313333f, 0.32f, 0.326667f, 0.333333f, 0.34f};

}  // namespace

engine::Vec2 BsElm00040::_getDirection(const std::string& name) {
    return std::ranges::count(kTurnCycle, name) > 0 ? BsUtils::stringToDirection(name) : Grid_Left;
}

void BsElm00040::onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) {
    BsElmBase::onInit(element, params, overrides);
    _direction = _getDirection(element->getAttribute(BsAttr::kDirection).asString());
}

BsEventReturn BsElm00040::processEvent(BsEventType type, float time, const BsValue& data) {
    return type == BsEventType::Turn ? _turn(data.asInt()) : BsElmBomb::processEvent(type, time, data);
}

void BsElm00040::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    BSR_NewSkills_Data blast = newSkill();
    _generateSkillsEventList(time, blast.events);
    explodeShot(type, time, data, blast.events);
    answer.add(blast);
}

void BsElm00040::_generateSkillsEventList(float time, std::vector<BsEvent>& events) const {
    const auto line = lineFrom(grid(), _direction);
    for (size_t passed = 0; passed < line.size(); ++passed) {
        const BsBubbleObj* target = board()->findBubble(line[passed]);
        if (!target) continue;
        // From the twelfth cell on the delay stays 0.34. With time 1, the first cell is due at 1 +
        // 0.266667 + 0.133333 = 1.4.
        const float delay = kDelays[std::min(passed, kDelays.size() - 1)];
        events.emplace_back(target->getID(), BsEventType::Explode, static_cast<float>(time + delay + kFuse));
    }
}

BsEventReturn BsElm00040::_turn(int sense) {
    // A text outside the cycle counts as lying one past its end.
    const size_t current =
        std::ranges::find(kTurnCycle, element()->getAttribute(BsAttr::kDirection).asString()) - kTurnCycle.begin();
    // Stepping back adds 3 instead of subtracting 1, which keeps the unsigned index from wrapping
    // below zero. From "lt", index 1, sense 1 gives 2, "l", and sense 0 gives 4 % 4 = 0, "rt".
    const std::string next(kTurnCycle[(current + (sense >= 1 ? 1 : kTurnCycle.size() - 1)) % kTurnCycle.size()]);
    _direction = _getDirection(next);
    BsEventReturn answer;
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kDirection, next}}});
    return answer;
}
