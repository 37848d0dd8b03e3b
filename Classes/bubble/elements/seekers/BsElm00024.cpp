/*
 * Works in two stages: the first explosion or collision suspends the element, and the Custom event
 * that ends the suspension fires the volley and destroys it. The stages share _color, which a
 * collision takes from the shot and which otherwise stays 0 until _fire draws one.
 */
#include "bubble/elements/seekers/BsElm00024.h"

#include <utility>

using engine::Vec2;
using enum BsEventType;

namespace {

constexpr size_t kJitterSteps = 10;
constexpr double kJitterStep = 0.04;

}  // namespace

BsEventReturn BsElm00024::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    // The exchange lets one trigger through, so a second hit during the wait neither suspends
    // again nor replaces the colour.
    if ((type == Explode || type == Collision) && !std::exchange(_triggered, true)) {
        suspend(answer);
        if (type == Collision) _swallow(time, data, answer);
    }
    if (type == Custom && _triggered && isSuspendEnd(data)) _fire(time, answer);
    processBodyDefaults(type, time, data, answer);
    return answer;
}

void BsElm00024::_swallow(float time, const BsValue& data, BsEventReturn& answer) {
    const BsEvent burst = explodeCollider(time, data);
    answer.add(newSkill(burst));
    if (const BsBubbleObj* shot = board()->getBubble(burst.target)) _color = shot->getColor();
}

void BsElm00024::_fire(float time, BsEventReturn& answer) {
    answer.destroy = true;
    if (_color == 0) _color = _randomVisibleColor();
    // With no colour in sight the element still dies, but without a volley.
    if (_color == 0) return;
    BSR_NewSkills_Data volley = newSkill();
    _generateSkillsEventList(time, element()->getGridIndex(), _color, volley.events);
    answer.add(volley);
}

// Merges the colour bits of the visible bubbles before drawing, so nine bubbles of one colour and
// one of another leave two entries to choose from, not ten.
int BsElm00024::_randomVisibleColor() const {
    int visible = 0;
    for (const BsBubbleObj* bubble : board()->getAttachedBubbles()) {
        if (board()->isWithinMaxVisibleRow(bubble->getGrid())) visible |= bubble->getColor();
    }
    const auto colors = BsColorUtils::getColors(visible);
    return colors.empty() ? BsBubColor_None : colors[randomIndex(colors.size())];
}

void BsElm00024::_generateSkillsEventList(float time, int grid, int color, std::vector<BsEvent>& events) const {
    const BsBoardLayout& layout = *board()->getLayout();
    const Vec2 origin = layout.gridToBoard(BsGrid::indexToGrid(grid));
    for (const BsBubbleObj* target : board()->getAttachedBubbles()) {
        if ((target->getColor() & color) == 0 || !board()->isWithinMaxVisibleRow(target->getGrid())) continue;
        // Jitter runs from 0 to 0.36 in steps of 0.04, so equally distant targets need not burst
        // together. At speed 500, a target 250 units away with jitter step 5 is hit at time + 0.2
        // + 0.5.
        const auto jitter = static_cast<float>(static_cast<double>(randomIndex(kJitterSteps)) * kJitterStep);
        const float flight = glm::distance(origin, layout.gridToBoard(target->getGrid())) / _speed;
        events.emplace_back(target->getID(), Explode, time + jitter + flight);
    }
}
