/*
 * Shows the armoured critter at the stage given by its hit points. A hit that it survives plays
 * the change from one stage to the next. A destroying hit or a loud death instead sends a separate
 * critter hopping off the screen from the foreground layer.
 */
#include "bubble/elements/breakables/BsElm00041_Anim.h"

#include <cstdlib>

#include <fmt/format.h>
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;
using enum BsEventType;

namespace {

constexpr float kHopTime = 0.5f;
constexpr float kHopHeight = 30;
constexpr float kBelowScreen = -100;

int hitPoints(const BsElementObj* element) {
    return element->getAttribute(BsAttr::kHitPoints).asInt();
}

}  // namespace

void BsElm00041_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_41", fmt::format("{}阶段_循环", hitPoints(element)));
}

void BsElm00041_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float, const BsValue& data,
                                       const BsEventReturn& answer) {
    playResultAnimation(answer);
    playFallSound(type);
    const bool hit = type == Explode || type == Collision || type == NeighborMatchColor;
    // Checked first, so the hit from 1 to 0 never asks for a change to a stage 0.
    if ((hit && answer.destroy) || isLoudDeath(type, data)) {
        _flyOff();
    } else if (hit) {
        // The attribute already holds the lowered value here: a hit from 3 to 2 reads 2 and plays
        // the change from 3 to 2.
        playTimeline(fmt::format("{}阶段_变_{}阶段", hitPoints(element) + 1, hitPoints(element)));
        playSound("Sound_Bubble_41");
    }
}

void BsElm00041_Anim::_flyOff() const {
    QCoreLayer* critter = QCoreLayer::Layer("ef_elm_41");
    if (!critter) return;
    Node* layer = boardLayer()->getFixedForegroundLayer();
    const Vec2 start = foregroundPositionOf(element()->getGridIndex());
    layer->addChild(critter);
    critter->setPosition(start);
    critter->playAnim("出现");
    playSound("Sound_Bubble_41_1");

    // Three draws of the C library's generator, in this order: the side, the width of the hop, the speed.
    const float side = CoreFunc::randomUnit();
    // Gives a width of 100 to 159.
    const int width = std::rand() % 60 + 100;
    // Maps the draw from 0..1 to -1..1: with a width of 120, 0.75 hops 60 to the right and 0.25
    // hops 60 to the left.
    const float hop = std::trunc((2 * side - 1) * static_cast<float>(width));
    const Vec2 end(start.x + hop, kBelowScreen);
    // Gives 400 to 499 units a second, by which the distance is divided to get the fall's
    // duration.
    const auto speed = static_cast<float>(std::rand() % 100 + 400);
    // The hop ends at its starting height and already at the end's x, so the last move drops
    // straight down.
    critter->runAction(Sequence::create(DelayTime::create(critter->getAnimTime("出现")),
                                        JumpBy::create(kHopTime, {hop, 0}, kHopHeight, 1),
                                        MoveTo::create(glm::distance(start, end) / speed, end), RemoveSelf::create()));
}
