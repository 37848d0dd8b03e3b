#include "bubble/board/BsBoardSlot.h"

#include <algorithm>

#include "bubble/board/BsBubbleObj.h"
#include "bubble/board/BsGrid.h"

namespace {

void addCount(std::map<int, int>& counts, float key, int change) {
    const auto entry = counts.try_emplace(static_cast<int>(key)).first;
    if ((entry->second += change) == 0) counts.erase(entry);
}

int lowestKey(const std::map<int, int>& counts) {
    return counts.empty() ? 0 : std::min(counts.begin()->first, 0);
}

template <class Grids>
void appendOccupantsOnce(const BsBoardSlot& slot, const Grids& grids, std::vector<int>& ids) {
    std::vector<int> all;
    for (int grid : grids) slot.getOccupantBubbles(grid, all);
    std::set<int> seen;
    std::ranges::copy_if(all, std::back_inserter(ids), [&](int id) { return seen.insert(id).second; });
}

}  // namespace

// Each change gathers its cells in a set of its own rather than in one kept and cleared between calls: the set that
// the callback is handed then stays whole whatever the callback goes on to do. A change covers a few cells, and with
// such sets filling and bursting a board still take time linear in its bubbles.
void BsBoardSlot::occupy(BsBubbleObj* bubble) {
    if (isBubbleInSlot(bubble->getID())) return;
    std::set<int> changed;
    _occFill(bubble, changed);
    _onChange(changed, bubble->getID());
}

void BsBoardSlot::occupyUpdate(BsBubbleObj* bubble) {
    if (!isBubbleInSlot(bubble->getID())) return;
    std::set<int> changed;
    _occRemove(bubble, changed);
    _occFill(bubble, changed);
    _onChange(changed, bubble->getID());
}

void BsBoardSlot::occupyRelease(BsBubbleObj* bubble) {
    if (!isBubbleInSlot(bubble->getID())) return;
    std::set<int> changed;
    _occRemove(bubble, changed);
    _bubbles.erase(bubble->getID());
    bubble->_inSlot = false;
    _onChange(changed, bubble->getID());
}

// The board calls this as a bubble ends, whose last element has already taken its cells away: so the entries stay as
// many as the bubbles on the board, where an entry left for every bubble that ended would grow through a level.
void BsBoardSlot::forget(int bubbleId) {
    _bubbles.erase(bubbleId);
}

void BsBoardSlot::_occFill(BsBubbleObj* bubble, std::set<int>& changed) {
    const BsGridArea& area = bubble->getOccAreas();
    _bubbles[bubble->getID()].assign(area.begin(), area.end());
    bubble->_inSlot = true;
    for (int grid : area) {
        _cells.add(grid, bubble);
        _updateLeftBottomGrid(grid, +1);
        changed.insert(grid);
    }
}

void BsBoardSlot::_occRemove(BsBubbleObj* bubble, std::set<int>& changed) {
    for (int grid : _bubbles.at(bubble->getID())) {
        _cells.remove(grid, bubble);
        _updateLeftBottomGrid(grid, -1);
        changed.insert(grid);
    }
}

void BsBoardSlot::_updateLeftBottomGrid(int grid, int change) {
    const engine::Vec2 cell = BsGrid::indexToGrid(grid);
    addCount(_occupantsByQ, cell.x, change);
    addCount(_occupantsByR, cell.y, change);
}

// While no cell is taken this is (0, 0), the top row, rather than a sentinel such as the largest float: every caller
// turns it into an int (the row count, loops from the lowest row, the rows that the view lays out), where a value
// beyond an int's range would be an undefined cast or a loop over billions of rows.
engine::Vec2 BsBoardSlot::getLeftBottomGrid() const {
    return {lowestKey(_occupantsByQ), lowestKey(_occupantsByR)};
}

std::span<BsBubbleObj* const> BsBoardSlot::getOccupants(int grid) const {
    return _cells.find(grid);
}

int BsBoardSlot::getOccupantBubble(int grid) const {
    const auto occupants = getOccupants(grid);
    return occupants.empty() ? 0 : occupants.back()->getID();
}

void BsBoardSlot::getOccupantBubbles(int grid, std::vector<int>& ids) const {
    const auto occupants = getOccupants(grid);
    for (auto bubble = occupants.rbegin(); bubble != occupants.rend(); ++bubble) ids.push_back((*bubble)->getID());
}

void BsBoardSlot::getOccupantBubbles(const std::vector<int>& grids, std::vector<int>& ids) const {
    appendOccupantsOnce(*this, grids, ids);
}

void BsBoardSlot::getOccupantBubbles(const std::set<int>& grids, std::vector<int>& ids) const {
    appendOccupantsOnce(*this, grids, ids);
}
