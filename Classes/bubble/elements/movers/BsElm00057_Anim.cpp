/*
 * Plays what the logic's answer describes: a walk when it holds "grid_array", a turn when it holds
 * "rotate". The walk is one sequence of actions on this node, while the bites play on the scene
 * that it loaded. Both sides count in the same step length, so the time for a bite ends as the
 * logic's timer for that cell falls due.
 */
#include "bubble/elements/movers/BsElm00057_Anim.h"

#include "bubble/board/view/SceneEffect.h"
#include "bubble/elements/movers/BsElm00057.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;
using Direction = BsWalkerCompass::Direction;

namespace {

// A scaleX of -1 mirrors the picture to face left; the rotation, in degrees, then tilts it.
struct Pose {
    float scaleX;
    float rotation;
};

/// By direction. The picture faces right.
constexpr Pose kPoses[] = {{-1, 0}, {-1, 60}, {-1, -60}, {1, 0}, {1, -60}, {1, 60}};
constexpr char kIdle[] = "常态_随机";
constexpr float kStep = BsElm00057::kStepSeconds;

}  // namespace

void BsElm00057_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_57");
    _setRotateByDir(element->getAttribute(BsAttr::kDirection).asString());
    playRandomIdle(kIdle);
}

void BsElm00057_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    const BsValueMap& params = answer.customAnimation.params;
    if (const BsValue& steps = optionalValue(params, "grid_array"); !steps.isNull()) {
        _walk(steps.asValueArray());
    } else if (params.contains("rotate")) {
        _setRotateByDir(static_cast<Direction>(requiredValue(params, "dir").asInt()));
    }
}

void BsElm00057_Anim::_walk(const BsValueArray& steps) {
    ActionList walk;
    int readyAtPass = 0;
    for (const BsValue& step : steps) {
        const int pass = step.at("time").asInt();
        // Passes may have gaps. For passes 0 and 2 the bites start at 0 and 2 steps: after the
        // first, readyAtPass is 1, so the second waits one more step.
        walk.push_back(DelayTime::create(static_cast<float>(pass - readyAtPass) * kStep));
        walk.push_back(CallFunc::create([this, direction = static_cast<Direction>(step.at("dir").asInt())] {
            _setRotateByDir(direction);
            _bite();
        }));
        walk.push_back(DelayTime::create(kStep));
        readyAtPass = pass + 1;
    }
    walk.push_back(CallFunc::create([this] { playRandomIdle(kIdle); }));
    runAction(Sequence::create(walk));
}

void BsElm00057_Anim::_bite() const {
    QCoreLayer* flower = scene();
    if (!flower) return;
    // Stops what runs on the scene, such as the idle; the walk runs on this node and goes on.
    flower->stopAllActions();
    flower->playAnim("吃球");
    CoreFunc::delayNodeFunction(
        [flower] { playSceneOnce("elm_57_1", "吃球_光", flower, flower->getContentSize().toVec2() / 2.0f); }, flower,
        kStep / 2);
}

void BsElm00057_Anim::_setRotateByDir(const std::string& name) const {
    _setRotateByDir(BsElm00057::parseToDirection(name));
}

void BsElm00057_Anim::_setRotateByDir(Direction direction) const {
    Node* head = scene() ? scene()->getOutletByName("rotate") : nullptr;
    if (!head) return;
    // A negative direction becomes a huge index here, so the one range test below catches it too
    // and the picture faces right, untilted.
    const auto index = static_cast<size_t>(direction);
    const Pose pose = index < std::size(kPoses) ? kPoses[index] : Pose{1, 0};
    head->setScaleX(pose.scaleX);
    head->setRotation(pose.rotation);
}
