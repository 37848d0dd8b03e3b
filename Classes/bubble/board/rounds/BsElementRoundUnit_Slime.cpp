/*
 * Spreads the two slime kinds by choosing target cells and queueing an event on the bubble each
 * spread starts from. The first kind is regrouped from the board in every round, and each
 * connected patch claims at most one neighbouring bubble. The second keeps the groups found at
 * construction and extends each by at most one cell per round, found by a search with a fixed
 * preference of directions. Neither changes a bubble itself, so targets already chosen in a round
 * are tracked in local sets.
 */
#include <algorithm>
#include <array>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/rounds/BsElementRoundUnit.h"

using engine::Vec2;

namespace {

constexpr std::array kSlimeDirections = {Grid_Left,  Grid_LeftTop,     Grid_RightTop,
                                         Grid_Right, Grid_RightBottom, Grid_LeftBottom};

/// The second slime moves by columns and rows, not by the six neighbours: right, left, down, up.
constexpr std::array kSlime2Steps = {Vec2(1, 0), Vec2(-1, 0), Vec2(0, -1), Vec2(0, 1)};
constexpr int kSlime2RowsAboveLowest = 9;

int stepByOffset(const BsBoardLayout& layout, int grid, const Vec2& step) {
    // Grid indices stand for axial cells, so the cell is converted to column and row, stepped, and
    // converted back.
    return BsGrid::gridToIndex(layout.offsetToAxial(layout.axialToOffset(BsGrid::indexToGrid(grid)) + step));
}

/// The member cells connected to `start` through the `steps`, without those already visited.
template <class Steps, class Move, class IsMember>
std::vector<int> collectPatch(int start, std::set<int>& visited, const Steps& steps, Move move, IsMember isMember) {
    std::vector<int> patch;
    const auto take = [&](int grid) {
        // Membership is tested first, so other cells do not enter `visited`. A start that belongs
        // to an earlier patch is refused and leaves the patch empty.
        if (isMember(grid) && visited.insert(grid).second) patch.push_back(grid);
    };
    take(start);
    // The patch is its own queue and grows during the loop, so it is walked by index.
    for (size_t next = 0; next < patch.size(); ++next) {
        for (const Vec2& step : steps) take(move(patch[next], step));
    }
    return patch;
}

/// From the top row down; within a row from the left for a `sense` of 1, from the right for -1.
void sortByRows(std::vector<int>& grids, float sense) {
    std::ranges::sort(grids, {}, [sense](int grid) {
        const Vec2 cell = BsGrid::indexToGrid(grid);
        // Negating y puts higher rows first. With a sense of 1 the cells (2, -3), (0, -3) and (5,
        // -1) come out as (5, -1), (0, -3), (2, -3).
        return std::pair(-cell.y, sense * cell.x);
    });
}

}  // namespace

int BsElementRoundUnit::_processSlim() {
    const auto isSlime = [this](int grid) { return _cellHolds(grid, BsKind::kSlime); };
    // Keyed by target, so two patches cannot claim one cell. The step is kept to find the way back
    // to the source.
    std::map<int, Vec2> stepOntoTarget;
    const auto chooseTarget = [&](const std::vector<int>& patch) {
        for (int source : patch) {
            for (const Vec2& step : kSlimeDirections) {
                const int target = BsGrid::step(source, step);
                const bool open = _board->findBubble(target) && !isSlime(target) &&
                                  _board->getLayout()->isGridValid(target) &&
                                  _board->isWithinMaxVisibleRow(BsGrid::indexToGrid(target));
                // The return limits a patch to one target. If another patch already holds this
                // cell, emplace fails and the search goes on with the next direction.
                if (open && stepOntoTarget.emplace(target, step).second) return;
            }
        }
    };

    std::set<int> visited;
    for (int grid : _getBottomBand()) {
        // The band supplies just the starting cells; a patch follows its slime above the band too.
        std::vector<int> patch = collectPatch(grid, visited, kSlimeDirections, BsGrid::step, isSlime);
        sortByRows(patch, 1);
        chooseTarget(patch);
    }

    for (const auto& [target, step] : stepOntoTarget) {
        // Stepping back from the target gives the slime cell that chose it, which is known to hold
        // a bubble.
        const BsBubbleObj* source = _board->findBubble(BsGrid::step(target, -step));
        _pushRound(source->getID(), {.params = {{"grid", target}, {"dir", BsGrid::gridToIndex(step)}}});
    }
    return static_cast<int>(stepOntoTarget.size());
}

void BsElementRoundUnit::_initSlim2Group() {
    const auto move = [this](int grid, const Vec2& step) { return stepByOffset(*_board->getLayout(), grid, step); };
    const auto isSlime = [this](int grid) { return _cellHolds(grid, BsKind::kSlime2); };
    std::set<int> grouped;
    for (const BsBubbleObj* bubble : _board->getBubbles()) {
        if (!bubble->isExistsElementByTid(BsKind::kSlime2) || !bubble->isBubbleInGrid()) continue;
        std::vector<int> group = collectPatch(bubble->randomBubbleGrid(), grouped, kSlime2Steps, move, isSlime);
        // Order matters later: a spread starts from the first suitable cell, so it prefers the
        // highest row and, within it, the rightmost cell.
        sortByRows(group, -1);
        if (!group.empty()) _slime2Groups.push_back(std::move(group));
    }
}

void BsElementRoundUnit::_processSlim2() {
    // A true answer from the delegate stops the second slime in all groups for this round.
    if (_board->getGameDelegate()->invokeMethod("func_eliminate_elements", {}).asBool()) return;
    // Shared by the groups, because a cell claimed by one does not yet hold slime on the board
    // when the next one searches.
    std::set<int> infected;
    for (std::vector<int>& group : _slime2Groups) _spreadSlime2(group, infected);
}

void BsElementRoundUnit::_spreadSlime2(std::vector<int>& group, std::set<int>& infected) {
    // Drops cells that lost their slime since the last round, and claimed cells that did not
    // receive it.
    std::erase_if(group, [this](int grid) { return !_cellHolds(grid, BsKind::kSlime2); });
    // With 14 rows this is -5, so the search may start in rows -5 to -14. It can still walk to
    // higher cells from there.
    const auto highestRow = static_cast<float>(kSlime2RowsAboveLowest - _board->getRowCount());
    const auto start = std::ranges::find_if(group, [&](int grid) { return BsGrid::indexToGrid(grid).y <= highestRow; });
    if (start == group.end()) return;

    // A stack for each step. The search always takes from the first one that holds anything.
    struct Candidate {
        int grid;
        int source;
    };
    std::array<std::vector<Candidate>, kSlime2Steps.size()> stacks;
    std::set<int> walked{*start};
    const auto lookAround = [&](int source) {
        for (size_t i = 0; i < stacks.size(); ++i) {
            const int grid = stepByOffset(*_board->getLayout(), source, kSlime2Steps[i]);
            const BsBubbleObj* bubble = _board->findBubble(grid);
            // Cells without a bubble, bubbles without colour and cells claimed this round are no
            // candidates.
            if (bubble && bubble->getColor() != 0 && !infected.contains(grid)) stacks[i].push_back({grid, source});
        }
    };

    lookAround(*start);
    while (true) {
        const auto stack = std::ranges::find_if(stacks, [](const auto& candidates) { return !candidates.empty(); });
        if (stack == stacks.end()) return;
        // The newest candidate of the first filled stack goes first, so the search runs right as
        // long as it can, then tries left, down and up. With plain coloured bubbles to the right
        // of the start and below it, the right one is taken.
        const auto [grid, source] = stack->back();
        stack->pop_back();
        // Several sources may have listed the same cell; the first one taken decides the source.
        if (!walked.insert(grid).second) continue;
        if (!_cellHolds(grid, BsKind::kSlime2)) {
            infected.insert(grid);
            // Added before the slime arrives, so that the next round can spread from this cell;
            // the clean-up at the start of that round checks it.
            group.push_back(grid);
            return _pushRound(_board->findBubble(source)->getID(), {.params = {{"grid", grid}}});
        }
        // Slime cells of another group are not walked through, so groups that have grown together
        // still spread separately.
        if (std::ranges::find(group, grid) != group.end()) lookAround(grid);
    }
}
