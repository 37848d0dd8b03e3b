/*
 * Plays the release and, when the blaster fires, sends one comet for each event of the volley,
 * timed to arrive when that hit is due. The volley is taken from the end of the answer's results,
 * so nothing may be added behind it in a firing answer.
 */
#include "bubble/elements/seekers/BsElm00024_Anim.h"

#include <fmt/format.h>
#include "bubble/elements/seekers/BsElm00024.h"
#include "bubble_sdk/Utils/BsMathUtils.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

using namespace engine;
using enum BsEventType;

void BsElm00024_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_24", "常态_静止");
}

void BsElm00024_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue&,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    if (type == Explode || type == Collision) {
        playLocalEffect("ef_elm_24", "释放");
        playSound("Sound_Bubble_24");
    }
    // A blaster that found no colour is destroyed without a volley, and calling back() on an empty
    // list would be undefined.
    if (type != Custom || !answer.destroy || answer.results.empty()) return;

    const auto positionOf = [this](int id) {
        return board()->getLayout()->gridToBoard(board()->getBubble(id)->getGrid());
    };
    const auto volley = answer.results.back().second.as<BSR_NewSkills_Data>();
    for (const BsEvent& hit : volley.events)
        applyAnim(positionOf(element->getBubble()), positionOf(hit.target), hit.time - time);
}

void BsElm00024_Anim::applyAnim(const Vec2& from, const Vec2& to, float duration) const {
    constexpr int kTailLooks = 3;
    constexpr float kPauseOnTarget = 0.1f;
    // Loaded before the carrier is made, so a missing effect leaves no empty node in the layer.
    QCoreLayer* comet = QCoreLayer::Layer("ef_elm_24_1");
    if (!comet) return;
    Node* carrier = Node::create();
    boardLayer()->getBubbleForegroundLayer()->addChild(carrier);
    carrier->setPosition(from);
    carrier->addChild(comet);
    comet->setRotation(BsMathUtils::dir2rotation(to - from));

    const float flight = glm::distance(from, to) / BsElm00024::kProjectileSpeed;
    // The jitter is spent waiting, not flying slower: a hit due in 0.7 seconds at 250 units takes
    // 0.5 to fly, so the comet waits 0.2. Without jitter, rounding can push the difference just
    // below zero, hence the floor.
    const float wait = std::max(0.0f, duration - flight);
    const auto showTail = [comet] { comet->playAnim(fmt::format("粒子_随机{}", Random::range(1, kTailLooks))); };
    comet->playAnim("释放_开始", showTail, false, wait, false);
    // The comet is a child of the carrier and goes with it, so the carrier stays until the burst
    // clip has run its length.
    carrier->runAction(Sequence::create(DelayTime::create(wait), EaseSineOut::create(MoveTo::create(flight, to)),
                                        DelayTime::create(kPauseOnTarget),
                                        CallFunc::create([comet] { comet->playAnim("粒子_爆炸"); }),
                                        DelayTime::create(comet->getAnimTime("粒子_爆炸")), RemoveSelf::create()));
}
