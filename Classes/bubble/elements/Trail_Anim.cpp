/*
 * Attaches a motion streak to a node as its child; if the streak cannot be created, the node flies
 * without one.
 */
#include "bubble/elements/Trail_Anim.h"

#include "engine_ext/nodes/MotionStreakEasy.h"

using namespace engine;

void elements::addTrail(Node* flyer, float seconds) {
    constexpr float kSegment = 20;
    constexpr float kWidth = 50;
    auto* trail = MotionStreakEasy::create(seconds, kSegment, kWidth, Color3B::kWhite, "单图_通用拖尾.png");
    if (!trail) return;
    // Additive blending, so the ribbon brightens what is behind it.
    trail->setBlendFunc({GL_ONE, GL_ONE});
    trail->started = true;
    flyer->addChild(trail);
}
