/*
 * Checks who hears a touch or key, in which order, and what ends the delivery. Listeners made by
 * the fixture append to one shared trace, so a single string shows both the order and the kind of
 * the events. The Stage feeds in touches, and the tests change the tree, the swallowing or the
 * handlers before or in the middle of a touch.
 */
#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/stage/Stage.h"

using namespace engine;

namespace {

class Input : public testing::Test {
protected:
    /// Adds a node whose listener claims every touch and traces its name with v (down), > (move), ^ (up) or x (cancel).
    TouchListener* listen(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* listener = TouchListener::create();
        // The comma expression traces first and then returns true, which claims the touch.
        listener->onTouchBegan = [=, this](Touch*, Event*) { return trace += name + "v", true; };
        listener->onTouchMoved = [=, this](Touch*, Event*) { trace += name + ">"; };
        listener->onTouchEnded = [=, this](Touch*, Event*) { trace += name + "^"; };
        listener->onTouchCancelled = [=, this](Touch*, Event*) { trace += name + "x"; };
        node->addInputListener(listener);
        return listener;
    }

    /// The names that hear a touch go down.
    std::string audience() {
        trace.clear();
        stage.touchDown({1, 1});
        // Copied before the touch is lifted, since the release adds its own marks to the trace.
        // Names must not contain a v, as it is stripped here.
        std::string names = trace;
        std::erase(names, 'v');
        stage.touchUp({1, 1});
        return names;
    }

    // Declared before the stage and so destroyed after it, because the handlers hold this and
    // write here.
    std::string trace;
    support::Stage stage;
};

TEST_F(Input, TheTopmostNodeHearsFirst) {
    Node* a = listen(stage.scene(), "a")->getNode();
    Node* b = listen(stage.scene(), "b")->getNode();
    const RefPtr<Node> c = listen(a, "c", 99)->getNode();
    listen(b, "d", -1)->getNode()->setVisible(false);
    // The reverse of the drawing order: d lies behind its parent b and c in front of a, but z 99
    // does not lift c out of a. Being invisible does not silence d.
    EXPECT_EQ(audience(), "bdca");

    c->removeFromParent();
    EXPECT_EQ(audience(), "bda");
    b->addChild(c);
    EXPECT_EQ(audience(), "cbda");
    // The global order goes ahead of the tree: a moves to the front, while c, now a child of b,
    // stays with b.
    a->setGlobalZOrder(1);
    EXPECT_EQ(audience(), "acbd");
}

TEST_F(Input, SwallowingStopsAtTheClaimant) {
    listen(stage.scene(), "a");
    TouchListener* level = listen(stage.scene(), "L");
    TouchListener* aim = listen(level->getNode(), "A");
    level->setSwallowTouches(true);
    stage.drag({0, 0}, {5, 5}, 1);
    // A is in front and claims without swallowing, L claims and swallows, so a hears nothing. Both
    // claimants get the move and the end.
    EXPECT_EQ(trace, "AvLvA>L>A^L^");

    level->setEnabled(false);
    aim->setSwallowTouches(true);
    // Swallowing needs a claim: A refuses, so the touch goes on to a.
    aim->onTouchBegan = [](Touch*, Event*) { return false; };
    trace.clear();
    stage.tap({0, 0});
    EXPECT_EQ(trace, "ava^");
}

TEST_F(Input, EveryClaimantLearnsThatTheTouchIsOver) {
    listen(stage.scene(), "a");
    TouchListener* top = listen(stage.scene(), "b");
    stage.touchDown({0, 0});
    // Switched on in mid-touch, this cuts a off from the move and the end, but a has claimed and
    // must get a cancel instead.
    top->setSwallowTouches(true);
    stage.touchMove({1, 1});
    stage.touchUp({1, 1});
    EXPECT_EQ(trace, "bvavb>b^ax");

    trace.clear();
    stage.touchDown({0, 0});
    InputDispatcher::getInstance()->cancelAllTouches();
    // The cancel has already finished the touch, so lifting it reports nothing more.
    stage.touchUp({0, 0});
    EXPECT_EQ(trace, "bvbx");
}

TEST_F(Input, AHandlerMayRemoveItsOwnNodeAndOthers) {
    listen(stage.scene(), "a");
    Node* other = listen(stage.scene(), "b")->getNode();
    TouchListener* top = listen(stage.scene(), "c");
    top->onTouchBegan = [&](Touch*, Event* event) {
        other->removeFromParent();
        event->getCurrentTarget()->removeFromParent();
        event->getCurrentTarget()->removeAllListeners();
        // Neither the node removed during delivery nor the one added may hear this touch.
        listen(stage.scene(), "n");
        return false;
    };
    // Drops the pool's references, so the removals in the handler can really free the nodes and
    // the listener whose closure is running.
    drainAutoreleasePool();
    stage.tap({0, 0});
    EXPECT_EQ(trace, "ava^");
}

TEST_F(Input, LaterListenersSeeARewrittenTouch) {
    Touch seen;
    listen(stage.scene(), "a")->onTouchEnded = [&](Touch* touch, Event*) { seen = *touch; };
    listen(stage.scene(), "b")->onTouchEnded = [](Touch* touch, Event*) { touch->setTouchInfo(0, 5000, 6000); };
    stage.drag({10, 100}, {20, 200});
    // View coordinates run downwards from the top of the 1136 high view: 1136 - 100 = 1036.
    EXPECT_EQ(seen.getStartLocationInView(), Vec2(10, 1036));
    // The rewrite pushes the end of the drag into the previous location.
    EXPECT_EQ(seen.getPreviousLocation(), Vec2(20, 200));
    EXPECT_EQ(seen.getLocationInView(), Vec2(5000, 6000));
}

TEST_F(Input, ALayerHearsOnlyWhatIsSwitchedOn) {
    struct Modal : Layer {
        bool onTouchBegan(Touch*, Event*) override { return true; }
        void onKeyReleased(KeyCode, Event* event) override { ++keys, event->stopPropagation(); }
        int keys = 0;
    };
    listen(stage.scene(), "a");
    Modal* below = stage.add(create<Modal>());
    Modal* above = stage.add(create<Modal>());
    EXPECT_EQ(audience(), "a");
    above->setTouchEnabled(true);
    // The upper layer claims and thereby swallows the touch, although nothing here asks for
    // swallowing.
    EXPECT_EQ(audience(), "");
    above->setTouchEnabled(false);
    EXPECT_EQ(audience(), "a");

    below->setKeyboardEnabled(true);
    above->setKeyboardEnabled(true);
    InputDispatcher::getInstance()->keyReleased(KeyCode::Back);
    EXPECT_EQ(above->keys, 1);
    EXPECT_EQ(below->keys, 0);
}

}  // namespace
