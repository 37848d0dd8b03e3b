#pragma once

#include <functional>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "bubble/board/BsCellTable.h"
#include "engine/core/Math.h"

class BsBubbleObj;

/// Which bubbles occupy which cells. A bubble may cover several cells, and several bubbles may share one. A bubble
/// that is registered here is attached to the grid.
class BsBoardSlot {
public:
    /// Told the cells that a bubble entered or left. It must not change the slot.
    using ChangeCallback = std::function<void(const std::set<int>& grids, int bubbleId)>;

    explicit BsBoardSlot(ChangeCallback onChange) : _onChange(std::move(onChange)) {}

    /// Registers an unregistered bubble with its area.
    void occupy(BsBubbleObj* bubble);
    /// Reads a registered bubble's area again and makes it the most recent occupant of its cells.
    void occupyUpdate(BsBubbleObj* bubble);
    void occupyRelease(BsBubbleObj* bubble);
    /// Drops the entry of a bubble that has ended, and so covers no cell, without a callback.
    void forget(int bubbleId);

    bool isBubbleInSlot(int bubbleId) const { return _bubbles.contains(bubbleId); }
    /// In order of arrival; valid until the slot changes.
    std::span<BsBubbleObj* const> getOccupants(int grid) const;
    /// The same the first time that one drop pass asks for the cell, and empty after, so that the pass meets each
    /// cell's occupants once. `pass` differs from pass to pass.
    std::span<BsBubbleObj* const> getOccupantsOnce(int grid, int pass) { return _cells.findUnmarked(grid, pass); }
    int getOccupantCount(int grid) const { return static_cast<int>(getOccupants(grid).size()); }
    /// The id of the most recent occupant, 0 for a free cell.
    int getOccupantBubble(int grid) const;
    /// Appends the ids of the occupants, most recent first, each once.
    void getOccupantBubbles(int grid, std::vector<int>& ids) const;
    void getOccupantBubbles(const std::vector<int>& grids, std::vector<int>& ids) const;
    void getOccupantBubbles(const std::set<int>& grids, std::vector<int>& ids) const;
    /// The smallest q and the smallest r of all occupied cells, neither above 0.
    engine::Vec2 getLeftBottomGrid() const;

private:
    void _occFill(BsBubbleObj* bubble, std::set<int>& changed);
    void _occRemove(BsBubbleObj* bubble, std::set<int>& changed);
    void _updateLeftBottomGrid(int grid, int change);

    BsCellTable _cells;
    std::unordered_map<int, std::vector<int>> _bubbles;  ///< the cells of each bubble as of its last fill
    std::map<int, int> _occupantsByQ;
    std::map<int, int> _occupantsByR;
    ChangeCallback _onChange;
};
