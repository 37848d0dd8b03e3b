/*
 * Carries a bubble away in three states. A take-off event suspends it (Waiting); the end of the
 * suspension picks a cell and starts the flight (Landing); the timer set for the arrival clears
 * the surroundings, lays out the copies and destroys the element. The steps run in separate calls
 * and pass on their work through the answer and _state. Other bats' landing agents are neither
 * chosen as a goal nor struck down, which keeps their cells booked.
 */
#include "bubble/elements/seekers/BsElm00063.h"

#include <algorithm>

#include "bubble/elements/winged/BsElmBat_Agent.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/ConfigData.h"

using engine::Vec2;
using enum BsEventType;

namespace {

// _flyTo sets its timer under this name, and processEvent lands at no other.
constexpr char kTimer[] = "bubble_attach";
constexpr int kRowsAboveLowest = 10;
constexpr int kMoveAction = 6;
constexpr float kFlightTime = 0.35f;

constexpr std::pair<const char*, BsEventType> kEventColumns[] = {
    {"collision", Collision}, {"match_col", MatchColor}, {"match_col_nei", NeighborMatchColor}};

}  // namespace

// Reads the table on first use and keeps the rows from then on. A row with 1 under "collision" and
// 0 in the other two columns holds Collision alone.
const std::vector<BsElm00063::_Condition>& BsElm00063::_conditions() {
    static const std::vector<_Condition> conditions = [] {
        std::vector<_Condition> rows;
        const ConfigData table("rt_tuntun.csv");
        table.foreachRows([&](int id) {
            _Condition& row = rows.emplace_back();
            BsStrUtils::parseTo(table.getStr(id, "elms"), row.kinds, ';');
            for (const auto& [column, event] : kEventColumns) {
                if (table.getInt(id, column) != 0) row.events.insert(event);
            }
        });
        return rows;
    }();
    return conditions;
}

BsEventReturn BsElm00063::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (type) {
        case Explode:
        case Drop: _flyStart(answer); break;
        // Unlike an explosion or a drop, these lift the bat only if a table row fits; otherwise
        // the answer stays empty, without the cover defaults.
        case Collision:
        case MatchColor:
        case NeighborMatchColor:
            if (_checkFly(type)) _flyStart(answer);
            break;
        case Custom:
            if (_state == State::Waiting && isSuspendEnd(data)) _chooseLanding(time, answer);
            break;
        case Timer:
            if (data.as<BSE_Timer_Data>().name == kTimer) _land(time, answer);
            break;
        default: processCoverDefaults(type, time, data, answer);
    }
    return answer;
}

// Equal size and every kind present together mean an exact match. A row of kinds 5 and 63 fits a
// bubble with just those two elements, not one with a third. A bubble that holds one kind twice
// fits no row.
bool BsElm00063::_checkFly(BsEventType type) const {
    return std::ranges::any_of(_conditions(), [&](const _Condition& condition) {
        return condition.events.contains(type) && condition.kinds.size() == bubble()->getElements().size() &&
               std::ranges::all_of(condition.kinds, [this](int tid) { return bubble()->isExistsElementByTid(tid); });
    });
}

void BsElm00063::_flyStart(BsEventReturn& answer) {
    // Set before the state is checked, so a blast or drop is also stopped while the bat waits or
    // flies, without a second suspension.
    answer.stop = true;
    if (_state != State::Resting) return;
    suspend(answer);
    _state = State::Waiting;
}

void BsElm00063::_chooseLanding(float time, BsEventReturn& answer) {
    const int lowestRow = -board()->getRowCount();
    std::vector<int> cells;
    // Rows count downwards as negative numbers. With 12 rows the search runs from -2 to -12; with
    // 8, the minimum caps the top at 0, giving 0 to -8.
    board()->getLayout()->getValidGrids(std::min(lowestRow + kRowsAboveLowest, 0), lowestRow, cells);
    // A bat's landing agent only holds its cell for that bat: it is a booking, not a bubble to land on.
    std::erase_if(cells, [this](int cell) {
        const BsBubbleObj* target = board()->findBubble(cell);
        // Empty cells are dropped too, so the bat heads for an occupied one. _flyTo tags its goal,
        // and the tag test passes over such cells.
        return !target || _isLandingAgent(*target) || board()->isAnyTagInGrid(cell);
    });
    if (cells.empty()) {
        answer.add(newSkill({element()->getBubble(), Explode, time}));
    } else {
        _state = State::Landing;
        _flyTo(cells[randomIndex(cells.size())], time, answer);
    }
    answer.add(BSR_UpdateAttribs_Data{{{BsAttr::kSuspended, 0}}});
}

// The first event starts the movement at once and the second assigns the cell on arrival. The
// deaths around the goal, the timer and the tag share that arrival time: a start at 10 puts them
// all at 10.35.
void BsElm00063::_flyTo(int cell, float time, BsEventReturn& answer) const {
    const float arrival = time + kFlightTime;
    const Vec2 goal = board()->getLayout()->gridToBoard(BsGrid::indexToGrid(cell));
    const BsActionAnimation move{
        kMoveAction, kFlightTime, {{"tar_pos_x", goal.x}, {"tar_pos_y", goal.y}, {"duration", kFlightTime}}};
    BSR_NewSkills_Data flight = newSkill({element()->getBubble(), time, BSE_SetGrid_Data{0, false, move}});
    flight.events.emplace_back(element()->getBubble(), arrival, BSE_SetGrid_Data{cell});
    _clearAround(cell, arrival, flight.events);
    answer.add(flight);
    answer.add(BSR_Timer_Data{kTimer, arrival});
    answer.add(BSR_GridTag_Data{board()->createInstanceId(), arrival, {cell}});
}

// Looks up the occupants at the moment of the call, although the deaths take effect at the given
// time. A bubble that arrives in between is missed, which is why _land calls it again.
void BsElm00063::_clearAround(int cell, float time, std::vector<BsEvent>& events) const {
    std::vector<int> cells{cell};
    BsGrid::getAroundGrids(BsGrid::indexToGrid(cell), 1, cells);
    std::vector<int> occupants;
    for (int index : cells) board()->findBubbles(index, occupants);
    for (int id : occupants) {
        // Spared, so that the other bat's cell stays held and no copy is set down where it will settle.
        if (!_isLandingAgent(*board()->getBubble(id))) events.emplace_back(id, time, BSE_Dead_Data{});
    }
}

bool BsElm00063::_isLandingAgent(const BsBubbleObj& bubble) {
    return bubble.isExistsElementByTid(BsElmBat_Agent::kKind);
}

void BsElm00063::_land(float time, BsEventReturn& answer) {
    // With detach false, this ends the bubble's time out of the grid.
    answer.add(BSR_BubbleAndGrid_Data{false});
    answer.destroy = true;
    _state = State::Resting;

    // Another bat may have landed close by during the flight, and two bubbles must not share a cell.
    std::vector<BsEvent> latecomers;
    _clearAround(element()->getGridIndex(), time, latecomers);
    if (!latecomers.empty()) answer.add(BSR_NewSkills_Data{board()->createInstanceId(), latecomers});

    const std::vector<BsElementObj*>& stack = bubble()->getElements();
    // Takes the elements listed after the bat, last one first: [A, bat, B, C] gives [C, B]. Those
    // before the bat are not copied, and with none after it the landing leaves no copies.
    const std::vector<BsElementObj*> beneath(stack.rbegin(), std::find(stack.rbegin(), stack.rend(), element()));
    if (beneath.empty()) return;
    std::vector<int> neighbors;
    BsGrid::getAroundGrids(grid(), 1, neighbors);
    for (int cell : neighbors) {
        // The latecomers are still on the board during this call, so they are passed along to
        // count as gone.
        if (!board()->getLayout()->isGridValid(cell) || _isClaimed(cell, latecomers)) continue;
        BSR_NewBubble_Data copy{board()->createInstanceId()};
        for (const BsElementObj* original : beneath) {
            // Each copied element gets its own id and starts from the original's initial
            // parameters, so attributes changed during play do not carry over.
            copy.elements.push_back({original->getTid(), board()->createInstanceId(), cell, original->getInitParams()});
        }
        answer.add(copy);
    }
}

bool BsElm00063::_isClaimed(int cell, const std::vector<BsEvent>& dying) const {
    // What the landing has just struck down leaves room; anything else keeps the cell, and so does a bubble that is
    // out of the grid with this cell as its own, such as a bat's about to settle there: a copy would share it.
    std::vector<int> occupants;
    board()->findBubbles(cell, occupants);
    const auto dies = [&](int id) {
        return std::ranges::any_of(dying, [id](const BsEvent& e) { return e.target == id; });
    };
    // An empty cell passes this test, since all_of holds for an empty list, and is then checked
    // against the bubbles out of the grid. The bat's own bubble is exempt there, or it could claim
    // cells itself.
    if (!std::ranges::all_of(occupants, dies)) return true;
    return std::ranges::any_of(board()->getBubbles(), [&](const BsBubbleObj* other) {
        return other->getID() != element()->getBubble() && !other->isBubbleInGrid() &&
               other->getOccAreas().contains(cell);
    });
}
