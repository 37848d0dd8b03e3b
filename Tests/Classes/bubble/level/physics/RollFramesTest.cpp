#include <gtest/gtest.h>

#include <numbers>

#include "bubble/level/physics/RollFrames.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

const std::vector<std::string> kFrames = {"roll0", "roll1", "roll2", "roll3", "roll4"};

engine::SpriteFrame* frame(int index) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrames[static_cast<size_t>(index)]);
}

struct Roll : testing::Test {
    Roll() {
        for (const std::string& name : kFrames) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(nullptr, engine::Rect(0, 0, 1, 1)), name);
        }
    }
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create();
};

}  // namespace

// The frames go round once for each circumference travelled down: the last frame stands for a whole turn, as the first.
TEST_F(Roll, CyclesOncePerCircumference) {
    RollFrames roll;
    roll.load(kFrames, 40 / (2 * std::numbers::pi_v<float>));
    roll.rollTo(-10, sprite.get());
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr) << "before the start";
    roll.start(0);
    for (const auto& [y, shown] : {std::pair{-10.0f, 1}, {-20.0f, 2}, {-35.0f, 4}, {-50.0f, 1}, {10.0f, 3}}) {
        roll.rollTo(y, sprite.get());
        EXPECT_EQ(sprite->getSpriteFrame(), frame(shown)) << y;
    }
}

// A radius of 0 makes every distance a turn of no number: the frame stays as it was.
TEST_F(Roll, KeepsItsFrameForARadiusOfNothing) {
    RollFrames roll;
    roll.load(kFrames, 0);
    sprite->setSpriteFrame(frame(3));
    roll.start(0);
    for (const float y : {-10.0f, 0.0f, 1e30f}) {
        roll.rollTo(y, sprite.get());
        EXPECT_EQ(sprite->getSpriteFrame(), frame(3)) << y;
    }
}
