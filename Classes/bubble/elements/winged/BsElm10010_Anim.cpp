/*
 * Shows the bird eating and picks its exit by the event that destroyed it. A last meal plays a
 * full timeline before take-off, a Drop takes off hungry at once, and other causes except Dead
 * play an effect on the cell. The take-off moves this node itself, so its waits and its flight
 * must fit in the duration the logic gave: 10 seconds when full, 12 when falling.
 */
#include "bubble/elements/winged/BsElm10010_Anim.h"

#include <cstdlib>

#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;
using enum BsEventType;

namespace {

constexpr char kFullReady[] = "吃饱准备";
/// The flight curves are drawn for these reference vectors and stretched to the real distance.
constexpr Vec2 kRightReference{423, 191};
constexpr Vec2 kRightBend{48, 214};
constexpr Vec2 kLeftReference{-326, 173};
constexpr Vec2 kLeftBend1{7, 185};
constexpr Vec2 kLeftBend2{-89, 119};
/// How far beyond the edge it flies, and the most it adds to that at random.
constexpr float kBeyondEdge = 100;
constexpr float kSpread = 300;
constexpr float kFlight = 2;
constexpr float kGrowth = 1;
constexpr float kFlightScale = 1.5f;
constexpr int kAboveEverything = 1000;

}  // namespace

void BsElm10010_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_10010", "常态");
}

void BsElm10010_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    if (!answer.destroy) {
        playResultAnimation(answer);
        // The gulp waits for the event that reports the shot as delivered, not for the Collision
        // itself.
        if (type == AfterSkillsEventApply && data.as<BSE_AfterSkillsEventApply_Data>().delivered) playTimeline("吃");
        return;
    }
    if (type == Dead) return;
    if (type == Drop) return _takeOff(false);
    if (type == Collision) {
        playTimeline(kFullReady);
        const float ready = scene() ? scene()->getAnimTime(kFullReady) : 0;
        // The delay is tied to this node, and without a scene it is zero.
        BsUtils::delayNodeFunction([this] { _takeOff(true); }, this, ready);
        return;
    }
    game()->playEffect(board()->getLayout()->gridToBoard(BsGrid::indexToGrid(element->getGridIndex())), "ef_elm_10010",
                       "死亡");
}

void BsElm10010_Anim::_takeOff(bool full) {
    const Vec2 from = getPosition();
    const float width = Director::getInstance()->getWinSize().width;
    const float spread = CoreFunc::randomUnit() * kSpread;
    BezierConfig path;
    // The bird leaves by the nearer edge; from the exact middle it goes left.
    if (from.x > width / 2) {
        // One random amount pushes the end both outwards and upwards. In a window 720 wide, a
        // spread of 150 ends at x = 970, 150 above the start.
        path.endPosition = {width + spread + kBeyondEdge, from.y + spread};
        // The right reference is about 464 long, so a path of 928 gives a stretch of 2 and a bend
        // of (96, 428) from the start.
        const float stretch = glm::length(path.endPosition - from) / glm::length(kRightReference);
        path.controlPoint1 = path.controlPoint2 = from + kRightBend * stretch;
    } else {
        path.endPosition = {-kBeyondEdge - spread, from.y + spread};
        const float stretch = glm::length(path.endPosition - from) / glm::length(kLeftReference);
        path.controlPoint1 = from + kLeftBend1 * stretch;
        path.controlPoint2 = from + kLeftBend2 * stretch;
    }
    setLocalZOrder(kAboveEverything);
    const std::string timeline = full ? "吃饱起飞" : "准备起飞";
    playTimeline(timeline);
    // The timeline plays out on the spot first. Then movement and growth start together, growth
    // ending after one second and the flight after two.
    runAction(Sequence::create(DelayTime::create(scene() ? scene()->getAnimTime(timeline) : 0),
                               Spawn::create(BezierTo::create(kFlight, path), ScaleTo::create(kGrowth, kFlightScale))));
}
