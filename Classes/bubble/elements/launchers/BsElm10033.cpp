/*
 * Runs a launcher through three states in one direction: a colour match wakes it, its next own
 * round launches, and the named timer creates the bubbles and destroys it. _launch picks cells and
 * colours and packs both into the timer, so _createBubbles works from that data alone. The chosen
 * cells are tagged until the landing, and _findGaps passes over tagged cells, which keeps a second
 * launcher from picking them.
 */
#include "bubble/elements/launchers/BsElm10033.h"

#include <set>

#include "bubble/board/BsUtils.h"

using engine::Vec2;
using enum BsEventType;

namespace {

constexpr int kColumns = 11;
/// The launch starts this many rows below the lowest one.
constexpr int kRowsBelow = 2;
/// The longest climb from there to a bubble.
constexpr int kClimb = 13;
constexpr size_t kMostBubbles = 2;

}  // namespace

BsEventReturn BsElm10033::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    switch (_state) {
        case State::Waiting:
            // An explosion ends the launcher in this state; once woken, it answers nothing but its
            // round and then its timer.
            answer.destroy = type == Explode;
            if (type == MatchColor) {
                _state = State::Woken;
                answer.add(BSR_BubbleAndGrid_Data{true});
            }
            processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
            break;
        case State::Woken:
            if (type == Round && isOwnRound(data)) {
                _state = State::Launching;
                _launch(time, answer);
            }
            break;
        case State::Launching:
            if (type == Timer && data.as<BSE_Timer_Data>().name == kTimer) _createBubbles(data, answer);
            break;
    }
    return answer;
}

// Each column is climbed from below until the next cell holds a bubble, and the cell before it is
// the gap. With the lowest row at 0 the climb starts at row -2 and tests rows -1 to 11; a column
// with no bubble there gives no gap.
std::vector<int> BsElm10033::_findGaps() const {
    const BsBoardLayout& layout = *board()->getLayout();
    const int startRow = static_cast<int>(board()->getLeftBottomGrid().y) - kRowsBelow;
    std::set<int> gaps;
    for (int column = 0; column < kColumns; ++column) {
        Vec2 cell = layout.offsetToAxial({column, startRow});
        for (int step = 0; step < kClimb; ++step) {
            // Up left and up right by turns keeps to one column.
            const Vec2 next = cell + (step % 2 == 0 ? Grid_LeftTop : Grid_RightTop);
            if (board()->findBubble(next)) {
                gaps.insert(BsGrid::gridToIndex(cell));
                break;
            }
            cell = next;
        }
    }
    std::vector<int> kept;
    for (int gap : gaps) {
        // The climb may end outside a shorter row, so each gap is checked against the width of its
        // own row.
        const Vec2 offset = layout.axialToOffset(BsGrid::indexToGrid(gap));
        if (offset.x >= 0 && offset.x < static_cast<float>(layout.getGridCountByRow(static_cast<int>(offset.y))) &&
            !board()->isAnyTagInGrid(gap))
            kept.push_back(gap);
    }
    return kept;
}

void BsElm10033::_launch(float time, BsEventReturn& answer) const {
    // Surplus gaps are struck out at random: five gaps take three draws to leave two.
    std::vector<int> gaps = _findGaps();
    while (gaps.size() > kMostBubbles) gaps.erase(gaps.begin() + static_cast<std::ptrdiff_t>(randomIndex(gaps.size())));
    const auto colors = BsColorUtils::getColors(BsUtils::getBoardVisibleRowsColor(board()));
    BsValueArray throws;
    std::set<int> booked;
    // With no colour in view there is nothing to throw; the timer still ends the launcher.
    for (int gap : colors.empty() ? std::vector<int>{} : gaps) {
        throws.emplace_back(BsValueMap{{"grid", gap}, {"col", static_cast<int>(colors[randomIndex(colors.size())])}});
        booked.insert(gap);
    }
    const float landing = time + kFlight;
    answer.add(BSR_GridTag_Data{board()->createInstanceId(), landing, std::move(booked)});
    answer.add(BSR_Timer_Data{kTimer, landing, {{"data", std::move(throws)}}});
}

void BsElm10033::_createBubbles(const BsValue& data, BsEventReturn& answer) const {
    const auto timer = data.as<BSE_Timer_Data>();
    for (const BsValue& entry : timer.params.at("data").asValueArray()) {
        const int cell = entry.at("grid").asInt();
        // The cell may have been filled during the flight; its throw is then dropped.
        if (!board()->findBubble(cell)) answer.add(newColoredBubble(entry.at("col").asInt(), cell));
    }
    answer.destroy = true;
}
