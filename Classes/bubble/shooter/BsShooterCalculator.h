#pragma once

#include <array>
#include <vector>

#include "bubble_sdk/Utils/BsMathUtils.h"
#include "engine/scene/Layer.h"

class BsBoard;
class BsBoardLayer;
class BsBubbleObj;

/// Works out where a shot goes: its path between the walls and the cell in which it lands. Points are in its own space,
/// and it belongs directly under the board layer.
class BsShooterCalculator final : public engine::Layer {
public:
    enum DestMode { kBeforeBubble = 0, kOnBubble = 1 };

    static BsShooterCalculator* create(BsBoardLayer* boardLayer, const engine::Vec2& lowerLeft,
                                       const engine::Vec2& upperRight);

    /// Places the four walls.
    void setRect(const engine::Vec2& lowerLeft, const engine::Vec2& upperRight);

    /// Whether there is a landing cell; only then is `landingCell` written. `reachable` turns false for one that lies
    /// in a side wall. `maxLines` limits the segments unless it is 0.
    bool aim(int destMode, const engine::Vec2& start, const engine::Vec2& target, engine::Vec2& landingCell,
             bool& reachable, int maxLines, bool stopAtTopline);

    // The results of the latest aim. Lists are appended to.
    void getLines(std::vector<BsMathUtils::Line>& lines) const;
    void getCrossedGrids(std::vector<engine::Vec2>& grids) const;
    /// The cell of the bubble that a `kBeforeBubble` aim stopped in front of, or -1.
    int getReachGridIndex() const { return _reachGridIndex; }

    /// Appends the cells that a segment passes, each once and in order.
    void findIntersectGrid(const engine::Vec2& a, const engine::Vec2& b, std::vector<engine::Vec2>& grids) const;

    engine::Vec2 _local2board(const engine::Vec2& point) const;
    engine::Vec2 _board2local(const engine::Vec2& point) const;

private:
    enum WallIndex { kTop, kRight, kBottom, kLeft, kWallCount };

    struct Segment {
        BsMathUtils::Line line;
        /// Where its cells start in `_crossedGrids`.
        size_t firstCell;
    };

    explicit BsShooterCalculator(BsBoardLayer* boardLayer);

    engine::Mat4 _localToBoardTransform() const;
    /// Calls `visit` for each cell of the segment until it answers true, and tells whether it did.
    template <typename Visit>
    bool _walkCells(const BsMathUtils::Line& segment, Visit visit) const;
    /// Follows the ray up to the first blocking bubble, and tells whether it met one.
    bool _trace(BsMathUtils::Ray ray, int maxLines, bool stopAtTopline);
    bool _touchesBubbleAtTop(const BsMathUtils::Line& segment) const;
    static bool _isBubbleCrossable(const BsBubbleObj* bubble);
    engine::Vec2 _centerOf(const engine::Vec2& cell) const;
    /// Whether a shot may land in the cell: one of the layout's, and clear of the side walls.
    bool _canHold(const engine::Vec2& cell) const;
    bool _isClearOfSideWalls(const engine::Vec2& cell) const;
    /// A cell that touches no bubble gives way to a neighbour that does.
    engine::Vec2 _specialTreatment(const engine::Vec2& cell) const;
    void _trim(BsMathUtils::Line& line, const engine::Vec2& cell) const;

    BsBoardLayer* _boardLayer;
    BsBoard* _board;
    std::array<BsMathUtils::Line, kWallCount> _walls{};
    /// After an aim, only those up to the landing cell.
    std::vector<Segment> _segments;
    std::vector<engine::Vec2> _crossedGrids;
    int _reachGridIndex = -1;
};
