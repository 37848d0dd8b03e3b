/*
 * Binding loads the kind's scene and starts a random idle. An event that does not destroy the item
 * just plays its result; one that does goes to collect, which by default sends the view itself
 * through flyToTask. That builds one sequence of release, curved flight, hiding and the call that
 * tells the game.
 */
#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

#include <cstdlib>

#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr char kIconMethod[] = "getTaskIconWorldPos";
constexpr char kCollectMethod[] = "fun_playCollectAnim";
constexpr float kFlight = 1.0f;
/// How far the curve first swings aside and dips below the item.
constexpr float kSwing = 200;

/// Where the task icon is; the level may not say, and then the items fly to the top of the window.
Vec2 taskIconWorldPosition(BsGameInterface& game) {
    const BsValue icon = game.invokeMethod(kIconMethod, {});
    const BsValue& x = icon.get("x");
    const BsValue& y = icon.get("y");
    // Both coordinates must be present; one alone also falls back to the top centre.
    if (x.isNull() || y.isNull()) {
        const Size& window = Director::getInstance()->getWinSize();
        return {window.width / 2, window.height};
    }
    return {x.asFloat(), y.asFloat()};
}

}  // namespace

void BsElmCollectable_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene(sceneName(element));
    playRandomIdle(kIdlePrefix);
}

void BsElmCollectable_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&,
                                             const BsEventReturn& answer) {
    if (!answer.destroy) return playResultAnimation(answer);
    collect(answer);
}

void BsElmCollectable_Anim::collect(const BsEventReturn&) {
    flyToTask(this, scene(), _release, _hovers, false);
}

void BsElmCollectable_Anim::flyToTask(Node* flyer, QCoreLayer* look, const std::string& release, bool hovers,
                                      bool removeAtEnd) const {
    // Without a parent there is no space to fly in, so nothing plays and the game gets no collect
    // call.
    if (!flyer->getParent()) return;
    const float width = Director::getInstance()->getWinSize().width;
    const Vec2 end = flyer->getParent()->convertToNodeSpace(taskIconWorldPosition(*game()));
    const Vec2 start = flyer->getPosition();
    const float u1 = CoreFunc::randomUnit(), u2 = CoreFunc::randomUnit(), u3 = CoreFunc::randomUnit(),
                u4 = CoreFunc::randomUnit();
    // With u1 = 0.75 and u2 = 0.5 the first control point lies 100 to the right of the start and
    // 300 below it. The second takes a random x across the window's width and a height between
    // start and end.
    const BezierConfig path{{start.x + kSwing * (2 * u1 - 1), start.y - kSwing - kSwing * u2},
                            {u3 * width, start.y + u4 * (end.y - start.y)},
                            end};

    // The game may be gone by the end of a flight that outlives the board.
    const WeakRef<Node> board(boardLayer()->getFixedForegroundLayer());
    // This raw pointer is used only after the weak reference shows that the board's layer still
    // exists.
    BsGameInterface* game = this->game();
    const WeakRef<QCoreLayer> shown(look);
    ActionList steps{CallFunc::create([shown, release] {
                         if (shown) shown->playAnim(release);
                     }),
                     DelayTime::create(look ? look->getAnimTime(release) : 0)};
    // Starting the hover takes no time in the sequence, so it plays on during the flight.
    if (hovers)
        steps.push_back(CallFunc::create([shown] {
            if (shown) shown->playAnim(kHover);
        }));
    steps.insert(steps.end(), {BezierTo::create(kFlight, path), Hide::create(), CallFunc::create([board, game] {
                                   if (board) game->invokeMethod(kCollectMethod, {});
                               }),
                               Hide::create()});
    if (removeAtEnd) steps.push_back(RemoveSelf::create());
    flyer->runAction(Sequence::create(steps));
}
