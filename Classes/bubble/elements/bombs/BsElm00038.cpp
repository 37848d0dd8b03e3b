/*
 * Builds a chain of explosions from cell to cell, 0.1 s apart. goOff fixes the number of jumps,
 * _generateSkillsEventList walks them and _nextCell picks each step. The chain ends when the jumps
 * run out, when no unvisited bubble adjoins, or at a bubble that holds this kind, which gets the
 * remaining jumps in its explode data.
 */
#include "bubble/elements/bombs/BsElm00038.h"

using engine::Vec2;

namespace {

constexpr char kJumpsLeft[] = "left";
constexpr float kSecondsPerJump = 0.1f;
constexpr Vec2 kPreferredSteps[][2] = {
    {Grid_LeftTop, Grid_RightTop}, {Grid_Left, Grid_Right}, {Grid_LeftBottom, Grid_RightBottom}};

}  // namespace

void BsElm00038::goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) {
    _jumps += data.get(kJumpsLeft).asInt();
    BSR_NewSkills_Data chain = newSkill();
    _generateSkillsEventList(time, chain.events);
    explodeShot(type, time, data, chain.events);
    answer.add(chain);
}

void BsElm00038::_generateSkillsEventList(float time, std::vector<BsEvent>& events) const {
    std::optional<Vec2> cell = grid();
    std::set<const BsBubbleObj*> visited{board()->findBubble(*cell)};
    // left is what remains after the current jump: with 4 jumps it runs 3, 2, 1, 0. A bomb of this
    // kind met on the second jump receives 2 and makes 4 + 2 = 6 jumps itself.
    for (int left = _jumps - 1; left >= 0 && (cell = _nextCell(*cell, visited)); --left) {
        const BsBubbleObj* target = board()->findBubble(*cell);
        visited.insert(target);
        time += kSecondsPerJump;
        if (target->isExistsElementByTid(element()->getTid())) {
            events.emplace_back(target->getID(), time, BSE_Explode_Data{{{kJumpsLeft, left}}});
            return;
        }
        events.emplace_back(target->getID(), BsEventType::Explode, time);
    }
}

// Visited holds bubbles, not cells, so a wide bubble is not entered again through another of its
// cells.
std::optional<Vec2> BsElm00038::_nextCell(const Vec2& from, const std::set<const BsBubbleObj*>& visited) const {
    const auto isOpen = [&](const Vec2& step) {
        const BsBubbleObj* target = board()->findBubble(from + step);
        return target && !visited.contains(target);
    };
    // A lower pair is tried only when both cells of the pair above are closed. Chance decides only
    // between two open cells of one pair.
    for (const auto& steps : kPreferredSteps) {
        const bool left = isOpen(steps[0]);
        const bool right = isOpen(steps[1]);
        if (left && right) return from + steps[randomIndex(2)];
        if (left || right) return from + steps[left ? 0 : 1];
    }
    return std::nullopt;
}
