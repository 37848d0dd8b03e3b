/*
 * Draws small scenes on an offscreen GL and checks pixels, cell letters or the number of draw
 * calls. The scenes cover the path from the visit of the nodes, through the queued commands with
 * their sorting and batching, to clipping, render textures and the buffers on the GPU. Painter
 * lets a test queue commands or render in the middle of a visit. The GLView tests check how the
 * design area is fitted into the window, and that objects outlive the GL context they were first
 * drawn in.
 */
#include "engine/render/Renderer.h"

#include "engine/core/EngineConfig.h"

#include "Pictures.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/GLView.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/VertexArray.h"
#include "support/LogCapture.h"

namespace engine::pictures {
namespace {

using support::looksLike;
using Rendering = SmallStage;

const Rect kAll(0, 0, 40, 40);

/// A node that draws by calling a function during the visit.
struct Painter : Node {
    explicit Painter(std::function<void(Renderer&)> function) : paint(std::move(function)) {}
    void draw(Renderer* renderer, const Mat4&, uint32_t) override { paint(*renderer); }
    std::function<void(Renderer&)> paint;
};

// The sprite's colour is multiplied by its opacity before blending. At 128 it adds (100, 50, 0) to
// half of the background, (50, 50, 100), which makes (150, 100, 100). Adding both in full caps red
// at 255, and multiplying gives 200 * 100 / 255 = 78. Without blending, opacity 0 leaves black,
// not the background.
TEST_F(Rendering, BlendsByTheSpritesFunction) {
    stage.add(box({100, 100, 200}, kAll));
    Sprite* top = stage.add(sprite("w", kSize));
    top->setColor({200, 100, 0});
    const struct {
        BlendFunc blend;
        uint8_t opacity;
        Color3B expected;
    } cases[] = {
        {BlendFunc::kAlphaPremultiplied, 255, {200, 100, 0}}, {BlendFunc::kAlphaPremultiplied, 128, {150, 100, 100}},
        {BlendFunc::kAlphaPremultiplied, 0, {100, 100, 200}}, {{GL_ONE, GL_ONE}, 255, {255, 200, 200}},
        {{GL_DST_COLOR, GL_ZERO}, 255, {78, 39, 0}},          {BlendFunc::kDisable, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        top->setBlendFunc(c.blend);
        top->setOpacity(c.opacity);
        EXPECT_TRUE(looksLike(stage.pixel(20, 20), c.expected)) << &c - cases;
    }
}

// At first green, blue and red are drawn in this order: the local z puts red last, and equal z
// keeps the order of adding. A global z outranks both: 1 lifts green over red, and -1 sends red
// below everything. Blue's position in depth would hide it if depth were tested.
TEST_F(Rendering, DrawsByGlobalZThenTreeOrderAndNeverByDepth) {
    Node* red = stage.add(box(Color3B::kRed, {0, 0, 20, 40}), 2);
    Node* green = stage.add(box(Color3B::kGreen, {0, 0, 30, 40}), 1);
    Node* blue = stage.add(box(Color3B::kBlue, kAll), 1);
    blue->setPositionZ(-1);
    EXPECT_EQ(screen(4, 1), "rrbb");
    green->setGlobalZOrder(1);
    EXPECT_EQ(screen(4, 1), "gggb");
    green->setGlobalZOrder(0);
    red->setGlobalZOrder(-1);
    EXPECT_EQ(screen(4, 1), "bbbb");
}

TEST(Perspective, ShrinksWithDistanceAndNarrowsWhatTiltsAway) {
    support::Stage stage(support::Stage::kOffscreenGL, {200, 200});
    Node* card = stage.add(sprite("w", {200, 200}));
    Camera::getDefaultCamera()->initPerspective(60, 1, 10, 1000);
    // This doubles the distance to the eye, so the card shrinks to half its size and fills just
    // the middle cells.
    card->setPositionZ(-Director::getInstance()->getZEye());
    EXPECT_EQ(describe(stage.screenshot(), 4, 4), "kkkk/kwwk/kwwk/kkkk");

    // The top edge is then 141 deep and 141 high, so it shows at y = 123 and is 110 wide.
    card->setPositionZ(0);
    // The card turns about its lower edge, since its anchor is the corner. The eye is 100 / tan
    // 30° = 173 away, so the top edge shrinks by 173 / (173 + 141) = 0.55: its width becomes 110,
    // from x = 45 to 155, and its height above the centre 41 * 0.55 = 23.
    card->setRotation3D({-45, 0, 0});
    EXPECT_EQ(stage.pixel(5, 2), Color3B::kWhite);
    EXPECT_EQ(stage.pixel(50, 120), Color3B::kWhite);
    EXPECT_EQ(stage.pixel(40, 120), Color3B::kBlack);
    EXPECT_EQ(stage.pixel(100, 126), Color3B::kBlack);
}

// One sprite with another blend function splits the run into the 20 before it, itself and the 29
// after it. Once it is moved off the screen it is skipped, and its neighbours join into one call
// again; without culling it splits them as before.
TEST_F(Rendering, BatchesUntilThePaintChangesAndSkipsWhatIsOffScreen) {
    const RefPtr<Texture> atlas = texture("r.");
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 50; ++i) sprites.push_back(stage.add(Sprite::createWithTexture(atlas)));
    EXPECT_EQ(stage.drawCalls(), 1u);
    sprites[20]->setBlendFunc(BlendFunc::kAdditive);
    EXPECT_EQ(stage.drawCalls(), 3u);
    sprites[20]->setPosition(-5, 20);
    EXPECT_EQ(stage.drawCalls(), 1u);
    Renderer::getInstance()->setCullingEnabled(false);
    EXPECT_EQ(stage.drawCalls(), 3u);
}

// Each shape starts further right than the one before and reaches the right edge or beyond, so
// every cell shows the last shape that covers it. A change in the order of the four kinds of
// drawing would give other letters.
TEST_F(Rendering, KeepsOrderAmongQuadsTrianglesAndCallbacksBeyondSixteenBitIndices) {
    const auto column = [](float from, Color3B rgb) {
        const Color4B color(rgb);
        return Quad{{{from, 40, 0}, color}, {{from, 0, 0}, color}, {{40, 40, 0}, color}, {{40, 0, 0}, color}};
    };
    // 20000 quads have 80000 vertices, more than 16 bits can index. Only the last quad has a size,
    // and its vertices start at 79996, so a wrapped index would lose the red.
    std::vector<Quad> many(20000);
    many.back() = column(0, Color3B::kRed);
    QuadCommand quads;
    quads.init(0, nullptr, nullptr, {}, many, Mat4(1));

    const Quad green = column(0, Color3B::kGreen);
    std::vector vertices{green.tl, green.bl, green.tr, green.br};
    const uint16_t indices[] = {0, 1, 2, 3, 2, 1};
    Mat4 shift(1);
    // Column 3 of the matrix holds the translation, so the green shape starts at x = 10.
    shift[3].x = 10;
    TrianglesCommand triangles;
    triangles.init(0, nullptr, nullptr, {}, vertices, indices, shift);

    const Quad blue = column(20, Color3B::kBlue);
    CustomCommand custom{0, [&] {
                             const Vertex strip[] = {blue.tl, blue.bl, blue.tr, blue.br};
                             Renderer::getInstance()->drawArrays(GL_TRIANGLE_STRIP, strip, {}, Mat4(1));
                         }};
    stage.add(autoreleased(new Painter([&](Renderer& renderer) {
        renderer.addCommand(&quads);
        renderer.addCommand(&triangles);
        renderer.addCommand(&custom);
    })));
    stage.add(box(Color3B::kWhite, {30, 0, 10, 40}));

    EXPECT_EQ(screen(4, 1), "rgbw");
    // The shift must be applied to a copy: the caller's vertices stay as they were.
    EXPECT_EQ(vertices[0].position.x, 0);
}

TEST_F(Rendering, NestedStencilsIntersectAndInvert) {
    // The stencil's opacity is 0, yet it clips: without an alpha threshold only its shape counts.
    ClippingNode* outer = stage.add(ClippingNode::create(box(Color3B::kWhite, {0, 0, 30, 40}, 0)));
    ClippingNode* inner = ClippingNode::create(box(Color3B::kWhite, {10, 20, 30, 20}));
    outer->addChild(box(Color3B::kBlue, kAll));
    outer->addChild(inner);
    Node* content = box(Color3B::kRed, kAll);
    content->setGlobalZOrder(5);  // It must not escape its clip.
    inner->addChild(content);
    EXPECT_EQ(screen(4, 2), "brrk/bbbk");
    // Inverting turns only the inner clip around. Red now fills what is inside the outer and
    // outside the inner one, and still stops at x = 30.
    inner->setInverted(true);
    EXPECT_EQ(screen(4, 2), "rbbk/rrrk");

    // A later clip at the same depth starts from a clean stencil bit.
    stage.add(ClippingNode::create(box(Color3B::kWhite, {30, 0, 10, 20})))->addChild(box(Color3B::kGreen, kAll));
    EXPECT_EQ(screen(4, 2), "rbbk/rrrg");
}

// Ten clips are nested here, two more than the eight the log line speaks of. The red box still has
// to appear, and two drawn frames may log only one line.
TEST_F(Rendering, StencilsFollowTextureAlphaBelowTheThresholdAndSurviveDeepNesting) {
    ClippingNode* clip = stage.add(ClippingNode::create(sprite("w.", kSize)));
    Node* parent = clip;
    for (int depth = 0; depth < 9; ++depth) {
        parent->addChild(ClippingNode::create(box(Color3B::kWhite, kAll)));
        parent = parent->getChildren()[0];
    }
    parent->addChild(box(Color3B::kRed, kAll));

    const support::LogCapture log;
    EXPECT_EQ(screen(2, 1), "rr");
    // Texels below the threshold no longer count as stencil, so the transparent right half stops
    // letting the content through.
    clip->setAlphaThreshold(0.5f);
    EXPECT_EQ(screen(2, 1), "rk");
    EXPECT_EQ(log.count("eight"), 1);
}

// The inner rectangle moves with its node to x = 10 and is cut by the outer one at x = 30 and y =
// 20. The green box lies outside both and shows that the scissor ends with its node.
TEST_F(Rendering, ScissorsIntersectAndMoveWithTheirNode) {
    Node* outer = stage.add(ClippingRectangleNode::create({0, 0, 30, 20}));
    Node* inner = ClippingRectangleNode::create({0, 0, 100, 100});
    inner->setPosition(10, 0);
    inner->addChild(box(Color3B::kRed, {-50, -50, 200, 200}));
    outer->addChild(inner);
    stage.add(box(Color3B::kGreen, {30, 20, 10, 20}));
    EXPECT_EQ(screen(4, 2), "kkkg/krrk");
}

// The nodes belong to no stage and are visited by hand between beginWithClear and end. The clip
// cuts the 200 wide sprite at 150, so the last column keeps the transparent clear colour, which
// reads as a dot and not as k.
TEST_F(Rendering, RenderTextureDrawsLooseNodesAndReadsBackTopRowFirst) {
    RenderTexture* target = RenderTexture::create(200, 100, true);
    ClippingNode* clip = ClippingNode::create(box(Color3B::kWhite, {0, 0, 150, 100}));
    clip->addChild(sprite("rg/b.", {200, 100}));
    target->beginWithClear();
    clip->visit(Renderer::getInstance(), Mat4(1), 0);
    target->end();
    EXPECT_EQ(describe(*target->newImage(), 4, 2), "rrg./bb..");
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

// Rendering into a texture here interrupts a frame whose clip is already open. Afterwards the
// screen, the stencil and the blue drawn before must be as they were: the sprite is still cut at x
// = 20.
TEST_F(Rendering, RenderTextureCanBeFilledInTheMiddleOfAClippedVisit) {
    const RefPtr<RenderTexture> target = RenderTexture::create(40, 40);
    const RefPtr<Node> content = sprite("r/g", kSize);
    stage.add(box(Color3B::kBlue, kAll));
    Node* clip = stage.add(ClippingNode::create(box(Color3B::kWhite, {0, 0, 20, 40})));
    clip->addChild(autoreleased(new Painter([&](Renderer& renderer) {
        target->beginWithClear();
        content->visit(&renderer, Mat4(1), 0);
        target->end();
        // Draws what is queued so far in the middle of the visit, including the filling of the
        // target.
        renderer.render();
    })));
    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    // GL keeps the bottom row of a rendered texture first, so the sprite has to be flipped to
    // stand upright.
    shown->setFlippedY(true);
    shown->setPosition(20, 20);
    clip->addChild(shown);
    EXPECT_EQ(screen(2, 2), "rb/gb");
}

// The smaller of the two scales wins, and the rest is split into equal bars: a frame of 200 by 100
// for 500 by 1000 scales by 0.1 to 50 by 100, at x = 75. The mouse comes in window units and is
// first scaled to the frame: at one and a half, 160 becomes 240, the left edge of the viewport,
// and so 0 in the design.
TEST(GLView, FitsThePictureAndMapsTheMouseAlsoWhereTheSurfaceHasMorePixelsThanTheWindow) {
    const struct {
        const char* what;
        Size window, frame, design;
        PixelRect viewport;
        Vec2 mouse, inDesign;
    } cases[] = {
        {"bars at the sides", {200, 100}, {200, 100}, {500, 1000}, {75, 0, 50, 100}, {85, 25}, {100, 250}},
        {"twice as dense", {200, 100}, {400, 200}, {500, 1000}, {150, 0, 100, 200}, {85, 25}, {100, 250}},
        {"bars above and below", {100, 400}, {200, 800}, {500, 1000}, {0, 200, 200, 400}, {50, 200}, {250, 500}},
        {"one and a half", {640, 568}, {960, 852}, {640, 1136}, {240, 0, 480, 852}, {160, 0}, {0, 0}},
        {"the centre", {640, 568}, {960, 852}, {640, 1136}, {240, 0, 480, 852}, {320, 284}, {320, 568}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitViewport(c.frame, c.design), c.viewport);
        const Vec2 mapped = windowToDesign(c.mouse, c.window, c.frame, c.design);
        EXPECT_NEAR(mapped.x, c.inDesign.x, 1e-3);
        EXPECT_NEAR(mapped.y, c.inDesign.y, 1e-3);
    }
}

TEST(GLView, KeepsTheDesignShapeAndMapsTheMouseIntoIt) {
    const auto view = GLView::createOffscreen(200, 100);
    view->setDesignSize({500, 1000});
    EXPECT_EQ(view->getViewport(), (PixelRect{75, 0, 50, 100}));
    EXPECT_EQ(view->windowToDesign({85, 25}), Vec2(100, 250));
}

TEST(GLView, WhatWasMadeWithoutAContextOrInAnEarlierOneStillDraws) {
    writeAsset("flag.png", "g");
    const RefPtr<Node> root = sprite("r", {20, 40});
    Sprite* fromFile = Sprite::create("flag.png");
    fromFile->setContentSize({20, 40});
    fromFile->setPosition(30, 20);
    root->addChild(fromFile);
    // Name 0 means no GL texture exists yet; the upload has to wait until there is a context.
    EXPECT_EQ(fromFile->getTexture()->getName(), 0u);

    // The second round meets textures uploaded in a context that is gone, so they must be uploaded
    // again.
    for (int context = 0; context < 2; ++context) {
        support::Stage stage(support::Stage::kOffscreenGL, {40, 40});
        stage.add(root.get());
        EXPECT_EQ(describe(stage.screenshot(), 2, 1), "rg");
        // The node leaves the stage before the stage is destroyed, and the RefPtr keeps it for the
        // next round.
        root->removeFromParent();
    }
}

TEST(VertexArray, DrawsTheSamePictureWithAndWithoutAVertexArrayObjectAndAfterANewContext) {
    // Left half red from the GPU buffer, a sprite from client memory after it on the right: a buffer left bound
    // would turn the sprite's vertices into offsets.
    const Color4B red(Color3B::kRed);
    const Vertex rect[] = {{{0, 40, 0}, red},  {{0, 0, 0}, red}, {{20, 40, 0}, red},
                           {{20, 40, 0}, red}, {{0, 0, 0}, red}, {{20, 0, 0}, red}};
    VertexArray gpu;
    CustomCommand custom{0, [&] {
                             // The upload needs a context, so it waits for the first frame. The
                             // later stages reuse the same object, whose contents have to survive
                             // the change of context.
                             if (gpu.size() == 0) gpu.upload(rect);
                             Renderer::getInstance()->applyPaint({}, Mat4(1));
                             gpu.draw(GL_TRIANGLES);
                         }};
    const RefPtr<Node> painter = autoreleased(new Painter([&](Renderer& renderer) { renderer.addCommand(&custom); }));
    const RefPtr<Node> right = sprite("g", {20, 40});
    right->setPosition(20, 0);

    std::vector<bool> recorded;
    for (const bool forcedOff : {false, true, false}) {
        SCOPED_TRACE(forcedOff);
        EngineConfig::setShareableVAOsForcedOff(forcedOff);
        support::Stage stage(support::Stage::kOffscreenGL, {40, 40});
        stage.add(painter.get());
        stage.add(right.get());
        EXPECT_EQ(describe(stage.screenshot(), 4, 1), "rrgg");
        EXPECT_EQ(stage.drawCalls(), 2u);
        // Read while this round's context still exists; the values are compared after the loop.
        recorded.push_back(gpu.usesVertexArrayObject());
        painter->removeFromParent();
        right->removeFromParent();
    }
    EngineConfig::setShareableVAOsForcedOff(false);
    // This holds on any GL, so it is checked before the test may be skipped.
    EXPECT_FALSE(recorded[1]);
    if (!EngineConfig::supportsShareableVAOs()) GTEST_SKIP() << "this GL offers no vertex array objects";
    EXPECT_TRUE(recorded[0]);
    EXPECT_TRUE(recorded[2]);
}

}  // namespace
}  // namespace engine::pictures
