#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "bake/CommandBuff.h"
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeNode.h"
#include "bake/VuzMixAnimationBakeModel.h"
#include "bake/VuzSpineBakeManage.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

using bake::QBN_STATE;
using bake::VuzAnimationBakeModel;
using bake::VuzBakeNode;
using bake::VuzSlotBakeModel;

// Never dereferenced: drawing without a renderer only queues commands in the pool.
engine::Texture* const kFakeTexture = reinterpret_cast<engine::Texture*>(0x1000);

// Registers under key "hero" an animation of `frames` frames with two slots: "body" (textured, of `colour`, moving one
// unit a frame) and `second` (no texture). Slots are freed with the manager.
VuzAnimationBakeModel* registerHero(const std::string& name, int frames, float lastDrawOver = 1.f,
                                    const char* second = "ghost", engine::Color3B colour = {200, 100, 50}) {
    auto* model = new VuzAnimationBakeModel("hero", name);
    auto* body = new VuzSlotBakeModel("body", 0);
    auto* ghost = new VuzSlotBakeModel(second, 1);
    for (auto* slot : {body, ghost}) {
        for (int f = 0; f < frames; ++f) {
            slot->addPosArray({{std::int16_t(f), 0}, {std::int16_t(f + 10), 0}, {std::int16_t(f), 10}});
            slot->addFrameChangeToArr(f == 0 ? 0 : bake::kChangePositions);
        }
        slot->addUvArray({{0, 0}, {1, 0}, {0, 1}});
        slot->addIndicesArray({0, 1, 2});
        slot->addColorToArray(colour);
        slot->addAlphaToArray(255);
    }
    body->addTextureToArray(kFakeTexture);
    body->initBakeFrameInfos();
    ghost->initBakeFrameInfos();
    model->setSlotArr({{0, body}, {1, ghost}});
    model->setDrawOrderArr({{0, 1}});
    model->setDrawOrderArrIndex({{0, 0}});
    model->setTotalBakeFrame(frames);
    model->setCurrentFrameRate(30);
    model->setLastDrawOverTime(lastDrawOver);
    auto* manager = bake::VuzSpineBakeManage::getInstance();
    manager->startBake("hero");
    manager->setCurrentAnimationBakeModel(name, model);
    return model;
}

struct NodeFixture : testing::Test {
    NodeFixture() : node(VuzBakeNode::create("hero")) {
        node->setQBNListener([this](const std::string& name, QBN_STATE state) { states.emplace_back(name, state); });
    }
    ~NodeFixture() override {
        node = nullptr;
        bake::VuzSpineBakeManage::destoryInstance();
        bake::CommandBuff::destroyInstance();
    }
    // The commands that one draw queued.
    std::vector<engine::TrianglesCommand*> drawOnce() {
        auto* pool = bake::CommandBuff::getInstance();
        pool->reset();
        node->drawSelfFunc(nullptr, engine::Mat4(1), 0);
        const auto count = pool->nextFree();
        pool->reset();
        std::vector<engine::TrianglesCommand*> commands;
        for (std::uint32_t i = 0; i < count; ++i) commands.push_back(pool->nextFreeCommand());
        pool->reset();
        return commands;
    }

    engine::RefPtr<VuzBakeNode> node;
    std::vector<std::pair<std::string, QBN_STATE>> states;
};

TEST_F(NodeFixture, SpeedOnePlaysFifteenFramesASecondAndEndsOnce) {
    auto* model = registerHero("walk", 30);
    ASSERT_TRUE(node->playAnimation("walk", false, 1.0f));
    EXPECT_EQ(model->getCurrentFrameRate(), 15);
    EXPECT_EQ(node->getCurrentFrameNumber(), 1);
    node->updateSelfFunc(1.f, false);
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 16.f);
    EXPECT_EQ(node->getCurrentFrameNumber(), 17);
    EXPECT_FALSE(node->IscurrentAnimationFinished());
    node->updateSelfFunc(14.f / 15.f, false);  // position 30: the end
    EXPECT_TRUE(node->IscurrentAnimationFinished());
    EXPECT_EQ(node->getCurrentFrameNumber(), 30);
    node->updateSelfFunc(1.f, false);
    EXPECT_EQ(states, (std::vector<std::pair<std::string, QBN_STATE>>{{"walk", QBN_STATE::Ended}}));
    EXPECT_FALSE(node->stopCurrentAnimation());

    EXPECT_TRUE(node->playAnimation("walk", true, 0.5f));
    EXPECT_EQ(model->getCurrentFrameRate(), 7);
}

TEST_F(NodeFixture, ALoopRestartsAtFrameTwoSilently) {
    registerHero("walk", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 2.0f));  // 30 frames a second
    node->updateSelfFunc(0.3f + 0.25f / 30.f, false);      // position 10.25
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 1.25f);
    EXPECT_EQ(node->getCurrentFrameNumber(), 2);
    EXPECT_TRUE(states.empty());
}

TEST_F(NodeFixture, APauseHoldsThePositionUntilResumedAndEndsWithThePlay) {
    registerHero("walk", 10);
    ASSERT_TRUE(node->playAnimation("walk", false, 1.0f));  // 15 frames a second from position 1
    states.clear();
    ASSERT_TRUE(node->pauseCurrentAnimation());
    node->updateSelfFunc(0.2f, false);
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 1.f);
    ASSERT_TRUE(node->resumeCurrentAnimation());
    node->updateSelfFunc(0.2f, false);
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 4.f);
    node->updateSelfFunc(1.f, false);  // past the end
    EXPECT_FALSE(node->pauseCurrentAnimation());
    EXPECT_FALSE(node->resumeCurrentAnimation());
    EXPECT_EQ(states, (std::vector<std::pair<std::string, QBN_STATE>>{
                          {"walk", QBN_STATE::Paused}, {"walk", QBN_STATE::Resumed}, {"walk", QBN_STATE::Ended}}));
}

TEST_F(NodeFixture, AttachNodesAreSteppedByTheirHostInsteadOfThemselves) {
    registerHero("walk", 30);
    engine::RefPtr<VuzBakeNode> first = VuzBakeNode::create("hero");
    engine::RefPtr<VuzBakeNode> second = VuzBakeNode::create("hero");
    for (VuzBakeNode* each : {node.get(), first.get(), second.get()})
        ASSERT_TRUE(each->playAnimation("walk", true, 1.f));

    node->addAttachNodeBeforeSlot("body", first.get());
    node->addAttachNodeBeforeSlot("body", second.get());  // the slot keeps the node it has
    EXPECT_FALSE(first->isSelfDraw());
    EXPECT_FALSE(second->isSelfDraw());
    node->updateSelfFunc(1.f / 15, false);
    EXPECT_FLOAT_EQ(first->getRealCurrentBakeFrame(), 2.f);
    EXPECT_FLOAT_EQ(second->getRealCurrentBakeFrame(), 1.f);

    node->addAttachNodeBeforeSlot("ghost", second.get());
    node->updateSelfFunc(1.f / 15, false);
    EXPECT_FLOAT_EQ(first->getRealCurrentBakeFrame(), 3.f);
    EXPECT_FLOAT_EQ(second->getRealCurrentBakeFrame(), 2.f);

    node->removeAttachNode("body");
    EXPECT_TRUE(first->isSelfDraw());
    node->updateSelfFunc(1.f / 15, false);
    EXPECT_FLOAT_EQ(first->getRealCurrentBakeFrame(), 3.f);
    EXPECT_FLOAT_EQ(second->getRealCurrentBakeFrame(), 3.f);

    node->removeAllAttachNode();
    EXPECT_TRUE(second->isSelfDraw());
    node->updateSelfFunc(1.f / 15, false);
    EXPECT_FLOAT_EQ(second->getRealCurrentBakeFrame(), 3.f);
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 5.f);
}

TEST_F(NodeFixture, UnknownNamesAndMissingKeysPlayNothing) {
    registerHero("walk", 10);
    EXPECT_FALSE(node->playAnimation("fly", true, 1.f));
    EXPECT_EQ(node->getCurrentModel(), nullptr);
    EXPECT_EQ(node->getAnimDuration("fly"), 0.f);
    EXPECT_TRUE(drawOnce().empty());
    engine::RefPtr<VuzBakeNode> keyless = VuzBakeNode::create();
    EXPECT_FALSE(keyless->playAnimation("walk", true, 1.f));
    EXPECT_FALSE(keyless->isSelfDraw());
}

TEST_F(NodeFixture, TheTimelineHoldsTheGivenTime) {
    registerHero("walk", 30);
    node->setBakeFrame({"walk", 0.5f, false});
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 16.f);
    EXPECT_EQ(node->getCurrentFrameNumber(), 17);
    EXPECT_EQ(node->getBakeFrame().time, 0.5f);
    EXPECT_EQ(node->getAnimDuration("walk"), 1.f);
}

TEST_F(NodeFixture, TimesAndSpeedsBeyondAnIntGiveFramesAndRatesAtItsEnds) {
    auto* model = registerHero("walk", 30);  // 30 frames a second until a play sets the rate
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    const struct {
        float time;
        bool loop;
        int frame;
    } times[] = {
        {std::nanf(""), false, 2},  // shown as time 0: position 1
        {std::nanf(""), true, 2},
        {kInf, true, kHighest % 30 + 1},  // a looped position past the end wraps from the largest int
        {kInf, false, 30},
        {-kInf, false, kLowest},
        {-3e9f, true, kLowest},  // a seek far before the start
    };
    for (const auto& c : times) {
        SCOPED_TRACE(testing::Message() << c.time << (c.loop ? " looped" : ""));
        node->setBakeFrame({"walk", c.time, c.loop});
        EXPECT_EQ(node->getCurrentFrameNumber(), c.frame);
    }
    // An infinite position has no fraction to draw the frame with.
    node->setBakeFrame({"walk", kInf, true});
    const auto commands = drawOnce();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(std::isfinite(commands[0]->vertices[0].position.x));

    const struct {
        float speed;
        int rate;
    } speeds[] = {{2, 30}, {std::nanf(""), 0}, {kInf, kHighest}, {1e30f, kHighest}, {-1e30f, kLowest}};
    for (const auto& c : speeds) {
        SCOPED_TRACE(c.speed);
        ASSERT_TRUE(node->playAnimation("walk", true, c.speed));
        EXPECT_EQ(model->getCurrentFrameRate(), c.rate);
    }
    // A fade longer than an int of frames runs over the largest int of them.
    registerHero("run", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 1));
    drawOnce();
    ASSERT_TRUE(node->playMixAnimation("run", false, 1e30f));
    ASSERT_TRUE(node->getCurrentModel()->isMixAnimation());
    EXPECT_EQ(node->getCurrentModel()->getTotalBakeFrame(), kHighest);
}

TEST_F(NodeFixture, DrawsTexturedSlotsWithOpacityThatDoesNotAccumulate) {
    registerHero("walk", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
    node->setOpacity(128);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const auto commands = drawOnce();
        ASSERT_EQ(commands.size(), 1u);  // the slot without a texture is not drawn
        ASSERT_EQ(commands[0]->vertices.size(), 3u);
        EXPECT_EQ(commands[0]->paint.texture, kFakeTexture);
        EXPECT_EQ(commands[0]->vertices[0].color, engine::Color4B(100, 50, 25, 128));
        node->updateSelfFunc(1.f / 15, false);
    }
}

TEST_F(NodeFixture, ASlotSwapDrawsItsFramesTextureWhileTheCacheHasTheFrame) {
    registerHero("walk", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
    engine::Texture* cape = engine::Texture::create(engine::Image(2, 2, engine::PixelFormat::RGBA8888));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::createWithTexture(cape), "cape.png");
    bake::VuzSkinInfo swap;
    swap.spriteFrameName = "cape.png";
    node->changeSlotTex("ghost", swap);  // a slot without a texture of its own is drawn once swapped
    auto commands = drawOnce();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->paint.texture, kFakeTexture);
    EXPECT_EQ(commands[1]->paint.texture, cape);
    // Three vertices are no four-cornered region: the slot keeps its own texture coordinates.
    EXPECT_EQ(commands[1]->vertices[1].texCoord, engine::Vec2(1, 0));

    node->changeSlotTex("body", swap);
    swap.spriteFrameName = "gone.png";
    node->changeSlotTex("ghost", swap);  // replaced, and its frame is not in the cache
    commands = drawOnce();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->paint.texture, cape);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

TEST_F(NodeFixture, BakeDataFilePathsGiveKeyAndDirectory) {
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"anims/hero.vb", "hero"},
        {"hero", "hero"},
        {"he.vbro", "he.v"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        node->setBakeDataFile(c.path);
        EXPECT_EQ(node->getBakeFileKey(), c.key);
    }
    EXPECT_FALSE(node->isSelfDraw());
}

TEST_F(NodeFixture, BigTexturesLeaveTheTextureCacheWithTheirName) {
    auto* cache = engine::TextureCache::getInstance();
    const auto cached = [cache](const char* key) {
        return cache->addImage(engine::Image(2, 2, engine::PixelFormat::RGBA8888), key);
    };
    engine::Texture* first = cached("first");
    engine::Texture* second = cached("second");
    node->addBigTexMap("sky", first);
    node->removeBigTexMap("sea");  // not there: nothing changes
    EXPECT_EQ(cache->getTextureForKey("first"), first);
    node->addBigTexMap("sky", second);  // the texture it replaces leaves the cache
    EXPECT_EQ(cache->getTextureForKey("first"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("second"), second);
    node->removeBigTexMap("sky");
    EXPECT_EQ(cache->getTextureForKey("second"), nullptr);
}

TEST_F(NodeFixture, AFatherBonePointMovesTheChildAndItsSpeechPosition) {
    auto* model = registerHero("walk", 10, 1.f, "slot_duihua");  // the speech slot shows no picture
    model->setBoneAttachs({{"hand", {{0, 0}, {10, 20}, {20, 40}}}});
    engine::RefPtr<VuzBakeNode> child = VuzBakeNode::create("hero");
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
    ASSERT_TRUE(child->playAnimation("walk", true, 1.f));
    node->updateRealCurrentBakeFrame(2.5f);  // frame 3, half way from point 1 to point 2
    EXPECT_EQ(node->getFatherBoneOffset("hand"), engine::Vec2(15, 30));
    child->addFatherNodeBindMove("hand", node.get());
    child->setDisPos({1, 1});
    child->setBakeScale({2, 2});
    auto* pool = bake::CommandBuff::getInstance();
    pool->reset();
    child->drawSelfFunc(nullptr, engine::Mat4(1), 0);
    pool->reset();
    const auto* command = pool->nextFreeCommand();
    ASSERT_EQ(command->vertices.size(), 3u);
    // The child's first draw shows frame 2: vertex 0 at x = 1, moved by ((15, 30) + (1, 1)) * 2.
    EXPECT_FLOAT_EQ(command->vertices[0].position.x, 1 + 32);
    EXPECT_FLOAT_EQ(command->vertices[0].position.y, (30 + 1) * 2);
    EXPECT_EQ(child->getSpeechPos(), engine::Vec2(32, 62));
}

}  // namespace

namespace {

TEST_F(NodeFixture, AFadeMovesFromThePoseOnScreenToTheTargetAndHandsOver) {
    registerHero("walk", 10);
    auto* run = registerHero("run", 10, 1.f, "ghost", {100, 200, 50});
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));  // 15 frames a second
    node->updateRealCurrentBakeFrame(4.f);                // frame 5: vertex 0 at x = 4
    ASSERT_EQ(drawOnce().size(), 1u);
    run->setCurrentFrameRate(30);
    ASSERT_TRUE(node->playMixAnimation("run", false, 0.3f));  // 9 frames at 30 a second
    EXPECT_FALSE(node->playMixAnimation("walk", false, 0.3f));
    EXPECT_EQ(node->getCurrentModel()->getTotalBakeFrame(), 9);
    EXPECT_EQ(node->getRealCurrentBakeFrame(), 0.f);
    auto commands = drawOnce();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0]->vertices[0].position.x, 4.f);  // the fade starts where the slot was drawn
    node->updateRealCurrentBakeFrame(4.5f);
    commands = drawOnce();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0]->vertices[0].position.x, 2.f);  // half way to the target's frame 1 at x = 0
    // A seek past either end of the fade shows the pose and the colour at that end.
    const struct {
        float seek, x;
        engine::Color4B colour;
    } ends[] = {{-9.f, 4.f, {200, 100, 50, 255}}, {18.f, 0.f, {100, 200, 50, 255}}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.seek);
        node->updateRealCurrentBakeFrame(end.seek);
        commands = drawOnce();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_FLOAT_EQ(commands[0]->vertices[0].position.x, end.x);
        EXPECT_EQ(commands[0]->vertices[0].color, end.colour);
    }
    node->updateSelfFunc(0.2f, false);  // past the fade's end
    EXPECT_EQ(node->getCurrentModel(), run);
    EXPECT_EQ(node->getCurrentFrameNumber(), 1);
    EXPECT_FALSE(node->IscurrentAnimationFinished());
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().second, QBN_STATE::FadeEnded);
}

TEST_F(NodeFixture, ASwitchInTheFadeEndListenerStands) {
    auto* walk = registerHero("walk", 10);
    registerHero("run", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
    drawOnce();
    ASSERT_TRUE(node->playMixAnimation("run", false, 0.2f));
    node->setQBNListener([this](const std::string&, QBN_STATE state) {
        if (state == QBN_STATE::FadeEnded) node->switchAnimation("walk", true);
    });
    node->updateSelfFunc(1.f, false);
    EXPECT_EQ(node->getCurrentModel(), walk);
}

TEST_F(NodeFixture, OnlyAnimationsOfTheSameSlotsAndBonesFitForAFade) {
    registerHero("walk", 10);
    registerHero("run", 20);
    registerHero("cape", 10, 1.f, "cape");
    registerHero("wave", 10)->setBoneAttachs({{"hand", {{0, 0}}}});
    // One slot fewer: the draw order still names both, the count does not.
    auto* bare = registerHero("bare", 10);
    delete bare->findSlotFromKey(1);
    bare->setSlotArr({{0, bare->findSlotFromKey(0)}});
    const struct {
        const char *a, *b;
        bool fit;
    } cases[] = {
        {"walk", "run", true},    // lengths may differ
        {"walk", "fly", false},   // unknown
        {"walk", "cape", false},  // a slot under another name
        {"walk", "wave", false},  // another bone list
        {"walk", "bare", false},  // another slot count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(bake::VuzMixAnimationBakeModel::animationCanbeMix(c.a, c.b, "hero"), c.fit);
        EXPECT_EQ(bake::VuzMixAnimationBakeModel::animationCanbeMix(c.b, c.a, "hero"), c.fit);
    }
    EXPECT_FALSE(bake::VuzMixAnimationBakeModel::animationCanbeMix("walk", "run", "villain"));
}

TEST_F(NodeFixture, FadesThatCannotRunPlayTheTargetPlainly) {
    auto* walk = registerHero("walk", 10);
    auto* run = registerHero("run", 10);
    // No current model.
    EXPECT_TRUE(node->playMixAnimation("run", false, 0.5f));
    EXPECT_EQ(node->getCurrentModel(), run);
    // A fade of no length.
    drawOnce();
    EXPECT_TRUE(node->playMixAnimation("walk", false, 0.f));
    EXPECT_EQ(node->getCurrentModel(), walk);
    // Nothing drawn since the walk began: there is no pose to fade from.
    EXPECT_TRUE(node->playMixAnimation("run", false, 0.5f));
    EXPECT_EQ(node->getCurrentModel(), run);
    EXPECT_EQ(drawOnce().size(), 1u);
    // An unknown target.
    EXPECT_FALSE(node->playMixAnimation("fly", false, 0.5f));
    EXPECT_EQ(node->getCurrentModel(), nullptr);
}

TEST_F(NodeFixture, MergeTwoVertMovesVerticesByTheFraction) {
    node->updateRealCurrentBakeFrame(2.25f);
    const auto vertex = [](float x, float y, float z, engine::Color4B c) {
        engine::Vertex v;
        v.position = {x, y, z};
        v.color = c;
        return v;
    };
    const engine::Color4B black{0, 0, 0, 255}, tint{200, 100, 40, 55};
    engine::Vertex src[2] = {vertex(4, -8, 1, tint), vertex(10, 10, 0, tint)};
    engine::Vertex dst[2] = {vertex(0, 0, 5, black), vertex(10, 10, 0, black)};
    node->mergeTwoVert(dst, src, 2, {1, 1});
    EXPECT_EQ(dst[0].position, engine::Vec3(2, -1, 5));
    EXPECT_EQ(dst[1].position, engine::Vec3(11, 11, 0));
    EXPECT_EQ(dst[0].color, (engine::Color4B{50, 25, 10, 205}));
    // Colours move only when the first vertices' colours differ; a count of 0 changes nothing.
    engine::Vertex same[1] = {vertex(0, 0, 0, tint)};
    src[0].position = {8, 8, 0};
    node->mergeTwoVert(same, src, 1, {0, 0});
    EXPECT_EQ(same[0].position, engine::Vec3(2, 2, 0));
    EXPECT_EQ(same[0].color, tint);
    node->mergeTwoVert(same, src, 0, {5, 5});
    EXPECT_EQ(same[0].position, engine::Vec3(2, 2, 0));
}

}  // namespace

namespace {

// Listener answers that change the play from inside the call that tells of it.
struct ListenerAnswerFixture : NodeFixture {
    // Records every state, then runs `answer` once, for the first (name, state) that matches.
    void answerOnce(VuzBakeNode* target, const std::string& name, QBN_STATE state, std::function<void()> answer) {
        target->setQBNListener([this, name, state, answer = std::move(answer), done = false](const std::string& heard,
                                                                                             QBN_STATE told) mutable {
            states.emplace_back(heard, told);
            if (done || heard != name || told != state) return;
            done = true;
            answer();
        });
    }
    void answerOnce(const std::string& name, QBN_STATE state, std::function<void()> answer) {
        answerOnce(node.get(), name, state, std::move(answer));
    }
};

TEST_F(ListenerAnswerFixture, ACrossFadeStartsFromThePoseOnScreenWithoutTellingTheListener) {
    registerHero("walk", 10);
    registerHero("idle", 10);
    registerHero("run", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
    node->updateRealCurrentBakeFrame(4.f);  // frame 5: vertex 0 at x = 4
    ASSERT_EQ(drawOnce().size(), 1u);
    // Were the fade to stop the walk aloud, this answer would free the buffers the fade starts from.
    answerOnce("walk", QBN_STATE::Stopped, [this] { node->switchAnimation("idle", true); });
    ASSERT_TRUE(node->playMixAnimation("run", false, 0.5f));
    EXPECT_TRUE(states.empty());
    ASSERT_TRUE(node->getCurrentModel()->isMixAnimation());
    const auto commands = drawOnce();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0]->vertices[0].position.x, 4.f);
}

TEST_F(ListenerAnswerFixture, AnAnswerToTheFadesEndActsOnTheTargetAndStands) {
    auto* walk = registerHero("walk", 10);
    auto* run = registerHero("run", 10);
    const struct {
        const char* answer;
        std::function<void(VuzBakeNode&)> act;
        VuzAnimationBakeModel* shown;
        bool finished, paused;
    } cases[] = {
        {"switch", [](VuzBakeNode& n) { n.switchAnimation("walk", true); }, walk, false, false},
        {"play", [](VuzBakeNode& n) { n.playAnimation("walk", true, 1.f); }, walk, false, false},
        {"stop", [](VuzBakeNode& n) { n.stopCurrentAnimation(); }, run, true, false},
        {"pause", [](VuzBakeNode& n) { n.pauseCurrentAnimation(); }, run, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
        drawOnce();
        ASSERT_TRUE(node->playMixAnimation("run", false, 0.2f));
        answerOnce("", QBN_STATE::FadeEnded, [this, &c] { c.act(*node); });
        node->updateSelfFunc(1.f, false);  // past the fade's end
        EXPECT_EQ(node->getCurrentModel(), c.shown);
        EXPECT_EQ(node->IscurrentAnimationFinished(), c.finished);
        EXPECT_EQ(node->currentAnimationIsPaused(), c.paused);
        EXPECT_EQ(drawOnce().size(), 1u);
        const float position = node->getRealCurrentBakeFrame();
        node->updateSelfFunc(1.f / 30, false);  // a stopped or paused target stays where it is
        EXPECT_EQ(node->getCurrentModel(), c.shown);
        EXPECT_EQ(node->getRealCurrentBakeFrame() != position, !c.finished && !c.paused);
    }
}

TEST_F(ListenerAnswerFixture, AListenerThatReplacesItselfRunsToItsEnd) {
    registerHero("walk", 10);
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));
    std::string heard;
    node->setQBNListener([this, &heard, said = std::string("paused, then replaced")](const std::string&, QBN_STATE) {
        node->setQBNListener([](const std::string&, QBN_STATE) {});
        heard = said;  // read after the replacement
    });
    ASSERT_TRUE(node->pauseCurrentAnimation());
    EXPECT_EQ(heard, "paused, then replaced");
}

TEST_F(ListenerAnswerFixture, ANodeThatTheListenerRemovesLivesUntilTheCallThatToldIt) {
    registerHero("walk", 10);
    registerHero("blink", 1);
    const struct {
        const char* call;
        QBN_STATE told;
        std::function<void(VuzBakeNode&)> call_;
    } cases[] = {
        {"switch", QBN_STATE::Stopped, [](VuzBakeNode& n) { n.switchAnimation("walk", true); }},
        {"play", QBN_STATE::Stopped, [](VuzBakeNode& n) { n.playAnimation("walk", true, 1.f); }},
        {"timeline", QBN_STATE::Stopped,
         [](VuzBakeNode& n) {
             n.setBakeFrame({"walk", 0, true});
         }},
        {"first draw", QBN_STATE::Ended, [](VuzBakeNode& n) { n.drawSelfFunc(nullptr, engine::Mat4(1), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        engine::RefPtr<engine::Node> parent = engine::Node::create();
        auto* loose = VuzBakeNode::create("hero");
        parent->addChild(loose);
        ASSERT_TRUE(loose->playAnimation("blink", false, 1.f));  // one frame: its first step ends it
        engine::drainAutoreleasePool();                          // the parent holds the only reference
        const engine::WeakRef<VuzBakeNode> seen(loose);
        answerOnce(loose, "blink", c.told, [loose] { loose->removeFromParent(); });
        c.call_(*loose);
        EXPECT_EQ(seen.get(), nullptr);
    }
}

TEST_F(ListenerAnswerFixture, APlayThatAnAttachNodesListenerStartsOnItsHostBeginsWithTheNextFrame) {
    auto* walk = registerHero("walk", 10);
    auto* run = registerHero("run", 10);
    registerHero("blink", 1);
    engine::RefPtr<VuzBakeNode> prop = VuzBakeNode::create("hero");
    node->addAttachNodeBeforeSlot("body", prop.get());
    answerOnce(prop.get(), "blink", QBN_STATE::Ended, [this] { node->switchAnimation("run", true); });

    // In the host's draw: the prop's first step ends its blink in front of the body, and the answer rebuilds the
    // records and buffers that the host's pass was drawing from.
    ASSERT_TRUE(node->playAnimation("walk", true, 1.f));  // the body's flag for the prop is set here
    drawOnce();
    ASSERT_TRUE(prop->playAnimation("blink", false, 1.f));
    EXPECT_EQ(drawOnce().size(), 1u);  // the prop's body; the host's pass ends there
    EXPECT_EQ(node->getCurrentModel(), run);
    EXPECT_EQ(drawOnce().size(), 2u);  // the prop, then the host's run

    // In the host's step: the run starts where a switch starts it, not a step further on.
    answerOnce(prop.get(), "blink", QBN_STATE::Ended, [this] { node->switchAnimation("walk", true); });
    ASSERT_TRUE(prop->playAnimation("blink", false, 1.f));
    node->updateSelfFunc(1.f / 15, false);
    EXPECT_EQ(node->getCurrentModel(), walk);
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 1.f);

    // A fade started so runs from its start.
    drawOnce();
    answerOnce(prop.get(), "blink", QBN_STATE::Ended, [this] { node->playMixAnimation("run", false, 0.5f); });
    ASSERT_TRUE(prop->playAnimation("blink", false, 1.f));
    node->updateSelfFunc(1.f / 15, false);
    ASSERT_TRUE(node->getCurrentModel()->isMixAnimation());
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 0.f);
}

TEST_F(ListenerAnswerFixture, AnAnimationThatAnswersTheTimelinesLastFrameKeepsItsFirstStep) {
    registerHero("walk", 10);
    registerHero("run", 10);
    answerOnce("walk", QBN_STATE::Ended, [this] { node->switchAnimation("run", false); });
    node->setBakeFrame({"walk", 1.f, false});  // past the end: the step ends the walk
    drawOnce();
    EXPECT_EQ(node->getCurrentFrameNumber(), 2);  // the run's first draw ran its zero-time step, as after any switch
}

}  // namespace
