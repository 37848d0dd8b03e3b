#include "bubble/shooter/BsShooterCalculator.h"

#include <algorithm>

#include "base/Numbers.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/view/BsBoardLayer.h"

using namespace engine;
using BsMathUtils::Line;

namespace {

constexpr float kSampleSpacing = 10;
/// The most samples a segment is walked by, a million units: far more than any board holds, so a walk of a segment
/// that runs off the board (as `findIntersectGrid` may be given) ends, where a count of samples held in a float stopped
/// growing at 2^24 and never reached the end of a segment of 2e8 units.
constexpr int kMostSamples = 100'000;
constexpr size_t kMaxSegments = 128;
/// A cell whose centre is this close to a side wall cannot hold a bubble.
constexpr float kWallMargin = 4;
/// How far before the top wall the touched cell is read.
constexpr float kTopProbe = 5;

}  // namespace

BsShooterCalculator* BsShooterCalculator::create(BsBoardLayer* boardLayer, const Vec2& lowerLeft,
                                                 const Vec2& upperRight) {
    auto* calculator = autoreleased(new BsShooterCalculator(boardLayer));
    calculator->setRect(lowerLeft, upperRight);
    return calculator->init() ? calculator : nullptr;
}

BsShooterCalculator::BsShooterCalculator(BsBoardLayer* boardLayer)
    : _boardLayer(boardLayer), _board(boardLayer->getBoard()) {}

void BsShooterCalculator::setRect(const Vec2& lowerLeft, const Vec2& upperRight) {
    const Vec2 upperLeft(lowerLeft.x, upperRight.y);
    const Vec2 lowerRight(upperRight.x, lowerLeft.y);
    _walls = {{{upperLeft, upperRight}, {upperRight, lowerRight}, {lowerRight, lowerLeft}, {lowerLeft, upperLeft}}};
}

// Not by way of the world: its rounding depends on the window, and a replay must land in the same cells in any window.
Mat4 BsShooterCalculator::_localToBoardTransform() const {
    return _boardLayer->getTransformLayer()->getParentToNodeTransform() * getNodeToParentTransform();
}

Vec2 BsShooterCalculator::_local2board(const Vec2& point) const {
    return transformPoint(_localToBoardTransform(), point);
}

Vec2 BsShooterCalculator::_board2local(const Vec2& point) const {
    return transformPoint(getParentToNodeTransform(),
                          transformPoint(_boardLayer->getTransformLayer()->getNodeToParentTransform(), point));
}

template <typename Visit>
bool BsShooterCalculator::_walkCells(const Line& segment, Visit visit) const {
    const float steps = glm::distance(segment.a, segment.b) / kSampleSpacing;
    if (!std::isfinite(steps)) return false;
    const Mat4 toBoard = _localToBoardTransform();
    const Vec2 from = transformPoint(toBoard, segment.a);
    const Vec2 step = steps > 0 ? (transformPoint(toBoard, segment.b) - from) / steps : Vec2(0);

    // A line can come back to a cell only while it runs along the edge between that cell and the next.
    Vec2 last(NAN), beforeLast(NAN);
    const int samples = base::truncate(std::min(steps, static_cast<float>(kMostSamples)));
    for (int k = 0; k <= samples; ++k) {
        const Vec2 cell = _board->getLayout()->boardToGrid(from + step * static_cast<float>(k));
        if (cell == last || cell == beforeLast) continue;
        if (visit(cell)) return true;
        beforeLast = std::exchange(last, cell);
    }
    return false;
}

void BsShooterCalculator::findIntersectGrid(const Vec2& a, const Vec2& b, std::vector<Vec2>& grids) const {
    _walkCells({a, b}, [&](const Vec2& cell) {
        grids.push_back(cell);
        return false;
    });
}

bool BsShooterCalculator::aim(int destMode, const Vec2& start, const Vec2& target, Vec2& landingCell, bool& reachable,
                              int maxLines, bool stopAtTopline) {
    _segments.clear();
    _crossedGrids.clear();
    _reachGridIndex = -1;
    reachable = true;
    if (target.y < start.y || target == start || (destMode != kBeforeBubble && destMode != kOnBubble)) return false;

    const bool blocked = _trace({start, glm::normalize(target - start)}, maxLines, stopAtTopline);
    size_t end = _crossedGrids.size();
    if (blocked && destMode == kBeforeBubble) _reachGridIndex = BsGrid::gridToIndex(_crossedGrids[--end]);
    while (end > 0 && !_canHold(_crossedGrids[end - 1])) --end;
    std::erase_if(_segments, [end](const Segment& segment) { return segment.firstCell >= end; });
    if (end == 0) return false;

    landingCell = _crossedGrids[end - 1];
    if (AbTestMgr::getInstance()->isOsmianLevel()) landingCell = _specialTreatment(landingCell);
    reachable = _isClearOfSideWalls(landingCell);
    _trim(_segments.back().line, landingCell);
    return true;
}

bool BsShooterCalculator::_trace(BsMathUtils::Ray ray, int maxLines, bool stopAtTopline) {
    const auto blocks = [this](const Vec2& cell) {
        _crossedGrids.push_back(cell);
        return !_isBubbleCrossable(_board->findBubble(cell));
    };
    for (bool moved = true; moved && _segments.size() <= kMaxSegments;) {
        moved = false;
        for (int wall = 0; wall < kWallCount; ++wall) {
            BsMathUtils::Ray reflected;
            if (!BsMathUtils::getReflecttRay(ray, _walls[wall], reflected)) continue;
            if (maxLines >= 1 && std::ssize(_segments) >= maxLines) return false;

            const Line line{ray.origin, reflected.origin};
            _segments.push_back({line, _crossedGrids.size()});
            if (_walkCells(line, blocks)) return true;
            if (wall == kBottom || (wall == kTop && (stopAtTopline || _touchesBubbleAtTop(line)))) return false;
            ray = reflected;
            moved = true;
        }
    }
    return false;
}

bool BsShooterCalculator::_touchesBubbleAtTop(const Line& segment) const {
    const Vec2 probe = segment.b - glm::normalize(segment.b - segment.a) * kTopProbe;
    const Vec2 cell = _board->getLayout()->boardToGrid(_local2board(probe));
    return std::ranges::any_of(BsGrid::kDirections, [&](const Vec2& step) {
        return step.y <= 0 && !_isBubbleCrossable(_board->findBubble(cell + step));
    });
}

bool BsShooterCalculator::_isBubbleCrossable(const BsBubbleObj* bubble) {
    return !bubble || bubble->getAttribute("瞄准线可穿透").asInt() == 1;
}

Vec2 BsShooterCalculator::_centerOf(const Vec2& cell) const {
    return _board2local(_board->getLayout()->gridToBoard(cell));
}

// The board is half a bubble wider than a full row, so the end of a short row leaves room where the layout holds no
// cell. A bubble there would be missed by everything that walks the rows.
bool BsShooterCalculator::_canHold(const Vec2& cell) const {
    return _board->getLayout()->isGridValid(cell) && _isClearOfSideWalls(cell);
}

bool BsShooterCalculator::_isClearOfSideWalls(const Vec2& cell) const {
    const float x = _centerOf(cell).x;
    return x > _walls[kLeft].a.x + kWallMargin && x < _walls[kRight].a.x - kWallMargin;
}

Vec2 BsShooterCalculator::_specialTreatment(const Vec2& cell) const {
    const auto touchesBubble = [this](const Vec2& center) {
        return std::ranges::any_of(BsGrid::kDirections,
                                   [&](const Vec2& step) { return _board->findBubble(center + step) != nullptr; });
    };
    if (touchesBubble(cell)) return cell;

    const BsBoardLayout& layout = *_board->getLayout();
    std::vector<Vec2> around;
    BsGrid::getAroundGrids(cell, 1, around);
    for (const Vec2& candidate : around) {
        if (layout.isGridValid(candidate) && touchesBubble(candidate)) return candidate;
    }
    return cell;
}

void BsShooterCalculator::_trim(Line& line, const Vec2& cell) const {
    const Vec2 center = _centerOf(cell);
    const float radius = _board->getLayout()->getBubbleRadius();
    Vec2 ahead, behind;
    if (!BsMathUtils::getIntersectionOfCircleAndLine(line, radius, center, ahead, behind)) {
        line.b = BsMathUtils::getPointToLine(line, center);
        return;
    }
    const bool aheadIsFarther = glm::distance(line.a, ahead) >= glm::distance(line.a, behind);
    line.b = aheadIsFarther || BsMathUtils::isPointInCircle(line.a, radius, center) ? ahead : behind;
}

void BsShooterCalculator::getLines(std::vector<Line>& lines) const {
    for (const Segment& segment : _segments) lines.push_back(segment.line);
}

void BsShooterCalculator::getCrossedGrids(std::vector<Vec2>& grids) const {
    grids.insert(grids.end(), _crossedGrids.begin(), _crossedGrids.end());
}
