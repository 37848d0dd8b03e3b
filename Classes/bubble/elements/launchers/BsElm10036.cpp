/*
 * Makes a bubble in two steps: a round picks a colour and a cell and stores them in a timer, and
 * half a second later that timer creates the bubble. The object keeps no state of its own between
 * the two; all that the second step needs travels in the timer's parameters.
 */
#include "bubble/elements/launchers/BsElm10036.h"

#include <set>

using engine::Vec2;
using enum BsEventType;

namespace {

constexpr int kFarthestRing = 10;
constexpr int kNoColor = -1;
constexpr int kNoCell = -1;

}  // namespace

BsEventReturn BsElm10036::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (type == Round) _onRound(time, data, answer);
    if (type == Timer) _createBubble(data, answer);
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10036::_onRound(float time, const BsValue& data, BsEventReturn& answer) const {
    // Drawn before anything else, as replays count on it.
    const int color = _randomColor();
    if (color <= 0 || !isOwnRound(data) || !isVisible()) return;
    const int cell = _findCell();
    if (cell == kNoCell) return;
    // The cell is not booked during the flight, so _createBubble tests it again.
    answer.add(BSR_Timer_Data{kTimer, time + kFlight, {{"color", color}, {"grid", cell}}});
}

int BsElm10036::_randomColor() const {
    const BsBoardLayout& layout = *board()->getLayout();
    const int lowest = static_cast<int>(board()->getLeftBottomGrid().y);
    std::set<int> colors;
    // One row more than the visible ones: the last row is included.
    for (int row = lowest; row <= lowest + layout.getMaxVisibleRow(); ++row) {
        for (int column = 0; column < layout.getColumnCount(); ++column) {
            if (const BsBubbleObj* bubble = board()->findBubble(layout.offsetToAxial({column, row}))) {
                // A bubble of several colours counts for each of them, and the set holds a colour
                // once: five bubbles of one colour and one of another give both colours an even
                // chance.
                for (BsBubColor single : BsColorUtils::getColors(bubble->getColor())) colors.insert(single);
            }
        }
    }
    if (colors.empty()) return kNoColor;
    return *std::next(colors.begin(), static_cast<std::ptrdiff_t>(randomIndex(colors.size())));
}

int BsElm10036::_findCell() const {
    for (int ring = 1; ring <= kFarthestRing; ++ring) {
        // A new list for each ring, so the search ends at the nearest ring with a fitting cell;
        // within a ring the order of getAroundGrids decides.
        std::vector<Vec2> cells;
        BsGrid::getAroundGrids(grid(), ring, cells);
        for (const Vec2& cell : cells) {
            // Only real cells: a ring also reaches beyond the walls and above the top.
            if (board()->getLayout()->isGridValid(cell) && board()->isWithinMaxVisibleRow(cell) &&
                !board()->findBubble(cell))
                return BsGrid::gridToIndex(cell);
        }
    }
    return kNoCell;
}

void BsElm10036::_createBubble(const BsValue& data, BsEventReturn& answer) const {
    const auto timer = data.as<BSE_Timer_Data>();
    // The name is tested first, as the parameters of another timer need not hold the keys read
    // below.
    if (timer.name != kTimer) return;
    const int cell = timer.params.at("grid").asInt();
    if (!board()->findBubble(cell)) answer.add(newColoredBubble(timer.params.at("color").asInt(), cell));
}
