/*
 * Runs the bat's rescue as a cycle of three states. A Drop while Attached suspends the bubble, the
 * end of the suspension starts a flight to a random perch, and a landing timer makes it Attached
 * again, ready for another rescue. During the flight an agent element in its own bubble holds the
 * perch. If there is no perch at all, the bubble explodes.
 */
#include "bubble/elements/winged/BsElm00048.h"

#include <algorithm>

#include "bubble/elements/winged/BsElmBat_Agent.h"

namespace {

constexpr char kLandingTimer[] = "bubble_attach";
constexpr int kPerchColumns = 10;
constexpr int kPerchRowsAboveLowest = 3;
constexpr int kMoveAction = 6;
constexpr float kFlightSeconds = 0.35f;

}  // namespace

BsEventReturn BsElm00048::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case BsEventType::Custom:
            if (_state == State::Hanging && isSuspendEnd(data)) _endSuspension(time, answer);
            break;
        case BsEventType::Explode: answer.destroy = true; break;
        case BsEventType::Drop: _hang(answer); break;
        case BsEventType::Timer:
            // Timers with other names are ignored; only the landing timer ends the flight.
            if (data.as<BSE_Timer_Data>().name != kLandingTimer) break;
            answer.add(BSR_BubbleAndGrid_Data{.detach = false});
            _state = State::Attached;
            break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

void BsElm00048::_hang(BsEventReturn& answer) {
    // Set in every state, so a Drop that comes while hanging or flying is stopped too, without
    // suspending the bubble twice.
    answer.stop = true;
    if (_state != State::Attached) return;
    suspend(answer);
    _state = State::Hanging;
}

void BsElm00048::_endSuspension(float time, BsEventReturn& answer) {
    // Rows count downwards from 0 as negative numbers. With 12 rows the search covers -12 to -9,
    // and if that is full, row -13 just below. With 2 rows the upper bound is cut from 1 to 0.
    const int lowest = -board()->getRowCount();
    std::vector<int> perches = _findPerches(lowest, std::min(lowest + kPerchRowsAboveLowest, 0));
    if (perches.empty()) perches = _findPerches(lowest - 1, lowest - 1);

    if (perches.empty()) {
        answer.add(newSkill({element()->getBubble(), BsEventType::Explode, time}));
    } else {
        _state = State::Flying;
        _flyTo(perches[randomIndex(perches.size())], time, answer);
    }
    // Cleared on both paths, whether the bubble flies or explodes.
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kSuspended, 0}}});
}

void BsElm00048::_flyTo(int perch, float time, BsEventReturn& answer) const {
    const int agentBubble = board()->createInstanceId();
    // The agent stands on the perch from the start of the flight, so findBubble can report the
    // cell as taken before the bat lands.
    BsElementCreateParams agent{BsElmBat_Agent::kKind, board()->createInstanceId(), perch};
    agent.initParams.attributes["bat_elm"] = {true, element()->getInstanceID()};
    agent.initParams.occupiedGrid = {{0, 0}};
    answer.add(BSR_NewBubble_Data{agentBubble, {agent}});

    const float arrival = time + kFlightSeconds;
    answer.add(BSR_Timer_Data{kLandingTimer, arrival});

    const engine::Vec2 goal = board()->getLayout()->gridToBoard(BsGrid::indexToGrid(perch));
    const BsActionAnimation move{
        kMoveAction, kFlightSeconds, {{"tar_pos_x", goal.x}, {"tar_pos_y", goal.y}, {"duration", kFlightSeconds}}};
    BSR_NewSkills_Data flight = newSkill();
    // The first SetGrid carries the movement and the second, at arrival, the perch itself. The
    // agent's Drop comes last and destroys it, since its work ends when the bat takes the cell.
    flight.events.emplace_back(element()->getBubble(), time, BSE_SetGrid_Data{0, false, move});
    flight.events.emplace_back(element()->getBubble(), arrival, BSE_SetGrid_Data{perch});
    flight.events.emplace_back(agentBubble, arrival, BSE_Drop_Data{});
    answer.add(flight);
}

std::vector<int> BsElm00048::_findPerches(int firstRow, int lastRow) const {
    std::vector<int> perches;
    for (int column = 0; column < kPerchColumns; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            const engine::Vec2 cell = board()->getLayout()->offsetToAxial({column, row});
            if (!board()->findBubble(cell) && !BsGrid::getAroundBubblesSpecific(board(), cell, 1).empty()) {
                perches.push_back(BsGrid::gridToIndex(cell));
            }
        }
    }
    return perches;
}
