/*
 * Answers board events for one bubble: a collision or an explosion ends it, and its own round,
 * while it is visible, paints its surroundings. The painting gathers the cells of three rings,
 * then puts a delayed recolouring or explosion for each fitting bubble into one skill. The
 * recoloured cells and the delay also go into customAnimation, where the view finds them.
 */
#include "bubble/elements/dyes/BsElm00060.h"

#include "bubble/board/BsUtils.h"
#include "bubble/elements/dyes/Dye.h"

using engine::Vec2;
using enum BsEventType;

namespace dyes = elements::dyes;

namespace {

constexpr int kReach = 3;
constexpr float kDelay = 0.4f;

}  // namespace

BsEventReturn BsElm00060::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Collision) answer.add(newSkill(explodeCollider(time, data)));
    answer.destroy = type == Explode || type == Collision;
    if (type == Round && isOwnRound(data) && isVisible()) _paint(time, answer);
    processCoverDefaults(type, time, data, answer);
    return answer;
}

void BsElm00060::_paint(float time, BsEventReturn& answer) const {
    const auto colors = BsColorUtils::getColors(BsUtils::getBoardVisibleRowsColor(board()));
    // Two distinct colours are needed: _drawTwo erases its first draw and would then draw from an
    // empty list.
    if (colors.size() < 2) return;

    std::vector<Vec2> cells;
    for (int ring = 1; ring <= kReach; ++ring) BsGrid::getAroundGrids(grid(), ring, cells);
    BSR_NewSkills_Data painting = newSkill();
    BsValueArray painted;
    for (const Vec2& cell : cells) {
        const BsBubbleObj* target = board()->findBubble(cell);
        if (!target || cell.y < grid().y) continue;
        if (target->getColor() > 0) {
            painting.events.push_back(dyes::recolor(*target, time + kDelay, _drawTwo(colors)));
            painted.emplace_back(BsGrid::gridToIndex(cell));
        } else if (dyes::holdsDye(*target)) {
            painting.events.emplace_back(target->getID(), board()->getTime() + kDelay, BSE_Explode_Data{});
        }
    }
    answer.add(painting);
    answer.customAnimation.params = {{"grids", std::move(painted)}, {"delay", kDelay}};
}

// The list is a copy, so the erasure leaves the caller's colours whole for the next bubble.
int BsElm00060::_drawTwo(std::vector<BsBubColor> colors) const {
    const BsBubColor first = colors[randomIndex(colors.size())];
    std::erase(colors, first);
    return first | colors[randomIndex(colors.size())];
}
