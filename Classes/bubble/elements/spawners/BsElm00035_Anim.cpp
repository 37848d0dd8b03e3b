/*
 * Turns the launcher's answers into animation: a timer record sends a puff to each target still on
 * the board, and a round with results plays the launch and then returns to a random idle. The
 * targets are read through the logic's own targetsOf, so both sides agree on them. A puff flies in
 * the running scene and removes itself, so it needs nothing from this node once launched.
 */
#include "bubble/elements/spawners/BsElm00035_Anim.h"

#include "bubble/elements/spawners/BsElm00035.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "particles/system/RParticleSystem.h"

using namespace engine;
using enum BsEventType;

namespace {

constexpr char kIdle[] = "常态_随机_";
// Wind-up and flight add up to 0.5 + 0.5 = 1 second, the delay of the logic's timer; changing one
// alone would part the puff's landing from the cloud's arrival.
constexpr float kWindUp = 0.5f;
constexpr float kFlightTime = 0.5f;
/// For the trail to fade.
constexpr float kLinger = 1;

}  // namespace

void BsElm00035_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_35");
    playRandomIdle(kIdle);
}

void BsElm00035_Anim::onEventResponsed(BsElementObj*, BsEventType type, float, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    // A puff for each bubble that a launch names, a second before its cloud comes.
    for (const auto& [response, value] : answer.results) {
        if (response != BsResponseType::Timer) continue;
        const auto launch = value.as<BSR_Timer_Data>();
        for (int id : BsElm00035::targetsOf(launch.name, launch.params)) {
            if (const BsBubbleObj* target = board()->getBubble(id))
                _applyAnim(BsUtils::getWorldPosition(this), boardLayer()->gridToWorld(target->getGrid()));
        }
    }
    playFallSound(type);
    if (type == Explode || type == Collision) playLocalEffect("ef_elm_35", "爆炸");
    if (type != Round || answer.results.empty()) return;
    playTimeline("发射_云球", [this] { playRandomIdle(kIdle); });
    playSound("Sound_Bubble_35");
}

void BsElm00035_Anim::_applyAnim(const Vec2& from, const Vec2& to) {
    QCoreLayer* puff = QCoreLayer::Layer("ef_elm_35_1");
    if (!puff) return;
    Node* carrier = Node::create();
    Director::getInstance()->getRunningScene()->addChild(carrier);
    carrier->setPosition(from);
    carrier->addChild(puff);
    puff->playAnim("粒子_飞", {}, true, kWindUp, false);
    // The trail stops where the cloud lands; its last puffs fade while the carrier lingers.
    const auto stopTrail = [trail = WeakRef<KPS::RParticleSystem>(puff->getOutletByName<KPS::RParticleSystem>("ef"))] {
        // The particle system is held weakly, so a missing outlet or a system already gone is
        // skipped.
        if (trail) trail->Stop();
    };
    // The jump is as high as the two points are apart vertically: from y 200 to y 500 it is 300,
    // and between level points the puff flies straight.
    carrier->runAction(Sequence::create(DelayTime::create(kWindUp),
                                        JumpTo::create(kFlightTime, to, std::abs(from.y - to.y), 1),
                                        CallFunc::create(stopTrail), DelayTime::create(kLinger), RemoveSelf::create()));
}
