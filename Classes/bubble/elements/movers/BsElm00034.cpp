#include "bubble/elements/movers/BsElm00034.h"

#include <algorithm>
#include <set>
#include <vector>

using engine::Vec2;

namespace {

/// Clockwise.
constexpr std::array kRing = {Grid_Left, Grid_LeftTop, Grid_RightTop, Grid_Right, Grid_RightBottom, Grid_LeftBottom};
constexpr int kOrbitAction = 5;
constexpr float kOrbitDuration = 1;
constexpr float kHoldSeconds = 0.55f;

}  // namespace

bool BsElm00034::isCounterClockwise(const BsElementObj& gear) {
    return gear.getAttribute(BsAttr::kDirection).asString() == "ccw";
}

bool BsElm00034::isRotateEvent(BsEventType type, const BsValue& data) {
    return type == BsEventType::Custom && data.as<BSE_Custom_Data>().name == "rotate";
}

Vec2 BsElm00034::_nextDir(bool ccw, const Vec2& offset) {
    const auto at = std::find(kRing.begin(), kRing.end(), offset);
    if (at == kRing.end()) return {0, 0};
    const size_t index = static_cast<size_t>(at - kRing.begin());
    return kRing[(index + (ccw ? kRing.size() - 1 : 1)) % kRing.size()];
}

BsEventReturn BsElm00034::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (isRotateEvent(type, data) && isVisible()) _rotateAround(answer, time);
    answer.destroy = type == BsEventType::Explode;
    processBodyDefaults(type, time, data, answer);
    return answer;
}

void BsElm00034::_rotateAround(BsEventReturn& answer, float time) const {
    const bool ccw = isCounterClockwise(*element());
    const Vec2 hub = board()->getLayout()->gridToBoard(grid());
    const BsActionAnimation orbit{kOrbitAction, kOrbitDuration, {{"x", hub.x}, {"y", hub.y}, {"ccw", ccw}}};

    // The riders turn along the ring's cells of the layout only, so that none is carried beyond a wall or above the
    // top row. A bubble over several cells cannot be carried: with one in the ring, nothing turns. The gear books its
    // cells while they turn, and a gear whose cells another has booked stays still this round, or the two would
    // carry one bubble to two cells.
    if (board()->isAnyTagInGrid(grid())) return;
    std::vector<Vec2> cells;
    for (const Vec2& step : kRing) {
        if (board()->isAnyTagInGrid(grid() + step)) return;
        if (board()->getLayout()->isGridValid(grid() + step)) cells.push_back(grid() + step);
    }
    const auto onLayout = [&](const Vec2& cell) { return std::find(cells.begin(), cells.end(), cell) != cells.end(); };
    std::vector<const BsBubbleObj*> riders;
    for (const Vec2& cell : cells) {
        const BsBubbleObj* rider = board()->findBubble(cell);
        if (rider && rider->getOccAreas().size() > 1) return;
        riders.push_back(rider);
    }
    if (cells.size() < 2) return;

    std::set<int> booked = {element()->getGridIndex()};
    for (const Vec2& cell : cells) booked.insert(BsGrid::gridToIndex(cell));
    answer.add(BSR_GridTag_Data{board()->createInstanceId(), time + kOrbitDuration, std::move(booked)});

    BSR_NewSkills_Data turn = newSkill();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!riders[i]) continue;
        // The next cell round the ring, passing over those beyond the layout.
        Vec2 step = cells[i] - grid();
        do step = _nextDir(ccw, step);
        while (!onLayout(grid() + step));
        const Vec2 next = grid() + step;
        turn.events.emplace_back(riders[i]->getID(), time, BSE_SetGrid_Data{BsGrid::gridToIndex(next), true, orbit});
        turn.hangBubbles.push_back(riders[i]->getID());
    }
    // Does nothing but keep the riders held until they have arrived.
    turn.events.emplace_back(element()->getBubble(), time + kHoldSeconds, BSE_Custom_Data{});
    answer.add(turn);
}
