/*
 * Runs actions on nodes of a test stage and checks positions, colours and the order of callbacks
 * frame by frame. Callbacks append to one shared trace string, so its text shows which ran, how
 * often and in what order. The frame after an action is started shows its start and uses up none
 * of its time, so most tests make that frame first and then step by exact durations. Node
 * references are dropped on purpose in some tests, to see what the running actions keep alive.
 */
#include <map>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/EaseBezierByTime.h"
#include "support/stage/Stage.h"

using namespace engine;

namespace {

class Actions : public testing::Test {
protected:
    CallFunc* note(const std::string& text) {
        return CallFunc::create([this, text] { trace += text; });
    }

    /// Starts the action and makes the frame that shows its start.
    void start(Action* action) {
        node->runAction(action);
        stage.stepBy(0);
    }

    std::string trace;
    // Must stand before `node`, whose initializer adds a new node to this stage. Members are also
    // destroyed in reverse, so the fixture's reference to the node goes first.
    support::Stage stage;
    RefPtr<Node> node = stage.add(Node::create());
};

TEST_F(Actions, ClonesReachTheirMiddleAndTheirEnd) {
    using Read = float (*)(Node*);
    const Read x = [](Node* n) { return n->getPositionX(); };
    const Read y = [](Node* n) { return n->getPositionY(); };
    const Read angle = [](Node* n) { return n->getRotation(); };
    const Read opacity = [](Node* n) -> float { return n->getOpacity(); };
    auto* bezierEase = EaseBezierByTime::create(MoveBy::create(2, Vec2(100, 0)));
    // With these control points, half the time gives 0.375 + 0.375 + 0.125 = 0.875 of the way,
    // hence x = 10 + 87.5 in the table.
    bezierEase->setBezierParamer(0.5f, 1, 0.5f, 1);
    // Each node starts at (10, 20, 5), turned by 350 degrees.
    const struct {
        const char* what;
        RefPtr<Action> action;
        Read read;
        float middle, end;
    } cases[] = {
        {"move to", MoveTo::create(2, Vec2(110, 0)), x, 60, 110},
        {"a 2D move keeps z", MoveTo::create(2, Vec2(110, 0)), [](Node* n) { return n->getPositionZ(); }, 5, 5},
        {"jump to", JumpTo::create(2, {0, 40}, 50, 1), y, 80, 40},
        {"two jumps land half way", JumpBy::create(2, {0, 40}, 50, 2), y, 40, 60},
        {"bezier to", BezierTo::create(2, {{0, 100}, {0, 100}, {0, 60}}), y, 85, 60},
        {"bezier back", BezierBy::create(2, {{0, 80}, {0, 0}, {0, 40}})->reverse(), y, 15, -20},
        {"moves add up", Spawn::create(MoveBy::create(2, Vec2(8, 0)), MoveBy::create(0.5f, Vec2(100, 0))), x, 114, 118},
        {"reversed spawn", Spawn::create(DelayTime::create(2), MoveBy::create(1, Vec2(8, 0)))->reverse(), x, 10, 2},
        {"scale", ScaleTo::create(2, 1, 3), [](Node* n) { return n->getScaleY(); }, 2, 3},
        {"the short way round", RotateTo::create(2, 10), angle, 360, 370},
        {"rotate by", RotateBy::create(2, 720), angle, 710, 1070},
        {"skew", SkewTo::create(2, 0, 30), [](Node* n) { return n->getSkewY(); }, 15, 30},
        {"fade", FadeOut::create(2), opacity, 127, 0},
        {"overshoot saturates", EaseBackOut::create(FadeOut::create(2)), opacity, 0, 0},
        {"tint", TintTo::create(2, 0, 55, 0), [](Node* n) -> float { return n->getColor().g; }, 155, 55},
        {"reversed ease", EaseQuadraticIn::create(MoveBy::create(2, Vec2(100, 0)))->reverse(), x, -65, -90},
        {"bezier ease", bezierEase, x, 97.5f, 110},
        {"speed", Speed::create(MoveBy::create(4, Vec2(100, 0)), 2), x, 60, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        node = stage.add(Node::create());
        node->setPosition3D({10, 20, 5});
        node->setRotation(350);
        // The clone runs, not the action from the table, so a value that clone() fails to carry
        // over shows as a wrong position.
        start(c.action->clone());
        stage.stepBy(1);
        EXPECT_NEAR(c.read(node), c.middle, 0.02);
        stage.stepBy(1);
        EXPECT_NEAR(c.read(node), c.end, 1e-3);
        // A finished action leaves its node in the very frame that reaches its end.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, AFadeOrATintAtANaNTimeWritesZero) {
    // A NaN time, which a NaN time scale once gave, passes every range check on its way to the byte.
    node = stage.add(Node::create());
    for (const RefPtr<ActionInterval>& action :
         {RefPtr<ActionInterval>(FadeTo::create(1, 200)), RefPtr<ActionInterval>(TintTo::create(1, 9, 9, 9))}) {
        // Started and updated by hand, without the action manager, since a frame would not pass a
        // NaN on as the time.
        action->startWithTarget(node);
        action->update(NAN);
    }
    // A new node is opaque and white, as the fade and tint cases above rely on, so a zero here was
    // written by update().
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor().r + node->getColor().g + node->getColor().b, 0);
}

TEST_F(Actions, WhatHoldsAToActionHasNoReverse) {
    // ScaleTo knows where it goes but not where it came from, so it has no reverse. The null has
    // to come up through the ease and the sequence, without a half-built sequence being returned.
    EXPECT_EQ(Sequence::create(Show::create(), EaseSineIn::create(ScaleTo::create(1, 2)))->reverse(), nullptr);
}

TEST_F(Actions, ZeroLengthEndsInTheNextFrameAndNeverAtOnce) {
    // Durations that game code works out may come to zero or fall slightly below it.
    for (const float duration : {0.0f, -1e-6f, -0.1f}) {
        SCOPED_TRACE(duration);
        trace.clear();
        node = stage.add(Node::create());
        node->setPosition(10, 20);
        // runAction() and not start(), which would make the very frame that is to be watched. The
        // steps chain in that one frame: (5, 5), then (10, 5), (40, 50) and at last (60, 70).
        node->runAction(
            Sequence::create({DelayTime::create(duration), MoveTo::create(duration, Vec2(5, 5)),
                              JumpBy::create(duration, {5, 0}, 30, 2), JumpTo::create(duration, {40, 50}, 30, 1),
                              BezierTo::create(duration, {{0, 90}, {90, 90}, {60, 70}}), note("done")}));
        // Actions without any steps are legal and must also be gone after one frame.
        node->runAction(Sequence::create(ActionList{}));
        node->runAction(Spawn::create(ActionList{}));
        EXPECT_EQ(trace, "");
        EXPECT_EQ(node->getPosition(), Vec2(10, 20));
        stage.step();
        EXPECT_EQ(trace, "done");
        EXPECT_EQ(node->getPosition(), Vec2(60, 70));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, TheFirstFrameShowsTheStartAndASecondTakesSixtyMore) {
    node->runAction(Sequence::create(DelayTime::create(1), note("done")));
    // The five seconds are ignored because this is the first frame. If they counted, the
    // one-second delay would be over at once.
    stage.stepBy(5);
    stage.step(59);
    EXPECT_EQ(trace, "");
    stage.step();
    EXPECT_EQ(trace, "done");
}

TEST_F(Actions, ALongFrameEndsEverySkippedStepOnceAndInOrder) {
    auto* inner = Sequence::create(DelayTime::create(0.1f), note("b"), DelayTime::create(0.1f), note("c"));
    start(Sequence::create(note("a"), MoveTo::create(0.3f, Vec2(100, 0)), Spawn::create(inner, DelayTime::create(0.7f)),
                           note("d"), MoveTo::create(2, Vec2(200, 0)), note("e")));
    // The first move and the spawn take 0.3 + 0.7 = 1 second, so one second is left for the
    // two-second move from 100 to 200, which puts it at 150.
    stage.stepBy(2);
    EXPECT_EQ(trace, "abcd");
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3) << "the second move starts where the first ended";
    stage.stepBy(50);
    stage.step();
    EXPECT_EQ(trace, "abcde");
}

TEST_F(Actions, AnEasingThatSwingsFiresEachCallOnce) {
    auto* steps = Sequence::create(note("a"), Spawn::create(note("b"), MoveBy::create(1, Vec2(10, 0))), note("c"));
    // An elastic ease goes below 0 and above 1 and comes back, so the sequence is sent back and
    // forth across the moments of its calls. Each may fire at the first crossing only.
    start(EaseElasticInOut::create(steps, 0.3f));
    stage.run(2);
    EXPECT_EQ(trace, "abc");
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
}

TEST_F(Actions, RemovalCancelsAllButTheCallsRightAfterIt) {
    // A call with no time between it and the removal still runs; the delay after it is where the
    // sequence is cut off. The node's other action is due at the same time but comes later in the
    // frame, so it is cancelled.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), note("same moment"),
                                     DelayTime::create(0.1f), note(", later")));
    start(Sequence::create(DelayTime::create(0.1f), note(", other action")));
    const WeakRef<Node> watch(node);
    // Gives up the test's own reference, so that the removal from the stage can end the node while
    // its action is still running.
    node.reset();
    stage.stepBy(1);
    EXPECT_EQ(trace, "same moment");
    EXPECT_FALSE(watch);
}

TEST_F(Actions, NodesStepInTheOrderOfTheirFirstActionThroughEveryWayOfLeavingAndComingBack) {
    // Each frame, a ticker writes its letter and then does what `during` holds for that letter, once.
    std::map<char, RefPtr<Node>> nodes;
    std::map<char, std::function<void()>> during;
    // The entry is taken out of `during` before it is called, so it runs once even if it restarts
    // its own node. The extracted handle owns the function until the call returns.
    std::function<Action*(char)> ticker = [&](char name) {
        return ActionFloat::create(1000, 0, 1, [&, name](float) {
            trace += name;
            if (auto found = during.extract(name)) found.mapped()();
        });
    };
    for (const char name : {'a', 'b', 'c', 'd', 'e', 'f'}) {
        nodes[name] = stage.add(Node::create());
        if (name == 'e') {
            // Pausing and resuming a node without actions gives it no place in the order.
            nodes[name]->pause();
            nodes[name]->resume();
            continue;
        }
        nodes[name]->runAction(ticker(name));
    }
    nodes['e']->runAction(ticker('e'));
    const auto frame = [&] {
        trace.clear();
        stage.step();
        return trace;
    };
    const auto count = [&](char name) { return nodes[name]->getNumberOfRunningActions(); };
    // 'e' comes after 'f' because its first action was started last.
    EXPECT_EQ(frame(), "abcdfe");

    // Outside a frame: stopping all of a node's actions and starting one moves it to the end.
    nodes['b']->stopAllActions();
    nodes['b']->runAction(ticker('b'));
    nodes['b']->runAction(ticker('B'));
    EXPECT_EQ(count('b'), 2u);
    EXPECT_EQ(frame(), "acdfebB");

    // Within a frame: a node that ends and restarts its own actions, one that does so for a node later in the order,
    // and one that removes a later node for good, whose track then sits idle for the rest of the frame.
    during['a'] = [&] {
        nodes['a']->stopAllActions();
        nodes['a']->runAction(ticker('a'));
        nodes['f']->stopAllActions();
        nodes['f']->runAction(ticker('f'));
    };
    const WeakRef<Node> d(nodes['d']);
    during['c'] = [&] {
        nodes['d']->removeFromParentAndCleanup(true);
        nodes.erase('d');
    };
    // 'a' and 'f' restarted during the frame and moved to the end of the order, where they wait
    // for the next frame: 'a' does not write twice and 'f' not at all. 'd' is gone before its
    // turn.
    EXPECT_EQ(frame(), "acebB");
    EXPECT_FALSE(d);
    EXPECT_EQ(frame(), "cebBaf");

    // A track removed during its own step while its node gets a new action there, and a paused node whose actions
    // end: the tracks they leave are reused by nodes that are neither paused nor holding old actions.
    during['e'] = [&] {
        nodes['e']->stopAllActions();
        nodes['e']->runAction(ticker('E'));
        EXPECT_EQ(count('e'), 1u);
    };
    // Stopping the actions also gives up the place of a paused node. The pause must not pass to
    // the node that takes the place over, or 'g' or 'h' would stay silent below.
    nodes['c']->pause();
    nodes['c']->stopAllActions();
    EXPECT_EQ(frame(), "ebBaf");
    nodes['g'] = stage.add(Node::create());
    nodes['g']->runAction(ticker('g'));
    nodes['h'] = stage.add(Node::create());
    nodes['h']->runAction(ticker('h'));
    // 'E' stands before 'g' because it was started during the frame before, while 'g' and 'h' came
    // after it.
    EXPECT_EQ(frame(), "bBafEgh");
    for (const auto& [name, node] : nodes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(count(name), name == 'c' ? 0u : name == 'b' ? 2u : 1u);
    }
}

TEST_F(Actions, ACallbackThatRearmsItselfRunsOnceAFrame) {
    // If the new action ran in the frame that started it, the callback would call itself without
    // end. It has to wait, which gives one "x" for each of the three steps.
    std::function<void()> again = [&] {
        trace += "x";
        node->stopAllActions();
        node->runAction(CallFunc::create(again));
    };
    node->runAction(CallFunc::create(again));
    stage.step(3);
    EXPECT_EQ(trace, "xxx");
}

TEST_F(Actions, ASequenceMayRestartItself) {
    // Declared before the sequence because the callback captures it by reference and reads it when
    // it runs, by which time it is set.
    Action* loop = nullptr;
    loop = Sequence::create(DelayTime::create(0.5f), note("x"), CallFunc::create([&] {
                                // The sequence is stopped from inside its own last step and
                                // started again through a plain pointer, so it has to stay alive
                                // after its removal until the next line takes it up.
                                node->stopAction(loop);
                                node->runAction(loop);
                            }));
    node->runAction(loop);
    // One frame shows the start and each half second takes 30. A restart costs no start frame of
    // its own, or the third "x" would come in frame 93 and not in frame 91.
    stage.step(1 + 3 * 30);
    EXPECT_EQ(trace, "xxx");
}

TEST_F(Actions, RepeatingCarriesTheRemainderOver) {
    start(RepeatForever::create(MoveBy::create(1, Vec2(100, 0))));
    for (int i = 0; i < 5; ++i) stage.stepBy(0.7f);
    // Five frames of 0.7 make 3.5 rounds of 100. If the time past the end of a round were lost,
    // the node would reach just 270.
    EXPECT_NEAR(node->getPositionX(), 350, 1e-2);
}

TEST_F(Actions, AreFoundStoppedAndRetimedByTag) {
    for (const int tag : {1, 2, 1, 1}) {
        node->runAction(Speed::create(MoveBy::create(10, Vec2(10, 0)), 1))->setTag(tag);
    }
    // Stops one of the three actions with this tag, so two are left to be found.
    node->stopActionByTag(1);
    std::vector<Action*> tagged;
    ActionManager::getInstance()->getActionsByTag(1, node, tagged);
    EXPECT_EQ(tagged.size(), 2u);
    node->stopAllActionsByTag(1);

    stage.stepBy(0);
    stage.stepBy(1);
    // The cast holds because every action started above is a Speed. The node moves 1 in the first
    // second and 3 in the second, 4 in all.
    static_cast<Speed*>(node->getActionByTag(2))->setSpeed(3);
    stage.stepBy(1);
    EXPECT_NEAR(node->getPositionX(), 4, 1e-4);
}

TEST_F(Actions, AnActionStoppedByItsNodeMayBeRemovedAgainAfterTheNodeHasGone) {
    // A stopped action still names its node, which may since have ended and its room gone to another.
    const RefPtr<Action> kept = node->runAction(DelayTime::create(10));
    node->stopAction(kept);
    const WeakRef<Node> watch(node);
    node->removeFromParentAndCleanup(true);
    node.reset();
    stage.step();
    ASSERT_FALSE(watch);
    const RefPtr<Node> other = stage.add(Node::create());
    other->runAction(DelayTime::create(10));
    // `kept` holds the action but not its old node. The removal must not go by that node's
    // address, where `other` may now live, or it would take away the wrong action.
    ActionManager::getInstance()->removeAction(kept);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    stage.step();
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, ATargetedActionKeepsItsTargetAlive) {
    Node* other = Node::create();
    const WeakRef<Node> watch(other);
    // The callback holds a plain pointer and `other` is not on the stage, so the targeted action
    // is what keeps it alive until the end, and lets it go then.
    start(TargetedAction::create(other, ActionFloat::create(1, 10, 20, [other](float v) { other->setPositionX(v); })));
    stage.stepBy(0.5f);
    ASSERT_TRUE(watch);
    EXPECT_EQ(other->getPositionX(), 15);
    stage.stepBy(0.5f);
    EXPECT_FALSE(watch);
}

}  // namespace
