/*
 * Checks what sprites and the other drawn shapes put on the screen, mostly by comparing a grid of
 * letters with the expected picture. The sources are tiny pictures with one colour a pixel, so a
 * shifted, turned or mirrored texture changes the letters. Where colours blend or fade, single
 * pixels are compared within a tolerance instead. The progress actions and the line strip are
 * checked by their numbers alone, without looking at pixels.
 */
#include "Pictures.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/LineStrip.h"
#include "engine/render/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"

namespace engine::pictures {
namespace {

using support::looksLike;
using Sprites = SmallStage;

/// The picture "rg/by" in the top right quarter of an untrimmed 4 by 4, at ten design units a pixel.
SpriteFrame* trimmedFrame(bool rotated) {
    // The rotated picture is stored turned clockwise, so "rg/by" lies there as "br/yg". The white
    // border is outside the frame and shows if the rectangle is read wrongly. The offset {1, 1}
    // moves the centre of the 2 by 2 part to the top right, and 4 pixels at scale 0.1 make 40
    // units.
    return SpriteFrame::createWithTexture(texture(rotated ? "www/wbr/wyg" : "www/wrg/wby"), {1, 1, 2, 2}, rotated,
                                          {1, 1}, {4, 4}, 0.1f);
}

TEST_F(Sprites, ShowTrimmedRotatedAndScaledFramesWithFlips) {
    for (bool rotated : {false, true}) {
        Sprite* shown = stage.add(Sprite::createWithSpriteFrame(trimmedFrame(rotated)));
        shown->setPosition(20, 20);
        EXPECT_EQ(shown->getContentSize(), kSize);
        EXPECT_EQ(screen(4, 4), "kkrg/kkby/kkkk/kkkk");
        // Flipping mirrors the untrimmed picture, so the trimmed part changes its side as well as
        // its contents.
        shown->setFlippedX(true);
        EXPECT_EQ(screen(4, 4), "grkk/ybkk/kkkk/kkkk");
        shown->setFlippedY(true);
        EXPECT_EQ(screen(4, 4), "kkkk/kkkk/ybkk/grkk");
        shown->removeFromParent();
    }
}

// The sprite keeps its size, and the picture shares it with its mirror image. Only the sign
// counts, so 7 acts as 1: the mirror lies to the right for a positive x, to the left for a
// negative one, and above for a positive y.
TEST_F(Sprites, CopyFlipMirrorsThePictureTowardsItsDirection) {
    Sprite* shown = stage.add(sprite("rg/by", kSize));
    shown->setCopyFlipXDir(7);
    EXPECT_EQ(screen(4, 2), "rggr/byyb");
    shown->setCopyFlipXDir(-1);
    shown->setCopyFlipYDir(1);
    EXPECT_EQ(screen(4, 4), "ybby/grrg/grrg/ybby");
}

TEST_F(Sprites, KeepTheirPictureForUnknownFramesAndTheirChosenBlendForNewOnes) {
    Sprite* shown = stage.add(sprite("r", kSize));
    shown->setSpriteFrame("nowhere.png");
    shown->setSpriteFrame("");
    EXPECT_EQ(screen(1, 1), "r");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    EXPECT_EQ(Sprite::create("nowhere.png"), nullptr);

    shown->setBlendFunc({GL_ONE, GL_ONE});
    shown->setSpriteFrame(trimmedFrame(false));
    EXPECT_EQ(shown->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
}

// The red sprite is first in the tree but has to appear over the blue box, because it is queued
// when Flusher is drawn. Two quads of six vertices make 12; queuing the sprite twice would make
// 18.
TEST_F(Sprites, ADelayedSpriteIsQueuedOnceWhereItsOwnerSays) {
    struct Flusher : Node {
        void draw(Renderer*, const Mat4&, uint32_t) override {
            for (int twice = 0; twice < 2; ++twice) held->delayDraw();
        }
        Sprite* held = nullptr;
    };
    Sprite* held = stage.add(sprite("r", {20, 40}));
    held->enableDelayDraw(true);
    stage.add(box(Color3B::kBlue, {{}, kSize}));
    stage.add(autoreleased(new Flusher))->held = held;
    EXPECT_EQ(screen(2, 1), "rb");
    EXPECT_EQ(Renderer::getInstance()->getDrawnVertices(), 12u);
}

// At scale 0.2 a pixel is 5 units wide, one cell of the eight. The default caps are one pixel
// each, and the middle is stretched over the other 30 units.
TEST_F(Sprites, NineSliceKeepsItsCapsInDesignUnits) {
    Scale9Sprite* panel = stage.add(Scale9Sprite::create());
    panel->setAnchorPoint({});
    panel->setPreferredSize(kSize);
    panel->setSpriteFrame(
        SpriteFrame::createWithTexture(texture("rgr/bwb/ygy"), {0, 0, 3, 3}, false, {}, {3, 3}, 0.2f));
    EXPECT_EQ(screen(8, 1), "bwwwwwwb");
    EXPECT_EQ(screen(1, 8), "g/w/w/w/w/w/w/g");

    // 10 units are two pixels, so the left cap shows b and w and the third pixel fills the rest.
    panel->setInsetLeft(10);
    EXPECT_EQ(screen(8, 1), "bwbbbbbb");
    panel->setInsetRight(5);  // The caps now meet, and must leave no hole.
    EXPECT_EQ(screen(8, 1).find('k'), std::string::npos);

    panel->setCapInsets({});
    // Two caps of 5 units do not fit into 6, so they are squeezed: b fills three cells of 2 units,
    // with no middle between.
    panel->setPreferredSize({6, 40});
    EXPECT_EQ(screen(20, 1).substr(0, 4), "bbbk");
}

// The gradient runs from top to bottom by default. Only the direction of the vector counts, so {3,
// 0} runs once from left to right. The opacity of the layer scales both ends: red falls to 128,
// and the transparent end leaves the black background.
TEST_F(Sprites, GradientRunsAlongItsVector) {
    LayerGradient* layer = stage.add(LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}));
    layer->setContentSize(kSize);
    EXPECT_TRUE(looksLike(stage.pixel(5, 39), Color3B::kRed, 4));
    EXPECT_TRUE(looksLike(stage.pixel(5, 0), Color3B::kBlue, 4));
    layer->setVector({3, 0});
    layer->setEndOpacity(0);
    layer->setOpacity(128);
    EXPECT_TRUE(looksLike(stage.pixel(0, 5), {128, 0, 0}, 4));
    EXPECT_TRUE(looksLike(stage.pixel(39, 5), Color3B::kBlack, 4));
}

// The width 4 makes the line cover x = 33 to 37, around the cell centre at 35. The roof ends at y
// = 22, below the row read at 25. Opacity 51 is a fifth, which turns 255 into 51.
TEST_F(Sprites, DrawNodeFillsAndStrokesWithItsOpacity) {
    DrawNode* shapes = stage.add(DrawNode::create(4));
    const Vec2 house[] = {{0, 0}, {20, 0}, {20, 20}, {10, 22}, {0, 20}};
    shapes->drawSolidPoly(house, Color4F(Color3B::kRed));
    shapes->drawLine({35, 0}, {35, 40}, Color4F(Color3B::kGreen));
    shapes->drawSolidCircle({15, 35}, 4, 20, Color4F(Color3B::kBlue));
    EXPECT_EQ(screen(4, 4), "kbkg/kkkg/rrkg/rrkg");
    shapes->setOpacity(51);
    EXPECT_TRUE(looksLike(stage.pixel(2, 15), {51, 0, 0}));
    shapes->clear();
    EXPECT_EQ(stage.drawCalls(), 0u);
}

// Radial progress runs clockwise from the top, so 62.5 percent ends on the diagonal of the lower
// left quarter and fills only the cell nearer the middle. A bar grows from its midpoint along the
// rate: 50 percent around 0.5 covers x = 10 to 30. Values outside 0 to 100 are clamped.
TEST_F(Sprites, ProgressTimerShowsItsShareOfThePicture) {
    using enum ProgressTimer::Type;
    ProgressTimer* timer = stage.add(ProgressTimer::create(sprite("rg/by", kSize)));
    timer->setPosition(20, 20);
    const struct {
        ProgressTimer::Type type;
        bool reverse;
        Vec2 midpoint, rate;
        float percentage;
        const char* expected;
    } cases[] = {
        {Radial, false, {0.5, 0.5}, {}, -50, "kkkk/kkkk"},  {Radial, false, {0.5, 0.5}, {}, 25, "kkgg/kkkk"},
        {Radial, false, {0.5, 0.5}, {}, 62.5, "kkgg/kbyy"}, {Radial, true, {0.5, 0.5}, {}, 50, "rrkk/bbkk"},
        {Radial, false, {0.5, 0.5}, {}, 140, "rrgg/bbyy"},  {Radial, false, {0, 0}, {}, 100, "rrgg/bbyy"},
        {Bar, false, {0, 0}, {1, 0}, 75, "rrgk/bbyk"},      {Bar, false, {0.5, 0}, {1, 0}, 50, "krgk/kbyk"},
        {Bar, false, {0, 1}, {0, 1}, 50, "rrgg/kkkk"},
    };
    for (const auto& c : cases) {
        timer->setType(c.type);
        timer->setReverseDirection(c.reverse);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        EXPECT_EQ(screen(4, 2), c.expected) << &c - cases;
        EXPECT_EQ(timer->getPercentage(), std::clamp(c.percentage, 0.0f, 100.0f));
    }
}

// 40 is half way from 20 to 60. The second action has no start value, so it begins at 60, where
// the first ended, and is at 30 half way to 0.
TEST(ProgressActions, RunFromTheGivenOrTheCurrentPercentage) {
    support::Stage stage;
    ProgressTimer* timer = stage.add(ProgressTimer::create());
    timer->runAction(ProgressFromTo::create(1, 20, 60));
    stage.step(31);
    EXPECT_NEAR(timer->getPercentage(), 40, 0.01);
    stage.run(1);
    timer->runAction(ProgressTo::create(1, 0));
    stage.step(31);
    EXPECT_NEAR(timer->getPercentage(), 30, 0.01);
}

// Point i fills strip[2i] and strip[2i + 1], half the width to either side. The last argument is
// the first point to write, so the first pair stays zero. At the corner the offset lies on the
// diagonal and keeps its length of 2, which is √2 along each axis.
TEST(LineStrip, KeepsItsSidesRoundACornerAndExtendsOnlyTheTail) {
    const Vec2 points[] = {{0, 0}, {10, 0}, {10, 10}};
    Vec2 strip[6];
    lineToStrip(points, 4, strip, 1);
    EXPECT_EQ(strip[0], Vec2());
    EXPECT_LT(glm::distance(strip[2], Vec2(10 - std::sqrt(2.0f), std::sqrt(2.0f))), 1e-4f);
    EXPECT_EQ(strip[4], Vec2(8, 10));
    EXPECT_EQ(strip[5], Vec2(12, 10));
}

}  // namespace
}  // namespace engine::pictures
