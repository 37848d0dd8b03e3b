#include "bubble/elements/seekers/BsElm00056.h"

#include <utility>
#include "bubble/board/BsPaperPlaneAction.h"

using engine::Vec2;
using enum BsEventType;

namespace {

constexpr size_t kSmallestTurn = 60;
constexpr size_t kTurnSizes = 60;
constexpr float kExitMargin = 100;
constexpr float kExitClimb = 120;
constexpr float kRingDelay = 0.1f;

}  // namespace

BsEventReturn BsElm00056::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode:
        case MatchColor: _invoke(answer); break;
        case AttribsChanged:
            if (!hasMainElement()) _invoke(answer);
            break;
        case Custom:
            if (_invoked && isSuspendEnd(data)) _fly(time, answer);
            break;
        case Drop: answer.destroy = true; break;
        case ModifyAttribs:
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
    const BsBubbleObj* target = _chooseTarget();
    const Vec2 start = board()->getLayout()->gridToBoard(grid());
    const Vec2 end = target ? board()->getLayout()->gridToBoard(target->getGrid()) : _chooseExit(start);
    const auto radius = static_cast<float>(kSmallestTurn + randomIndex(kTurnSizes));
    const float duration = BsPaperPlaneAction::getDuration(radius, start, end);
    answer.actionAnimation = {kFlightAction,
                              duration,
                              {{"startX", start.x},
                               {"startY", start.y},
                               {"endX", end.x},
                               {"endY", end.y},
                               {"radius", radius},
                               {"duration", duration}}};
    answer.destroy = true;
    if (!target) return;

    BSR_NewSkills_Data strike = newSkill({target->getID(), Explode, time + duration});
    _generateSkillsEventList(time + duration, target->randomBubbleGrid(), strike.events);
    answer.add(strike);
}

const BsBubbleObj* BsElm00056::_chooseTarget() const {
    const std::set<BsEventType> pending{Explode, Collision, Drop, MatchColor, NeighborMatchColor, Dead};
    return board()->getBubble(board()->randomBubble([&](const BsBubbleObj* other) {
        return other->getID() != element()->getBubble() && board()->isWithinMaxVisibleRow(other->getGrid()) &&
               !board()->isExistsEventForBubble(other->getID(), pending);
    }));
}

Vec2 BsElm00056::_chooseExit(const Vec2& start) const {
    const BsBoardLayout& layout = *board()->getLayout();
    const float width = 2 * layout.getBubbleRadius() * static_cast<float>(layout.getColumnCount());
    const float x = randomIndex(2) == 0 ? width + kExitMargin : -kExitMargin;
    return layout.gridToBoard(layout.boardToGrid({x, start.y + kExitClimb}));
}

void BsElm00056::_generateSkillsEventList(float time, int grid, std::vector<BsEvent>& events) const {
    for (int id : BsGrid::getAroundBubblesSpecific(board(), BsGrid::indexToGrid(grid), 1))
        events.emplace_back(id, Explode, time + kRingDelay);
}
