#include "bubble/elements/movers/BsElm00034.h"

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

    BSR_NewSkills_Data turn = newSkill();
    for (size_t i = 0; i < kRing.size(); ++i) {
        const BsBubbleObj* rider = board()->findBubble(grid() + kRing[i]);
        if (!rider) continue;
        const Vec2& next = kRing[(i + (ccw ? kRing.size() - 1 : 1)) % kRing.size()];
        turn.events.emplace_back(rider->getID(), time,
                                 BSE_SetGrid_Data{BsGrid::gridToIndex(grid() + next), true, orbit});
        turn.hangBubbles.push_back(rider->getID());
    }
    // Does nothing but keep the riders held until they have arrived.
    turn.events.emplace_back(element()->getBubble(), time + kHoldSeconds, BSE_Custom_Data{});
    answer.add(turn);
}
