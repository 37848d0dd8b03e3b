/*
 * Drives the timeline's actions and eases directly, without a scheduler: a test starts an action
 * on a node, sets a progress by hand and reads the node. Interval actions are checked halfway,
 * where a wrong path or rounding shows. Many actions run as clones, because whatever an action was
 * given must go along with its copy. The sub-scene test needs a loaded scene with an animation
 * manager; the others make their own nodes on a stage.
 */
#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <tuple>

#include "SceneTest.h"
#include "engine/actions/Actions.h"
#include "engine/core/EngineConfig.h"
#include "engine_ext/nodes/PolygonClippingNode.h"
#include "engine_ext/nodes/QVNParticleSystemQuad.h"
#include "engine_ext/nodes/QWFrameActionSprite.h"
#include "engine_ext/services/VuzAudio.h"
#include "sandove/actions/ChannelEffects.h"
#include "sandove/actions/Easings.h"
#include "sandove/actions/InstantSetters.h"
#include "sandove/actions/VUZFrameIndexTo.h"
#include "sandove/actions/VUZParticlePairTo.h"
#include "sandove/actions/VUZPolygonVertsAction.h"
#include "sandove/actions/VUZRotateTo.h"
#include "support/stage/Stage.h"

namespace sandove {
namespace {

using namespace engine;

/// Starts the action on the node and takes it to progress `t`.
void runTo(ActionInterval* action, Node* node, float t) {
    // The start comes first, because an action that begins from what the node holds has to read it
    // before the first update.
    action->startWithTarget(node);
    action->update(t);
}

// Each row makes its own node and action and says what the node must hold at progress 0.5. From
// 350 to 10 degrees the middle is 180, since the turn goes back through the whole range; the short
// way would pass 360 instead.
TEST(TimelineActions, GoFromWhatTheNodeHoldsTheWholeWay) {
    support::Stage stage;
    const auto turned = [](void (Node::*set)(float)) {
        return [set]() -> Node* {
            Node* node = Node::create();
            (node->*set)(350);
            return node;
        };
    };
    const auto emitter = [] {
        auto* particles = QVNParticleSystemQuad::create();
        // Value and variance start at 100 and 0 and go to 300 and 40, so halfway they are 200 and
        // 20.
        particles->params().speed = {100, 0};
        return particles;
    };
    using Read = std::function<float(Node*)>;
    // Axis 0 reads the speed itself and axis 1 its variance.
    const auto speed = [](int axis) -> Read {
        return [axis](Node* n) { return static_cast<QVNParticleSystemQuad*>(n)->params().speed[axis]; };
    };
    const Read frame = [](Node* n) -> float { return static_cast<QWFrameActionSprite*>(n)->getFrameIndex(); };
    const struct {
        const char* what;
        std::function<Node*()> node;
        std::function<ActionInterval*()> action;
        Read read;
        // Frame indices are cut, not rounded: both 0 to 9 and 9 to 0 pass 4.5 and give 4. From
        // -2000000000 to 2000000000 the distance is 4000000000, more than an int holds, and the
        // middle must still be 0.
        float half;
    } cases[] = {
        {"no shortest way round", turned(&Node::setRotation), [] { return VUZRotateTo::create(2, 10); },
         [](Node* n) { return n->getRotation(); }, 180},
        {"skew x", turned(&Node::setRotationSkewX), [] { return VUZRotateXTo::create(2, 10); },
         [](Node* n) { return n->getRotationSkewX(); }, 180},
        {"skew y", turned(&Node::setRotationSkewY), [] { return VUZRotateYTo::create(2, 10); },
         [](Node* n) { return n->getRotationSkewY(); }, 180},
        {"4.5 is frame 4", [] { return QWFrameActionSprite::create(); },
         [] { return VUZFrameIndexTo::create(1, 0, 9); }, frame, 4},
        {"and so is 4.5 on the way down", [] { return QWFrameActionSprite::create(); },
         [] { return VUZFrameIndexTo::create(1, 9, 0); }, frame, 4},
        {"indices whose distance is no int", [] { return QWFrameActionSprite::create(); },
         [] { return VUZFrameIndexTo::create(1, -2000000000, 2000000000); }, frame, 0},
        {"a progress eased far past the end", [] { return QWFrameActionSprite::create(); },
         [] {
             auto* eased = EaseBezierByTimeAction::create(VUZFrameIndexTo::create(1, 0, 9));
             // The second number is the height of the first control point. At the middle the curve
             // gives about 0.375 * 1e30, and nine times that is far beyond an int, so the index
             // must stop at the largest int.
             eased->setBezierParamer(0.5f, 1e30f, 0.5f, 1);
             return eased;
         },
         frame, float(std::numeric_limits<int>::max())},
        {"a value", emitter,
         [] {
             return VUZParticleSpeedTo::create(1, {300, 40});
         },
         speed(0), 200},
        {"and its variance", emitter,
         [] {
             return VUZParticleSpeedTo::create(1, {300, 40});
         },
         speed(1), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> node = c.node();
        RefPtr<ActionInterval> action = c.action();
        runTo(action.get(), node.get(), 0.5f);
        EXPECT_FLOAT_EQ(c.read(node.get()), c.half);
        // These actions know only their end, not where they will start, so they offer no reverse.
        EXPECT_EQ(action->reverse(), nullptr);
        // A node of another kind is left alone.
        RefPtr<Node> plain = Node::create();
        // Runs a clone to its end on a bare Node. The frame and speed actions find no sprite or
        // emitter there and must do nothing; the rotations do apply to such a node.
        runTo(RefPtr<ActionInterval>(c.action()->clone()).get(), plain.get(), 1);
    }
}

// The derived type adds nothing, so only its type can make the difference. On the plain node a
// corner goes from 10 to 200 and is at 105 halfway, while the derived one keeps its small points.
TEST(TimelineActions, PolygonPointsMoveOnlyOnThePlainClippingNode) {
    support::Stage stage;
    struct Framed : PolygonClippingNode {};
    const PolygonClippingNode::Points small{{0, 0}, {10, 0}, {0, 10}}, large{{0, 0}, {200, 0}, {0, 200}};
    RefPtr<PolygonClippingNode> plain = PolygonClippingNode::create();
    RefPtr<PolygonClippingNode> derived = engine::create<Framed>();
    for (PolygonClippingNode* node : {plain.get(), derived.get()}) {
        node->setPolygonVerts(small, false, false);
        runTo(RefPtr<ActionInterval>(VUZPolygonVertsAction::create(1, small, large)).get(), node, 0.5f);
    }
    EXPECT_THAT(plain->getTriangles(), testing::UnorderedElementsAre(Vec2(0, 0), Vec2(105, 0), Vec2(0, 105)));
    EXPECT_THAT(derived->getTriangles(), testing::UnorderedElementsAreArray(small));
    EXPECT_EQ(VUZPolygonVertsAction::create(1, small, {{0, 0}}), nullptr);  // an end list that is too short
}

using SubSceneTimelines = SceneTest;

// An action looks up the autoplay timeline when it first starts and keeps what it found. The copy
// is taken after that start, so it still plays pop once the autoplay is gone.
TEST_F(SubSceneTimelines, StartTheAutoPlayTimelineThatTheyFoundFirst) {
    Host* badge = show("badge");
    VUZAnimationManager* player = badge->player();
    const auto start = [&](ActionInstant* action) {
        action->startWithTarget(badge);
        action->update(1);
    };
    player->setAutoPlaySequenceId(player->getSequenceId("pop"));
    RefPtr<ActionInstant> action = VUZAnimation::create(-2);
    start(action.get());
    EXPECT_EQ(player->getRunningSequenceName(), "pop");
    RefPtr<ActionInstant> copy = action->clone();

    // Without an autoplay timeline the scene shows the first frame and plays nothing.
    player->setAutoPlaySequenceId(VUZSequence::kNone);
    start(VUZAnimation::create(-1));
    EXPECT_EQ(player->getRunningSequenceName(), "");
    start(copy.get());
    EXPECT_EQ(player->getRunningSequenceName(), "pop");
    // This clone comes from an action that never started, so it has nothing to keep and finds no
    // autoplay timeline now.
    start(VUZAnimation::create(-2)->clone());
    EXPECT_EQ(player->getRunningSequenceName(), "");
}

// Records the names instead of playing them. The using line keeps the base's other playAudio
// overloads visible, which the override would otherwise hide.
struct HeardSounds : vuzprotocol::VuzAudioImpl {
    using VuzAudioImpl::playAudio;
    void playAudio(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

TEST(TimelineActions, SoundsAreNamedWithoutTheLastExtension) {
    support::Stage stage;
    // Shared with the audio service, so the test can still read the names after handing it over.
    auto heard = std::make_shared<HeardSounds>();
    vuzprotocol::VuzAudio::getInstance()->setAudioImpl(heard);
    RefPtr<Node> node = Node::create();
    // Only the part from the last dot on is cut: a.b.c becomes a.b, a folder stays, and a name
    // without a dot is kept whole.
    for (const char* file : {"ui/click.ogg", "a.b.c", "click"}) {
        RefPtr<ActionInstant> sound = VUZSoundEffect::actionWithSoundFile(file)->clone();
        sound->startWithTarget(node.get());
        sound->update(1);
    }
    EXPECT_THAT(heard->names, testing::ElementsAre("ui/click", "a.b", "click"));

    EngineConfig::setSceneAudioEnable(false);
    VUZSoundEffect::actionWithSoundFile("click")->update(1);
    // Still the three names from the loop: with scene audio off, the action asks for no sound.
    EXPECT_EQ(heard->names.size(), 3u);

    // The keyframe's pitch, pan and gain go with the action and its copies, though playing does not use them.
    RefPtr<ActionInstant> copy = VUZSoundEffect::actionWithSoundFile("click", 1.5f, -0.25f, 0.8f)->clone();
    // The cast also checks that the clone is a sound effect and not just some instant action.
    const auto* kept = dynamic_cast<const VUZSoundEffect*>(copy.get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::tuple(kept->getPitch(), kept->getPan(), kept->getGain()), std::tuple(1.5f, -0.25f, 0.8f));
}

TEST(TimelineEases, InstantHoldsTheEndFromTheFirstStep) {
    support::Stage stage;
    RefPtr<Node> node = Node::create();
    RefPtr<ActionInterval> instant = VUZEaseInstant::create(MoveBy::create(2, Vec2(100, 0)));
    for (const float t : {0.0f, 0.5f, 1.0f}) {
        // MoveBy adds to the position at its start. Without this reset the second round would end
        // at 200 and the third at 300.
        node->setPosition(0, 0);
        runTo(instant.get(), node.get(), t);
        EXPECT_EQ(node->getPositionX(), 100) << t;
    }
    // An ease can be reversed only if the action inside it can, and a rotation to an angle cannot.
    EXPECT_EQ(VUZEaseInstant::create(VUZRotateTo::create(1, 10))->reverse(), nullptr);
}

// Reversing swaps both parts: the move goes to -100, and the four numbers 0.1, 0.2, 0.3, 0.4 are
// used as 0.4, 0.3, 0.2, 0.1.
TEST(TimelineEases, ABezierReversedRunsItsPointsBackwards) {
    support::Stage stage;
    auto* ease = EaseBezierByTimeAction::create(MoveBy::create(1, Vec2(100, 0)));
    ease->setBezierParamer(0.1f, 0.2f, 0.3f, 0.4f);
    RefPtr<ActionInterval> reversed = ease->reverse();
    RefPtr<Node> node = Node::create();
    runTo(reversed.get(), node.get(), 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), -100 * bezierByTime(0.4f, 0.3f, 0.2f, 0.1f, 0.25f));
    // Shows that the two orders differ at this progress; if they were equal, the check above could
    // not notice points left unreversed.
    EXPECT_NE(bezierByTime(0.4f, 0.3f, 0.2f, 0.1f, 0.25f), bezierByTime(0.1f, 0.2f, 0.3f, 0.4f, 0.25f));

    auto* noReverse = EaseBezierByTimeAction::create(VUZRotateTo::create(1, 10));
    EXPECT_EQ(noReverse->reverse(), nullptr);
    // Without an inner action there is nothing to ease, and create answers with null.
    EXPECT_EQ(EaseBezierByTimeAction::create(nullptr), nullptr);

    // A symmetric curve passes through its middle: 0.375 * 0.42 + 0.375 * 0.58 + 0.125 = 0.5 in
    // time, and 0.375 + 0.125 = 0.5 in height.
    EXPECT_NEAR(bezierByTime(0.42f, 0, 0.58f, 1, 0.5f), 0.5f, 1e-3);
    // The straight curve loses a little to the four-decimal cut of its three roots.
    const float straight = bezierByTime(0, 0, 1, 1, 0.25f);
    EXPECT_LT(straight, 0.25f);
    EXPECT_GT(straight, 0.25f - 1e-4f);
}

}  // namespace
}  // namespace sandove
