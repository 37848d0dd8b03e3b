/*
 * Loads whole scenes onto a test stage and checks them by node state, log lines and rendered
 * pixels. The Effects tests share one "effects" scene that the fixture shows before each test, and
 * some load altered copies of it beside that one. The OldScenes tests read their files themselves
 * through oldscene::SceneReader, with a loader library that a test may change before it reads.
 * Time moves only when a test steps or runs the stage, so values expected of a timeline hold for
 * exactly the steps before them.
 */
#include "SceneTest.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/NotificationCenter.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/ProgressTimer.h"
#include "engine_ext/nodes/MatteNode.h"
#include "engine_ext/nodes/PolygonClippingNode.h"
#include "engine_ext/nodes/QVNParticleSystemQuad.h"
#include "engine_ext/nodes/QWFrameActionSprite.h"
#include "engine_ext/nodes/TiledPolygonSprite.h"
#include "engine_ext/nodes/VuzLabel.h"
#include "sandove/old/SceneActions.h"
#include "sandove/old/SceneReader.h"

namespace sandove {
namespace {

using namespace engine;
using support::looksLike;

// Needs the offscreen GL stage because its tests read back drawn pixels, which node state alone
// could not confirm.
class Effects : public SceneTest {
protected:
    Effects() : SceneTest(support::Stage::kOffscreenGL), host(show("effects")) {}
    bool shows(int x, int y, Color3B color) { return looksLike(stage.pixel(x, y), color); }

    Host* host;
};

TEST_F(Effects, LoadAndFollowTheirTracks) {
    EXPECT_THAT(log.lines(), testing::IsEmpty());
    EXPECT_EQ(host->get<Sprite>("flag")->getContentSize(), Size(30, 30));
    EXPECT_EQ(host->get<VuzLabel>("title")->getString(), "Hello");
    EXPECT_EQ(host->get<VuzLabel>("title")->getBackColor(), Color3B::kRed);
    EXPECT_EQ(host->get("safe")->getContentSize(), Size(640, 1136));

    host->player()->runAnimations("play");
    stage.step(46);
    auto* book = host->get<QWFrameActionSprite>("book");
    EXPECT_EQ(book->getFrameIndex(), 2);
    EXPECT_THAT(host->get<QVNParticleSystemQuad>("sparks")->params().speed, IsAt(250, 30));
    EXPECT_TRUE(shows(70, 270, Color3B::kGreen));
    EXPECT_TRUE(shows(85, 285, Color3B::kBlack));
    // The offset is the centre 480, 800 plus 8 each way, which moves from the quad's bl corner to
    // a point inside the dot. That point must lie 75 to 81 from the centre, and is then probed for
    // green.
    const Vec2 dot = Vec2(host->get<ParticleSystemQuad>("ring")->getQuads().back().bl.position) + Vec2(488, 808);
    EXPECT_NEAR(glm::distance(dot, Vec2(480, 800)), 78, 3);
    EXPECT_TRUE(shows(dot.x, dot.y, Color3B::kGreen));

    stage.run(1);
    // The index is a position in the sprite's frames, not the number in a frame's name: index 4
    // has to show page_3.png.
    book->setFrameIndex(4);
    EXPECT_EQ(book->getSpriteFrame()->getName(), "page_3.png");
}

// An emitter's pair is bounded as its particles use it, in the scene and in its keyframes: a life beyond the longest
// timeline, or a length, speed or acceleration beyond a million points, is refused with a line naming it, where a
// speed of 1e30 took the particles to 1e29 and a life of 1e30 kept them for good.
TEST_F(Effects, AnEmittersPairsAreBoundedAsItsParticlesUseThem) {
    // The rows straddle the bounds: a life of 600 passes and 700 does not, a speed of 5e5 passes
    // and 2e6 does not. The row {1, 700} shows that the second component is checked as well as the
    // first, and the angle row that a huge angle is let through.
    const struct {
        const char* pair;
        Vec2 value;
        bool kept;
    } cases[] = {
        {"life", {1e30f, 0}, false},     {"life", {600, 0}, true},         {"life", {1, 700}, false},
        {"speed", {1e30f, 0}, false},    {"speed", {2e6f, 0}, false},      {"speed", {5e5f, 10}, true},
        {"gravity", {0, -1e30f}, false}, {"startSize", {1e30f, 0}, false}, {"angle", {1e30f, 0}, true},
    };
    for (size_t round = 0; round < std::size(cases); ++round) {
        const auto& c = cases[round];
        SCOPED_TRACE(fmt::format("{}: {}, {}", c.pair, c.value.x, c.value.y));
        // A fresh copy for each round keeps the damage of one case out of the next.
        SandoveInfo::VuzFile file = copyOf("effects");
        SandoveInfo::Node* sparks = nodeNamed(file, "sparks");
        ASSERT_TRUE(sparks);
        int found = 0;
        for (auto& property : *sparks->mutable_properties()) {
            // Property names are stored as indices into the file's string cache, so they are
            // resolved before being compared.
            if (file.stringcache(property.name()) != c.pair) continue;
            property.mutable_value()->mutable_vec2()->set_x(c.value.x);
            property.mutable_value()->mutable_vec2()->set_y(c.value.y);
            ++found;
        }
        // Without this check, a pair absent from the scene would let the round run on unaltered
        // data.
        ASSERT_EQ(found, 1);
        const support::LogCapture lines;
        Host* scene = stage.add(load(file));
        const ParticleParams& params = scene->get<QVNParticleSystemQuad>("sparks")->params();
        // findPair gives a pointer to member, so the one table of names can drive reads of
        // different fields.
        const Vec2 now = params.*ParticleParams::findPair(c.pair);
        // A refused pair must merely differ from the value written; what it holds instead is not
        // checked here.
        EXPECT_EQ(now == c.value, c.kept);
        EXPECT_EQ(lines.count(fmt::format("The property {} of ", c.pair)), c.kept ? 0 : 1);
        scene->removeFromParent();
    }
    // The same bounds hold for the keyframes of the emitter's pairs.
    SandoveInfo::VuzFile file = copyOf("effects");
    int damaged = 0;
    // Walks the node tree with an explicit stack, since the speed track may belong to a node at
    // any depth.
    std::vector<SandoveInfo::Node*> pending{file.mutable_root()};
    while (!pending.empty()) {
        SandoveInfo::Node* node = pending.back();
        pending.pop_back();
        for (auto& timeline : *node->mutable_animatedproperties()) {
            for (auto& track : *timeline.mutable_properties()) {
                if (file.stringcache(track.name()) != "speed") continue;
                // Damages just the x of the last keyframe; the y stays as the file gave it. The
                // track needs at least one keyframe for this index to be valid.
                track.mutable_keyframes(track.keyframes_size() - 1)->mutable_value()->mutable_vec2()->set_x(2e6f);
                ++damaged;
            }
        }
        for (auto& child : *node->mutable_children()) pending.push_back(&child);
    }
    ASSERT_EQ(damaged, 1);
    const support::LogCapture lines;
    Host* scene = stage.add(load(file));
    EXPECT_EQ(lines.count("a keyframe of speed that gives 2000000, "), 1);
    scene->player()->runAnimations("play");
    stage.run(1.5);
    // The refused 2000000 must never reach the emitter: after the run the speed rests at 100, 0.
    EXPECT_THAT(scene->get<QVNParticleSystemQuad>("sparks")->params().speed, IsAt(100, 0));
    scene->removeFromParent();
}

TEST_F(Effects, APolygonClipsRoundItsNotch) {
    auto* clip = host->get<PolygonClippingNode>("clip");
    // The list is flat, three points to a triangle, so 12 points make 4 triangles.
    EXPECT_EQ(clip->getTriangles().size(), 12u);
    EXPECT_TRUE(shows(25, 275, Color3B::kGreen));
    EXPECT_TRUE(shows(60, 260, Color3B::kBlack));
    clip->setInverted(true);
    EXPECT_TRUE(shows(60, 260, Color3B::kGreen));

    // The last vertex repeats the first to close the outline. It must be dropped, which leaves
    // three distinct points and so a single triangle.
    support::writeAsset("good.json", R"({"verts": [[0,0], [0,9], [9,0], [0,0]], "close": true, "clockwise": true})");
    support::writeAsset("bad.json", R"({"verts": [[0,0], [0,9], [9]], "close": false, "clockwise": true})");
    clip->setPolygonFile("good.json");
    EXPECT_THAT(clip->getTriangles(), testing::ElementsAre(Vec2(9, 0), Vec2(0, 9), Vec2(0, 0)));
    // The third vertex of this file has one coordinate. The clip is still inverted from above, and
    // the expected green depends on that.
    clip->setPolygonFile("bad.json");
    EXPECT_TRUE(shows(2, 202, Color3B::kGreen));
}

TEST_F(Effects, TilesStartAtTheTopLeftAndABadMeshDrawsNothing) {
    // Both columns must give the same rows, red, blue and red again going down, so the pattern is
    // anchored at the top and repeats.
    for (int x : {310, 460}) {
        EXPECT_TRUE(shows(x, 290, Color3B::kRed));
        EXPECT_TRUE(shows(x, 260, Color3B::kBlue));
        EXPECT_TRUE(shows(x, 240, Color3B::kRed));
    }
    auto* slab = host->get<TiledPolygonSprite>("slab");
    slab->setSpriteFrame("green.png");
    EXPECT_TRUE(shows(315, 285, Color3B::kGreen));

    support::writeAsset("pointless.pbverts", "\x0a\x03\x02\x04\x06");
    slab->setPbvertsFile("pointless.pbverts");
    // This pixel was green just before the mesh was swapped, so black here comes from the new mesh
    // and not from a badly placed probe.
    EXPECT_TRUE(shows(315, 285, Color3B::kBlack));
}

TEST_F(Effects, AMatteWeighsItsBackgroundByTheMask) {
    auto* matte = host->get<MatteNode>("matte");
    matte->addChild(MatteRenderNode::create());
    EXPECT_EQ(matte->getChildrenCount(), 2u);
    // Types 0 and 1 are opposites, and so are 2 and 3: 150 + 105 = 255 at the masked pixel and 0 +
    // 255 at the open one. Type 4 leaves both pixels black.
    const struct {
        int type;
        uint8_t masked, open;
    } cases[] = {{0, 255, 0}, {1, 0, 255}, {2, 150, 0}, {3, 105, 255}, {4, 0, 0}};
    for (const auto& c : cases) {
        matte->setAlgorithmType(MatteNode::AlgorithmType{c.type});
        EXPECT_TRUE(looksLike(stage.pixel(100, 470), {c.masked, 0, 0})) << c.type;
        EXPECT_TRUE(looksLike(stage.pixel(100, 530), {c.open, 0, 0})) << c.type;
    }
}

// Swaps in the old format's default loaders and adds Host loaders for two class names, so that
// scenes with such roots come back as a Host.
class OldScenes : public SceneTest {
protected:
    OldScenes() {
        library = oldscene::SceneReader::newDefaultNodeLoaderLibrary();
        for (const char* name : {"VuzInterstitialAd", "QCoreLayer"})
            library->registerNodeLoader(name, LoaderOf<Host>::loader());
    }
    Host* read(const std::string& name) {
        // The cast is unchecked and relies on the root being of a class registered above. A null
        // from the reader stays null, which the refusal tests depend on.
        return static_cast<Host*>(oldscene::SceneReader(library).readNodeGraphFromFile(name));
    }
};

TEST_F(OldScenes, BindTheirNodesAndCascadeOnlyWhenAsked) {
    Host* ad = stage.add(read("advert"));
    stage.tap(ad->get("close"));
    EXPECT_EQ(ad->calls, "b");
    EXPECT_EQ(ad->get<ProgressTimer>("bar")->getSprite()->getSpriteFrame()->getName(), "green.png");
    EXPECT_EQ(ad->get<ParticleSystem>("dust")->params().positionType, ParticleParams::PositionType::Grouped);
    EXPECT_FALSE(ad->get("icon")->isVisible());
    EXPECT_TRUE(ad->get("close")->isCascadeOpacityEnabled());
    EXPECT_FALSE(read("advertIcon")->isCascadeOpacityEnabled());
    // The flag has to be set before the read, as it is the nodes read afterwards that are expected
    // to cascade.
    EngineConfig::setColorSceneEnable(true);
    EXPECT_TRUE(read("advertIcon")->getChildren()[0]->isCascadeColorEnabled());
}

TEST_F(OldScenes, SpeedMovesTracksAndTheEndButNotSounds) {
    int sounds = 0;
    EngineConfig::setPushNotificationWhenSceneSoundPlayed(true);
    // The observer goes in before the scene is read and stepped, so that no early sound is missed
    // in the count.
    NotificationCenter::getInstance()->addObserver(this, "SCENE_PLAY_SOUND", [&](const Value&) { ++sounds; });
    Host* ad = stage.add(read("advert"));
    ad->player()->updateSpeed(0.5f);
    stage.step(20);
    EXPECT_EQ(sounds, 1);
    stage.step(41);
    EXPECT_THAT(ad->get<ParticleSystem>("dust")->params().life, IsAt(2, 0.5f));
    // The two runs bracket the end of the slowed sequence: still running after the first 0.9,
    // completed once 0.2 more has passed.
    stage.run(0.9);
    EXPECT_EQ(ad->player()->getRunningSequenceName(), "open");
    stage.run(0.2);
    EXPECT_EQ(ad->player()->getLastCompletedSequenceName(), "open");

    // Starting from a known 0 makes the 50 below the work of this second run, not a leftover of
    // the first.
    ad->get("close")->setRotation(0);
    ad->player()->runAnimations("open", 1);
    stage.step(31);
    EXPECT_NEAR(ad->get("close")->getRotation(), 50, 0.1);
}

TEST_F(OldScenes, GiveOneNodesTracksAsAShiftedAction) {
    Host* ad = stage.add(read("advert"));
    // The result can be null, so a caller has to test it before handing it to runAction.
    EXPECT_EQ(ad->player()->getNodeAniByName("open", ad->get("close"), {}), nullptr);
    // The shift is added to the track's positions: an end at 110, 45 less the shift of 10, -5
    // means 100, 50 in the track itself.
    ad->get("dust")->runAction(ad->player()->getNodeAniByName("drift", ad->get("dust"), {10, -5}));
    stage.run(1.1);
    EXPECT_THAT(ad->get("dust")->getPosition(), IsAt(110, 45));
}

TEST_F(OldScenes, NameATweenForEachPairOfAnEmitter) {
    using Create = ParticlePairTo<ParticleSystem>* (*)(float, float, float);
    const struct {
        const char* pair;
        Create create;
    } cases[] = {
        {"posVar", oldscene::SceneParticlePosVarTo::create},
        {"gravity", oldscene::SceneGravityTo::create},
        {"speed", oldscene::SceneParticleSpeedTo::create},
        {"life", oldscene::SceneParticleLifeTo::create},
        {"startSize", oldscene::SceneParticleStartSizeTo::create},
        {"endSize", oldscene::SceneParticleEndSizeTo::create},
        {"startSpin", oldscene::SceneParticleStartSpinTo::create},
        {"endSpin", oldscene::SceneParticleEndSpinTo::create},
        {"angle", oldscene::SceneParticleAngleTo::create},
        {"tangentialAccel", oldscene::SceneParticleTangentialAccelTo::create},
        {"radialAccel", oldscene::SceneParticleRadialAccelTo::create},
        {"startRadius", oldscene::SceneParticleStartRadiusTo::create},
        {"endRadius", oldscene::SceneParticleEndRadiusTo::create},
        {"rotatePerSecond", oldscene::SceneParticleRotatePerSecondTo::create},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        const RefPtr<ParticleSystemQuad> emitter = ParticleSystemQuad::createWithTotalParticles(1);
        // All the pairs start alike at 1, 0, so a tween that wrote to the wrong one would show up
        // in the inner loop.
        for (const auto& other : cases) emitter->params().*ParticleParams::findPair(other.pair) = Vec2(1, 0);
        // The tween heads for 3, 1. Halfway there x is 1 + (3 - 1) * 0.5 = 2 and y is 0 + (1 - 0)
        // * 0.5 = 0.5.
        const RefPtr<ActionInterval> tween = c.create(2, 3, 1);
        EXPECT_EQ(tween->reverse(), nullptr);
        // Must come before update, because the tween takes its starting values from the target
        // here.
        tween->startWithTarget(emitter);
        tween->update(0.5f);
        for (const auto& other : cases) {
            // This compares pointers, not text. It works because both loops walk the same table,
            // so a row matches itself.
            const Vec2 expected = other.pair == c.pair ? Vec2(2, 0.5f) : Vec2(1, 0);
            EXPECT_EQ(emitter->params().*ParticleParams::findPair(other.pair), expected) << other.pair;
        }
    }
}

TEST_F(OldScenes, SkipANodeOfAKindWithoutALoader) {
    // Has to precede the read, which looks up loaders while it builds the nodes.
    library->unregisterNodeLoader("EXControlButton");
    Host* ad = stage.add(read("advert"));
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->outlets.contains("close"));
    EXPECT_EQ(ad->getChildrenCount(), 3u);
    EXPECT_THAT(log.lines(), testing::Contains(testing::HasSubstr("no corresponding node loader for EXControlButton")));
    // The timeline must still run to its end although one of the scene's nodes was never built.
    stage.run(1.2);
    EXPECT_EQ(ad->player()->getLastCompletedSequenceName(), "open");
}

TEST_F(OldScenes, RefuseOtherFilesAndMissingFrames) {
    EXPECT_EQ(read("effects.sandove"), nullptr);
    std::string bytes = FileUtils::getInstance()->getStringFromFile("advertIcon.scene");
    // substr copies, so bytes is still whole for the next case.
    support::writeAsset("cut.scene", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(read("cut"), nullptr);
    // The replacement has the same length as "blue", so the rest of the binary file keeps its
    // layout and just the frame name changes. An unknown frame throws, where a file that cannot be
    // read gives null.
    support::writeAsset("blind.scene", bytes.replace(bytes.find("blue"), 4, "gone"));
    EXPECT_THROW(read("blind"), std::invalid_argument);
}

}  // namespace
}  // namespace sandove
