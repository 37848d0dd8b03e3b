#include "bubble/elements/bombs/BsElm10015.h"

#include "bubble/board/BsKind.h"
#include "bubble/board/BsUtils.h"

using enum BsEventType;

namespace {

/// From going off to the deaths of the replaced neighbours and the explosions of further bombs.
constexpr float kSpread = 0.1f;

}  // namespace

BsEventReturn BsElm10015::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode) _onExplode(time, data, answer);
    if (type == Collision) _onCollision(time, data, answer);
    processDefaults({Drop, Dead, AttribsChanged, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10015::_onExplode(float time, const BsValue& data, BsEventReturn& answer) const {
    const BsValue& asked = data.get(kColorOption);
    // Only an int is a colour passed on by another paint bomb: a text or a float that reads as one is none. So is an
    // int that is no single one of the eight colours, which would paint bubbles that show and match none.
    if (asked.getType() == BsValue::Type::Int && BsColorUtils::getColorIndex(asked.asInt()) >= 0)
        return _applySkill(asked.asInt(), time, answer, true);
    const auto colors = BsColorUtils::getColors(BsUtils::getBoardVisibleRowsColor(board()));
    // With nothing to take a colour from, the bomb stays armed.
    if (!colors.empty()) _applySkill(colors[randomIndex(colors.size())], time, answer, false);
}

void BsElm10015::_onCollision(float time, const BsValue& data, BsEventReturn& answer) const {
    const BsEvent burst = explodeCollider(time, data);
    const BsBubbleObj* shot = board()->getBubble(burst.target);
    if (!shot || shot->getColor() == 0) return;
    const int color = shot->getColor();
    answer.add(newSkill(burst));
    _applySkill(color, time, answer, true);
}

void BsElm10015::_applySkill(int color, float time, BsEventReturn& answer, bool passColour) const {
    BSR_NewSkills_Data spread = newSkill();
    BsElementCreateParams plain = newElement(BsKind::kNormal, element()->getGridIndex());
    plain.initParams.attributes[BsAttr::kColor] = {true, color};
    answer.add(BSR_NewElement_Data{element()->getBubble(), std::move(plain)});
    _generateSkillsEventList(color, time, element()->getGridIndex(), spread.events, answer, passColour);
    answer.add(spread);
    answer.destroy = true;
}

void BsElm10015::_generateSkillsEventList(int color, float time, int grid, std::vector<BsEvent>& events,
                                          BsEventReturn& answer, bool passColour) const {
    BsValueArray replaced;
    std::vector<int> cells;
    BsGrid::getAroundGrids(BsGrid::indexToGrid(grid), 1, cells);
    for (int cell : cells) {
        const BsBubbleObj* neighbour = _standingBubble(cell);
        if (!neighbour) continue;
        if (neighbour->isExistsElementByTid(element()->getTid())) {
            BsValueMap options;
            if (passColour) options[kColorOption] = color;
            events.emplace_back(neighbour->getID(), time + kSpread, BSE_Explode_Data{std::move(options)});
            continue;
        }
        events.emplace_back(neighbour->getID(), time + kSpread, BSE_Dead_Data{});
        answer.add(newColoredBubble(color, cell));
        replaced.emplace_back(cell);
    }
    if (!replaced.empty()) answer.customAnimation.params[kNeighbourCells] = std::move(replaced);
}

const BsBubbleObj* BsElm10015::_standingBubble(int cell) const {
    // A cell that an earlier bomb has just painted holds its new bubble beside the old one, which dies a moment later.
    // Replacing the doomed one again would leave both new bubbles standing in one cell, so the one that stays counts.
    std::vector<int> ids;
    board()->findBubbles(cell, ids);
    for (int id : ids) {
        if (!board()->isExistsEventForBubble(id, {Dead})) return board()->getBubble(id);
    }
    return nullptr;
}
