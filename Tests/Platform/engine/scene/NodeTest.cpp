/*
 * Checks transforms, drawing order, cascaded colours, the effects of entering and leaving,
 * lifetimes during callbacks, merged atlases and the placement of nodes in memory. Probes record
 * when and where they are drawn, and a Stage supplies the running scene and the frames. Lifetime
 * tests drain the autorelease pool first, so that the tree alone owns the nodes, and then watch
 * one through a weak reference.
 */
#include "engine/scene/Node.h"

#include <climits>
#include <future>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/actions/Actions.h"
#include "engine/core/Prefetch.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/stage/Stage.h"

using namespace engine;
using support::Stage;

namespace {

/// Writes its name into a shared trace when it is drawn, and a sign with it when it enters or leaves.
struct Probe : Node {
    static Probe* make(std::string& trace, std::string_view name) {
        // The pool holds the first reference, so a probe given to no parent goes with the next
        // drain.
        auto* probe = autoreleased(new Probe);
        probe->trace = &trace;
        probe->setName(name);
        return probe;
    }
    void draw(Renderer*, const Mat4& transform, uint32_t) override {
        *trace += getName();
        // Where the node's origin lands under the transform it was drawn with, which exposes a
        // stale matrix.
        drawnAt = transformPoint(transform, Vec2(0));
    }
    void onEnter() override {
        // The hook runs after the base class has entered, and on leaving before the base class
        // leaves, so hooks see a node that is still running.
        Node::onEnter();
        if (entered) entered();
    }
    void onExit() override {
        if (exited) exited();
        Node::onExit();
    }

    std::string* trace = nullptr;
    Vec2 drawnAt;
    std::function<void()> entered, exited;
};

MATCHER_P(IsNear, expected, "") {
    return glm::distance(arg, expected) < 1e-2f;
}

// Unchanged, the corner lands at (110, 60). Skewing by 45 degrees first gives x = 100 + 40 = 140,
// and doubling it gives 280 + 10 = 290; scaling first would give 250. The two angles of a rotation
// act on separate axes: 30 degrees on the y axis moves the point to (100 + 20 + 10, 34.641 + 20).
TEST(Node, TransformsAPointByEachProperty) {
    // The node is 100 x 40 and stands at (10, 20); the point is (100, 40), its far corner.
    const struct {
        const char* what;
        void (*change)(Node&);
        Vec3 expected;
    } cases[] = {
        {"anchor",
         [](Node& n) {
             // Half the size is taken off before the position is added: 100 - 50 + 10 = 60 and 40
             // - 20 + 20 = 40.
             n.setAnchorPoint({0.5f, 0.5f});
         },
         {60, 40, 0}},
        {"clockwise", [](Node& n) { n.setRotation(90); }, {50, -80, 0}},
        {"x angle turns the y axis", [](Node& n) { n.setRotationSkewX(30); }, {130, 54.641f, 0}},
        {"y angle turns the x axis", [](Node& n) { n.setRotationSkewY(30); }, {96.603f, 10, 0}},
        {"tilt",
         [](Node& n) {
             // A quarter turn about x sends the node's y axis along z, so the height of 40 becomes
             // depth.
             n.setRotation3D({90, 0, 0});
         },
         {110, 20, 40}},
        {"x before z",
         [](Node& n) {
             // The turn about x gives (100, 0, 40), then the clockwise turn about z gives (0,
             // -100, 40). Adding the position makes (10, -80, 40).
             n.setRotation3D({90, 0, 90});
         },
         {10, -80, 40}},
        {"skew before scale", [](Node& n) { n.setSkewX(45), n.setScale(2, 1); }, {290, 60, 0}},
        {"ignored anchor is still the pivot",
         [](Node& n) {
             // Scaling about (50, 20) gives (150, 60), and the position is then added without
             // taking the anchor off.
             n.setAnchorPoint({0.5f, 0.5f}), n.setIgnoreAnchorPointForPosition(true), n.setScale(2);
         },
         {160, 80, 0}},
        {"additional is in node space",
         [](Node& n) {
             // The shift of 5 is applied before the scale: (100 + 5) * 2 + 10 = 220. Applied after
             // it, the result would be 215.
             n.setScale(2), n.setAdditionalTransform(glm::translate(Mat4(1), {5, 0, 0}));
         },
         {220, 100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize({100, 40});
        node->setPosition(10, 20);
        // Computes the matrix before the change, so a setter that failed to mark it as outdated
        // would be caught.
        node->getNodeToParentTransform();
        c.change(*node);
        EXPECT_THAT(transformPoint(node->getNodeToWorldTransform(), Vec3(100, 40, 0)), IsNear(c.expected));
        // The inverse must bring the expected point back to the corner.
        EXPECT_THAT(transformPoint(node->getWorldToNodeTransform(), c.expected), IsNear(Vec3(100, 40, 0)));
    }
}

TEST(Node, KeepsAQuaternionEvenAtTheGimbalPoles) {
    // At 90 and -90 degrees about y, Euler angles lose a degree of freedom, so a rotation stored
    // only as angles could come back different.
    for (const Vec3& degrees : {Vec3(10, 20, 30), Vec3(40, 90, 25), Vec3(-70, -90, 160), Vec3(170, 130, -100)}) {
        const Quaternion rotation(glm::radians(degrees));
        Node* node = Node::create();
        node->setRotationQuat(rotation);
        const Vec3 point(10, 20, 30);
        EXPECT_THAT(transformPoint(node->getNodeToParentTransform(), point), IsNear(rotation * point));
        // Compares rotated points rather than components, since q and -q describe the same
        // rotation.
        EXPECT_THAT(node->getRotationQuat() * point, IsNear(rotation * point));
    }
}

TEST(Node, NormalizedPositionFollowsTheParentUntilAPlainOneIsSet) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->setContentSize({200, 100});
    // Set while there is no parent, so it can only be resolved once the child is added.
    child->setNormalizedPosition({0.5f, 1});
    parent->addChild(child);
    EXPECT_EQ(child->getPosition(), Vec2(100, 100));
    parent->setContentSize({400, 50});
    // The new size takes effect on reading the position, without a frame in between: 0.5 * 400 =
    // 200 and 1 * 50 = 50.
    EXPECT_EQ(child->getPosition(), Vec2(200, 50));
    // Setting x alone ends the link to the parent and freezes y at its last resolved value, 50.
    child->setPositionX(7);
    parent->setContentSize({1, 1});
    EXPECT_EQ(child->getPosition(), Vec2(7, 50));
}

TEST(Node, DrawsByZThenInTheOrderOfAdding) {
    std::string trace;
    Stage stage;
    Probe* parent = stage.add(Probe::make(trace, "P"));
    // The extreme values would overflow if the order were found by subtracting one z from another.
    const std::pair<const char*, int> children[] = {{"a", INT_MAX}, {"b", 0}, {"c", INT_MIN}, {"d", 0}, {"e", -1}};
    for (const auto& [name, z] : children) parent->addChild(Probe::make(trace, name), z);
    parent->addProtectedChild(Probe::make(trace, "_"), 5);
    // Returns a copy of the trace, so the next call can clear it.
    const auto drawn = [&] { return trace.clear(), stage.step(), trace; };

    // Negative z comes before the parent. The protected child is drawn before the ordinary ones
    // from 0 up, although its own z is 5. Equal z keeps the order of adding, hence b before d.
    EXPECT_EQ(drawn(), "ceP_bda");
    parent->getChildByName("a")->setLocalZOrder(0);
    parent->getChildByName("e")->setVisible(false);
    // Arriving at z 0 last does not put a behind the others: it was added first, so it is drawn
    // before b and d.
    EXPECT_EQ(drawn(), "cP_abd");
    parent->removeAllChildren();
    // Protected children survive the removal of the ordinary ones.
    EXPECT_EQ(drawn(), "P_");
}

TEST(Node, AHiddenNodeCatchesUpWithItsParent) {
    std::string trace;
    Stage stage;
    Node* parent = stage.add(Node::create());
    Probe* child = Probe::make(trace, "c");
    parent->addChild(child);
    stage.step();
    child->setVisible(false);
    // The child is not visited while hidden, so it misses the frame in which its parent's move is
    // passed down and must notice it later.
    parent->setPosition(30, 40);
    stage.step();
    child->setVisible(true);
    stage.step();
    EXPECT_THAT(child->drawnAt, IsNear(Vec2(30, 40)));

    // Likewise when what moved was further up, and the parent was visited meanwhile.
    Node* grandparent = stage.add(Node::create());
    // Holds the parent between leaving one place and entering the next, when no tree owns it.
    const RefPtr<Node> alive(parent);
    parent->removeFromParent();
    grandparent->addChild(parent);
    stage.step();
    child->setVisible(false);
    grandparent->setPosition(5, 5);
    stage.step();
    child->setVisible(true);
    stage.step();
    // The parent's own position adds to the grandparent's: 30 + 5 and 40 + 5.
    EXPECT_THAT(child->drawnAt, IsNear(Vec2(35, 45)));
}

TEST(Node, ANodeTakesTheTransformOfWhateverItIsVisitedIn) {
    std::string trace;
    Stage stage;
    Node* moved = stage.add(Node::create());
    moved->setPosition(30, 40);
    Node* still = stage.add(Node::create());
    Probe* child = Probe::make(trace, "c");
    moved->addChild(child);
    stage.step();
    EXPECT_THAT(child->drawnAt, IsNear(Vec2(30, 40)));

    // Into a parent that has not moved since the child last saw its own.
    const RefPtr<Probe> alive(child);
    child->removeFromParent();
    still->addChild(child);
    stage.step();
    // Neither the child nor its new parent has moved, yet the matrix from the old parent must not
    // be reused.
    EXPECT_THAT(child->drawnAt, IsNear(Vec2(0, 0)));

    // Visited by hand, as clipping and render targets do, with transforms of their own and then the parent's again.
    const Mat4 shifted = glm::translate(Mat4(1), Vec3(7, 8, 0));
    for (const auto& [transform, expected] :
         {std::pair{shifted, Vec2(7, 8)}, {Mat4(1), Vec2(0)}, {shifted, Vec2(7, 8)}}) {
        // The flags are 0, so nothing announces a changed transform and the node has to detect it
        // itself. The null renderer is no problem, since the probe's draw ignores it.
        child->visit(nullptr, transform, 0);
        EXPECT_THAT(child->drawnAt, IsNear(expected));
    }
    still->setPosition(1, 2);
    stage.step();
    EXPECT_THAT(child->drawnAt, IsNear(Vec2(1, 2)));
    // The frame before left the matrix of the parent in place, and a visit by hand must replace it
    // again.
    child->visit(nullptr, shifted, 0);
    EXPECT_THAT(child->drawnAt, IsNear(Vec2(7, 8)));
}

TEST(Node, OpacityAndColourCascadeSeparately) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    // Set before the children are attached, so adding them has to apply the cascade too.
    root->setOpacity(128);
    root->setColor({255, 0, 0});
    root->setCascadeOpacityEnabled(true);
    middle->addChild(leaf);
    root->addChild(middle);
    EXPECT_EQ(middle->getDisplayedOpacity(), 128);
    EXPECT_EQ(middle->getDisplayedColor(), Color3B::kWhite);
    // Cascading is decided at each level: middle takes on the root's 128 but does not pass it on.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);

    middle->setCascadeOpacityEnabled(true);
    leaf->setOpacity(128);
    // The two opacities multiply: 128 * 128 / 255 = 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    root->setCascadeOpacityEnabled(false);
    root->setCascadeColorEnabled(true);
    // Without the root's share, middle is back at 255 and the leaf shows just its own value.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    EXPECT_EQ(middle->getDisplayedColor(), Color3B::kRed);
}

TEST(Node, RemovalPausesOrEndsItsWork) {
    for (const bool cleanup : {false, true}) {
        Stage stage;
        const RefPtr<Node> parent = Node::create();
        Node* node = Node::create();
        parent->addChild(node);
        int ticks = 0, heard = 0;
        node->schedule("tick", [&](float) { ++ticks; });
        node->addCustomListener("news", [&](CustomEvent&) { ++heard; });
        // At 60 units a second this moves one unit per frame.
        node->runAction(MoveBy::create(1, Vec2(60, 0)));
        const auto play = [&] { stage.step(11), EventDispatcher::getInstance()->dispatch("news"); };

        // Four rounds of 11 frames: before entering, on stage, after removal and on stage again.
        // Only the second and the fourth may count.
        play();
        stage.add(parent.get());
        play();
        parent->removeFromParentAndCleanup(cleanup);
        play();
        stage.add(parent.get());
        play();
        // With cleanup the timer is gone after the first 11 ticks; without it the timer was merely
        // paused and counts the second 11 as well.
        EXPECT_EQ(ticks, cleanup ? 11 : 22);
        // One less than the frames played, as the action's first frame moves nothing. A paused
        // action resumes without starting anew.
        EXPECT_NEAR(node->getPositionX(), cleanup ? 10 : 21, 1e-3);
        // Listeners are not part of the cleanup, so the news is heard in both rounds on stage
        // either way.
        EXPECT_EQ(heard, 2);
    }
}

TEST(Node, EntersAndLeavesOnceThoughHooksChangeTheTree) {
    std::string trace;
    Stage stage;
    Node* parent = Node::create();
    Probe* first = Probe::make(trace, "");
    Probe* doomed = Probe::make(trace, "");
    Probe* late = Probe::make(trace, "");
    parent->addChild(first);
    parent->addChild(doomed);
    // Changes the children while the parent is entering them: the removed one must not enter, and
    // the added one must enter exactly once.
    first->entered = [&] { doomed->removeFromParent(), parent->addChild(late); };
    doomed->entered = [&] { trace += "doomed entered;"; };
    late->entered = [&] { trace += "late entered;"; };
    // Removes the parent while one of its children is still leaving, which must not report the
    // departure twice.
    late->exited = [&] { trace += "late left;", parent->removeFromParent(); };
    stage.add(parent);
    drainAutoreleasePool();

    const WeakRef<Node> watch(parent);
    late->removeFromParent();
    EXPECT_EQ(trace, "late entered;late left;");
    EXPECT_FALSE(watch);
}

TEST(Node, RefusesASecondParent) {
    support::LogCapture log;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child, 0, 7);
    // The refused call must leave the tag at 7 as well as the parent.
    second->addChild(child, 0, 8);
    second->addChild(nullptr);
    EXPECT_EQ(first->getChildByTag(7), child);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

// In each of the three cases the callback cuts the only tie that keeps its own node alive. The
// node must last until the callback returns and be gone soon after.
TEST(Node, OutlivesItsOwnCallbackThatRemovesItsParent) {
    using Arm = void (*)(Node*, std::function<void()>);
    const Arm ways[] = {
        [](Node* n, std::function<void()> f) { n->runAction(Sequence::create(CallFunc::create(f), Hide::create())); },
        [](Node* n, std::function<void()> f) { n->schedule("k", [f](float) { f(); }); },
        [](Node* n, std::function<void()> f) { n->addCustomListener("e", [f](CustomEvent&) { f(); }); },
    };
    for (const Arm arm : ways) {
        Stage stage;
        Node* node = Node::create();
        stage.add(Node::create())->addChild(node);
        drainAutoreleasePool();
        const WeakRef<Node> watch(node);
        int calls = 0;
        arm(node, [&] {
            node->getParent()->removeFromParent();
            EXPECT_TRUE(watch);
            ++calls;
        });
        // The second frame would call a timer again if it had survived the removal; the dispatch
        // below serves the listener case.
        stage.step(2);
        EventDispatcher::getInstance()->dispatch("e");
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(watch);
    }
}

TEST(MergeId, AFinishedMergeReachesItsSceneButNoNestedOne) {
    struct Source : AtlasMergeSource {
        bool isMergingEnabled() const override { return enabled; }
        std::set<std::string> getMergedAtlases(const std::string& id) const override { return {id + ".plist"}; }
        bool enabled = false;
    };
    struct Picture : Node {
        bool useMergedAtlases(const std::set<std::string>& atlases) override { return seen += *atlases.begin(), true; }
        std::string seen;
    };
    // Static, so the pointer handed over remains valid after the test ends.
    static Source source;
    VuzBatchProtocol::setMergeSource(&source);
    // The event carries a pointer to the id, which is valid only during the dispatch.
    const auto finish = [](std::string id) { EventDispatcher::getInstance()->dispatch("K_EventForMergeFinish", &id); };

    auto root = makeRef<Node>();
    const auto own = makeRef<Picture>(), nested = makeRef<Picture>();
    root->addChild(own);
    root->addChild(nested);
    root->setSceneRoot(true);
    // A nested scene root stands for a scene of its own, so merges meant for the outer one stop
    // there.
    nested->setSceneRoot(true);
    root->setMergeID("home");
    // While merging is off, the id is not recorded.
    EXPECT_EQ(VuzBatchProtocol::getMergeID(own), "");

    source.enabled = true;
    // An id replaced by a later one must no longer count, and setting the same one twice must not
    // deliver the atlases twice.
    for (const char* id : {"old", "home", "home"}) root->setMergeID(id);
    EXPECT_EQ(VuzBatchProtocol::getMergeID(own), "home");
    finish("old");
    finish("home");
    // Frees the root while its pictures live on through their own references; the next finish must
    // find no scene to inform.
    root.reset();
    finish("home");
    EXPECT_EQ(own->seen, "home.plist");
    EXPECT_EQ(nested->seen, "");
}

TEST(MergeId, ASpriteMovesToTheMergedAtlasAndKeepsItsBlending) {
    Image picture(4, 4, PixelFormat::RGBA8888);
    picture.setFilePath("/pictures/coin.png");
    Texture* loose = Texture::create(picture);
    Texture* merged = Texture::create(Image(16, 16, PixelFormat::RGBA8888));
    // The frame is registered under the bare file name, so the sprite has to find it without the
    // folder of its texture's path.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(merged, {8, 8, 4, 4}), "coin.png");
    Sprite* sprite = Sprite::createWithTexture(loose);
    sprite->setBlendFunc({GL_ONE, GL_ONE});

    // The timer passes the request on to the sprite it shows.
    EXPECT_TRUE(ProgressTimer::create(sprite)->useMergedAtlases({"home.plist"}));
    EXPECT_EQ(sprite->getTexture(), merged);
    // Changing the texture must not reset the blending to that texture's default.
    EXPECT_EQ(sprite->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
    // A sprite without a picture has no name to look up.
    EXPECT_FALSE(Sprite::create()->useMergedAtlases({"home.plist"}));
}

}  // namespace

TEST(Node, NodesOfEverySizeBeginACacheLineWhicheverThreadMakesThem) {
    // What every frame reads and writes lies in a node's first cache line.
    struct Big : Node {
        char payload[3000] = {};
    };
    constexpr int kEach = 300;
    // Keeps its 300 nodes alive together, so they take separate blocks, and alternates small with
    // large ones. It returns a count, which leaves the checking to the main thread.
    const auto makeAndFree = [] {
        std::vector<Node*> nodes;
        for (int i = 0; i < kEach; ++i) nodes.push_back(i % 2 ? new Big : new Node);
        int misplaced = 0;
        for (Node* node : nodes) {
            const auto head = reinterpret_cast<uintptr_t>(node);
            const auto position = reinterpret_cast<uintptr_t>(&node->getPosition());
            misplaced += head % kCacheLine != 0 || position - head >= static_cast<uintptr_t>(kCacheLine);
        }
        // The nodes were never given to the pool, so this drops the reference that came with new.
        for (Node* node : nodes) node->release();
        return misplaced;
    };
    std::vector<std::future<int>> workers;
    // The async policy forces real threads; by default the work might be deferred to the caller.
    for (int i = 0; i < 4; ++i) workers.push_back(std::async(std::launch::async, makeAndFree));
    EXPECT_EQ(makeAndFree(), 0);
    for (auto& worker : workers) EXPECT_EQ(worker.get(), 0);
}
