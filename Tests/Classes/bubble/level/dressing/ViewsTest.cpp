/*
 * Checks the pictures and movements that belong to board elements, from skins and shadows to
 * fruit, chains and flying cubs. The fixture joins a logical board with a layer on a stage, and a
 * view is bound to its element before events are sent. Board time and stage time run separately,
 * so a test advances the one its effect depends on. Elements that are on no board are kept by the
 * fixture and get their events by hand. The last tests cover the object pools and the bubble
 * sphere on their own.
 */
#include "DressedStage.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/view/BsActionFactory.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/physics/BsElmPhysic_00001_Anim.h"
#include "bubble/level/physics/BsElmPhysic_00054_Anim.h"
#include "bubble/level/physics/BsElmPhysic_30001.h"
#include "bubble/level/physics/BsElmPhysic_30001_Anim.h"
#include "bubble/level/physics/BsGameLayerSphere.h"
#include "bubble/level/physics/BubbleActionRegister.h"
#include "bubble/level/physics/DropFruitsEffect.h"
#include "bubble/level/physics/GlobalObjectPool.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "support/board/TestBoard.h"

using namespace engine;

namespace {

class TableViews : public DressedStage {
protected:
    static constexpr float kFloorZ = -28;

    // Creates a view for the element, hangs it in the bubble layer and only then binds it, so the
    // view has its place in the scene before the element reports to it.
    template <class View, class... Args>
    View* bind(BsElementObj* element, Args... args) {
        auto* view = View::create(board.get(), layer, args...);
        layer->getBubbleLayer()->addChild(view);
        element->bindAnimation(view);
        return view;
    }

    /// An element that is on no board, with the logic of a story target.
    BsElementObj* element(int tid, BsValueMap params, BsAttributeMap attributes = {}) {
        const BsElementInitParams init{.attributes = std::move(attributes), .initialParams = std::move(params)};
        // The list owns the elements through pointers, so the returned address stays valid when it
        // grows. Clearing the list ends all of them.
        return elements
            .emplace_back(
                std::make_unique<BsElementObj>(1, board.get(), tid, 0, init, std::make_unique<BsElmPhysic_30001>()))
            .get();
    }

    BsElmPhysic_00001_Anim* bubble(int column, int color, BsValueMap params = {}) {
        std::vector<int> ids;
        // The cell holds a single piece, so the first id is the bubble's own element.
        board.add({column, 0}, {support::Piece("blue", {{"颜色", color}}, params)})->getElementsUnordered(ids);
        return bind<BsElmPhysic_00001_Anim>(board->getElement(ids[0]), kFloorZ);
    }

    static std::string frameOf(Node* view) {
        // Children are drawn in sorted order, and the last one is on top. Without sorting, the
        // last would merely be the one added most recently. That child has to be a sprite, as the
        // cast is not checked.
        view->sortAllChildren();
        return static_cast<Sprite*>(view->getChildren().back().get())->getSpriteFrame()->getName();
    }

    ActionInterval* action(int id, BsValueMap params) {
        // The creators have to be registered before the factory is asked for an action.
        BubbleActionRegister::getInstance()->init();
        return BsActionFactory::getInstance()->createAction({id, 0, std::move(params)}, {nullptr, layer});
    }

    support::TestBoard board;
    BsBoardLayer* layer = stage.add(BsBoardLayer::create(board.get(), {}));
    // Declared after the board because the elements point to it and have to be destroyed first.
    std::vector<std::unique_ptr<BsElementObj>> elements;
};

TEST_F(TableViews, ABubbleWearsTheSkinOfItsColours) {
    EXPECT_EQ(frameOf(bubble(0, 128)), "bubble_cyan.png");
    // A colour is a set of bits, so 1 | 4 is blue and yellow together. The negative flag swaps the
    // two halves, and the gold flag below hides the colour altogether.
    EXPECT_EQ(frameOf(bubble(1, 1 | 4)), "bubble_blue_yellow.png");
    EXPECT_EQ(frameOf(bubble(2, 1 | 4, {{"negative", 1}})), "bubble_yellow_blue.png");
    EXPECT_EQ(frameOf(bubble(3, 2, {{"金球", true}})), "bubble_gold.png");

    auto* turning = bubble(5, 2);
    board.send({5, 0}, BsEventType::Turn, 0);
    board.runUntilIdle();
    EXPECT_EQ(frameOf(turning), "bubble_green.png");
    MPlayerData::getInstance()->setColorBlindnessMode(true);
    // The view was made before the mode changed and still has to show the marked picture, without
    // being bound again.
    EXPECT_EQ(frameOf(turning), "bubble_green_marked.png");
}

TEST_F(TableViews, OnlyABurstBubbleJumpsAsItFalls) {
    std::vector<bool> jumps;
    // Puts a recorder in place of the real fall. It notes whether the fall includes a jump and
    // returns no action, so the views stay where they are.
    BsActionFactory::getInstance()->registerCreateFunc(BsActionId::kFall, [&](const auto& fall, const auto&) {
        jumps.push_back(fall.params.contains("jump"));
        return nullptr;
    });
    bubble(0, 2);
    bubble(4, 2);
    board.explode({0, 0});
    board.send({4, 0}, BSE_Drop_Data{});
    board.runUntilIdle();
    EXPECT_EQ(jumps, (std::vector{true, false}));
    ASSERT_EQ(board.game.effects.size(), 1u);
    // The effect's name and timeline must exist in the game's own files, or there would be no time
    // to play.
    EXPECT_GT(QCoreLayer::Layer(board.game.effects[0].name)->getAnimTime(board.game.effects[0].timeline), 0);
}

TEST_F(TableViews, AFallingBubbleRollsAboveItsShadow) {
    auto* view = bubble(0, 2);
    view->createShadow();
    // The second call must not add another shadow. The view still has only two children at the
    // end.
    view->createShadow();
    view->setPosition(0, -50);
    EXPECT_EQ(frameOf(view), "bubble_red.png");

    view->onDropStart();
    // A third of the circumference is a third of a turn. The pictures make 9 frames to a turn, so
    // one third down shows frame 3, one third up shows 6, and just over a full turn starts again
    // at 0.
    const float third = 2 * kPi * support::TestBoard::kRadius / 3;
    for (const auto& [thirds, frame] : {std::pair(1.0f, "3"), {-1.0f, "6"}, {3.01f, "0"}}) {
        view->setPosition3D({0, -50 - thirds * third, 40});
        EXPECT_EQ(frameOf(view), std::string("bubble_red_roll") + frame + ".png");
    }
    ASSERT_EQ(view->getChildrenCount(), 2u);
    // The shadow is a child and rises with the view. At height 40 its own offset has to drop by 40
    // to keep it on the floor.
    EXPECT_NEAR(view->getChildren()[0]->getPositionZ(), kFloorZ - 40, 0.01);
}

TEST_F(TableViews, AFallingBubbleRollsItsMarkOnlyInColourBlindMode) {
    for (const bool marked : {false, true}) {
        MPlayerData::getInstance()->setColorBlindnessMode(marked);
        // Each pass uses columns of its own, so its bubbles do not meet those of the first pass.
        auto* view = bubble(marked ? 1 : 0, 1 | 4);
        EXPECT_EQ(frameOf(view), marked ? "bubble_blue_yellow_marked.png" : "bubble_blue_yellow.png");
        auto* plain = bubble(marked ? 3 : 2, 2);
        plain->setPosition(0, 0);
        plain->onDropStart();
        plain->setPosition(0, -2 * kPi * support::TestBoard::kRadius / 3);
        EXPECT_EQ(frameOf(plain), marked ? "bubble_red_marked_roll3.png" : "bubble_red_roll3.png");
    }
    // The player data is shared by the whole process, so the mode is switched off again for later
    // tests.
    MPlayerData::getInstance()->setColorBlindnessMode(false);
}

TEST_F(TableViews, AKnockDiesAwayEvenOnLongFrames) {
    auto* view = bubble(0, 2);
    view->addSpeed({10, 0});
    stage.step(3);
    EXPECT_GT(view->convertToWorldSpace({}).x, 0);
    // A frame of 0.4 seconds is far longer than usual, and a swing computed from it could grow
    // instead of fading.
    for (int frame = 0; frame < 10; ++frame) stage.stepBy(0.4f);
    // The transform has to be exactly the identity, so no small remainder of the knock may stay
    // behind.
    EXPECT_EQ(view->getNodeToParentTransform(), Mat4(1));
}

TEST_F(TableViews, AFreedCubIsHandedToTheLevel) {
    for (const auto& [area, cells, cub] : {std::tuple("3块", 3u, 2), {"7块", 7u, 3}, {"7块", 7u, 1}}) {
        BsElementObj* target = element(30001, {{"区域", area}});
        std::set<int> covered;
        target->getOccArea(covered, 0);
        EXPECT_EQ(covered.size(), cells);

        // Held weakly because the view is expected to go away by itself during the loop.
        const WeakRef view = bind<BsElmPhysic_30001_Anim>(target, kFloorZ);
        stage.run(17);
        for (const auto type : {BsEventType::MatchColor, BsEventType::Drop}) {
            ASSERT_TRUE(view);
            // This target is on no board, so the test plays the board's part: it asks for the
            // answer first and then lets the element act on it.
            const BsEventReturn answer = target->_receiveEvent(type, 0, {});
            target->_afterResponse(type, 0, {}, answer);
            // The target may be freed only after _afterResponse is done with it. From here on the
            // view has to manage without its element.
            if (answer.destroy) elements.clear();
            stage.step(3);
        }
        EXPECT_FALSE(view);
        EXPECT_EQ(board.game.calls["panda_addTarget"].back().at("efx_idx").asInt(), cub);
    }
}

/// A board whose story targets follow the level's rules.
class StoryBoard : public support::TestBoard {
public:
    // The base gets an empty picture. While a base constructor runs, virtual calls do not reach
    // this class, so targets in the picture would miss the override. They are added afterwards.
    explicit StoryBoard(const support::Legend& legend) : TestBoard("", legend) {}

private:
    std::unique_ptr<BsElementInterface> createElementDelegate(int tid) override {
        // Only the story target gets the level's logic; the other kinds keep the delegates of the
        // test board.
        if (tid == BsKind::kStoryTarget) return std::make_unique<BsElmPhysic_30001>();
        return TestBoard::createElementDelegate(tid);
    }
};

TEST(StoryTarget, StandsOnTheCellsOfItsArea) {
    const struct {
        const char* tile;
        const char* area;
        const char* picture;
    } cases[] = {
        {"story_target_3", "3块", "/.T/.TT"},
        {"story_target_3", "7块", ".TT/TTT/.TT"},
        // An area of another name keeps the cells of the kind.
        {"story_target_7", "5块", "/.TT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        // A kind that stands on its cell and the right one, which neither named area covers as such.
        support::Piece piece(c.tile, {}, {{"区域", c.area}});
        piece.params.occupiedGrid = {{0, 0}, Grid_Right};
        StoryBoard board({{'T', {piece}}});
        const BsBubbleObj* target = board.add({1, 1}, 'T');
        // The cell the target was added to has to lead back to it, whichever other cells its area
        // covers.
        EXPECT_EQ(board.at({1, 1}), target);
        EXPECT_EQ(board.picture(), c.picture);
    }
}

TEST_F(TableViews, ChainsLoseALayerWithEachHit) {
    BsElementObj* chains = element(54, {{"区域", ""}}, {{"血量", {true, 3}}});
    auto* view = bind<BsElmPhysic_00054_Anim>(chains);
    auto* scene = static_cast<QCoreLayer*>(view->getChildren()[0].get());
    EXPECT_EQ(scene->getRunningSequenceName(), "常态_三层");

    BsEventReturn answer;
    // The chains read the number of layers left from the answer's parameters. Going from 3 to 2
    // picks the sequence that leads from three layers to two.
    answer.customAnimation.params["blood"] = 2;
    view->onEventResponsed(chains, BsEventType::Explode, 0, {}, answer);
    EXPECT_EQ(scene->getRunningSequenceName(), "三层_到_双层");
    EXPECT_EQ(scenesOn(layer->getBubbleForegroundLayer()), "ef_elm_54 ");
    stage.run(1);
    // The hit's effect has to remove itself within a second.
    EXPECT_EQ(scenesOn(layer->getBubbleForegroundLayer()), "");
}

TEST_F(TableViews, FruitRollsOnceItIsDropped) {
    auto* heap =
        stage.add(DropFruitsEffect::create(GameConfig::getInstance()->getStr(GameConstant::kFruitLayout), layer));
    ASSERT_NE(heap, nullptr);
    int count = 0;
    // Walks the fruits in index order and counts them, so the count is the first index past the
    // end, for which getItem returns null.
    heap->foreachItem([&](DropFruitsNode* fruit) { EXPECT_EQ(fruit->getIndex(), count++); });
    EXPECT_EQ(heap->getItem(count), nullptr);
    EXPECT_GT(heap->playOpenDoor(), 0);

    // The first binding holds: a second id for fruit 0 is ignored, and so is the index -1.
    for (const auto& [index, id] : {std::pair(0, 7), {0, 9}, {-1, 9}}) heap->bindRigidId(index, id);
    DropFruitsNode* fruit = heap->getItem(0);
    EXPECT_EQ(fruit->getRigidIdx(), 7);
    fruit->onDropStart();
    // Pi times the radius is half the circumference, so the fruit makes half a turn.
    fruit->setPositionY(fruit->getPositionY() - kPi * fruit->getRadius());
    EXPECT_TRUE(fruit->getSptite()->getSpriteFrame()->getName().ends_with("_5.png"));
}

// A fruit whose picture the layout's sprite lost (its frame gone from the file or from the atlas) has nothing to be
// drawn with: it is left out, and the others fall as before.
TEST_F(TableViews, AFruitWithoutItsPictureIsLeftOut) {
    const std::string scene = GameConfig::getInstance()->getStr(GameConstant::kFruitLayout);
    const std::string bytes = FileUtils::getInstance()->getStringFromFile(scene + ".sandove");
    SandoveInfo::VuzFile file;
    ASSERT_TRUE(file.ParseFromString(bytes));
    // The search calls itself, which needs a named function object. The null at its end is cast
    // because all returns of a lambda without a declared type must agree.
    const std::function<SandoveInfo::Node*(SandoveInfo::Node&)> items = [&](SandoveInfo::Node& node) {
        // Names are stored as indices into the file's string cache and have to be looked up before
        // they are compared.
        if (node.membervariabletarget() != 0 && file.stringcache(node.membervariablename()) == "all_items")
            return &node;
        for (SandoveInfo::Node& child : *node.mutable_children()) {
            if (SandoveInfo::Node* found = items(child)) return found;
        }
        return static_cast<SandoveInfo::Node*>(nullptr);
    };
    SandoveInfo::Node* models = items(*file.mutable_root());
    ASSERT_NE(models, nullptr);
    ASSERT_GT(models->children_size(), 1);
    auto* properties = models->mutable_children(0)->mutable_properties();
    // remove_if only moves the unwanted properties to the end and returns that range. They are
    // gone once it is erased below.
    const auto frames = std::ranges::remove_if(
        *properties, [&](const SandoveInfo::Property& p) { return file.stringcache(p.name()) == "displayFrame"; });
    ASSERT_FALSE(frames.empty());
    properties->erase(frames.begin(), frames.end());

    const auto count = [&] {
        auto* heap = stage.add(DropFruitsEffect::create(scene, layer));
        int fruits = 0;
        // A layout that cannot be built counts as no fruit at all, which would fail the comparison
        // instead of crashing.
        if (heap) heap->foreachItem([&](DropFruitsNode*) { ++fruits; });
        return fruits;
    };
    // The intact layout is counted before the damaged one enters the cache under the same name.
    const int whole = count();
    QCoreLayerCache::getInstance()->cache(scene, file.SerializeAsString());
    const int damaged = count();
    // Puts the original bytes back before the check, so that later users of this layout are not
    // left with the damaged one.
    QCoreLayerCache::getInstance()->cache(scene, bytes);
    EXPECT_EQ(damaged, whole - 1);
}

TEST_F(TableViews, ActionsTakeTheirTimeAndEndInPlace) {
    const BsValueMap target{{"tar_pos_x", 100}, {"tar_pos_y", 50}, {"duration", 1}, {"rotate", 0}, {"color", 128}};
    // Builds the parameters of a walk whose steps differ only in time; each of them leads to cell
    // 0.
    const auto walk = [](std::initializer_list<int> times) {
        BsValueArray steps;
        for (const int time : times) steps.push_back(BsValueMap{{"grid", 0}, {"dir", 0}, {"time", time}});
        return BsValueMap{{"grid_array", steps}};
    };
    const Vec2 firstCell = layer->getLayout()->gridToBoard({0, 0});
    const struct {
        int id;
        BsValueMap params;
        float seconds;
        Vec2 end;
    } cases[] = {
        {2, target, 1.2f, {100, 50}},
        {3, target, 1, {100, 50}},
        {5, {{"ccw", true}, {"x", -100}, {"y", 0}}, 0.5f, {-50, 86.6f}},
        {8, target, 0, {0, 0}},
        {10, walk({0, 1, 3}), 1.8667f, firstCell},
        {10, walk({2, 3}), 1.8667f, firstCell},
        {10, walk({}), 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Node* node = stage.add(Node::create());
        ActionInterval* built = action(c.id, c.params);
        EXPECT_NEAR(built->getDuration(), c.seconds, 0.001);
        node->runAction(built);
        // Longer than the longest action here, 1.8667 seconds, so each has ended before its
        // position is read.
        stage.run(2);
        EXPECT_LT(glm::distance(node->getPosition(), c.end), 0.1f);
    }
    EXPECT_EQ(scenesOn(layer->getBubbleForegroundLayer()), "");
    // An id without a registered creator is reported by an exception, not by a null action.
    EXPECT_THROW(action(6, {}), std::out_of_range);
}

TEST(GlobalObjectPool, ASwitchWaitsForTheNextLaunch) {
    // Stored before the pools are first asked for, so that they start out switched off.
    UserDefault::getInstance()->setBoolForKey("global_pool_enable", false);
    GlobalObjectPool* pools = GlobalObjectPool::getInstance();
    pools->setEnable(true);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("global_pool_enable"));
    // The new setting is saved at once, but the pool that already exists keeps its state. A pool
    // number that is not known gives null.
    EXPECT_FALSE(pools->getPool(GlobalObjectPool::kScenePool)->isEnable());
    EXPECT_EQ(pools->getPool(2), nullptr);
}

TEST(SphereLayer, ATapRemovesAGroupAndADragOnlySpins) {
    support::Stage stage;
    const auto& bubbles = stage.add(BsGameLayerSphere::create())->getBubbles();
    const auto alive = [&] { return std::ranges::count_if(bubbles, [](const auto& bubble) { return bubble.alive; }); };
    stage.drag({320, 568}, {420, 568});
    const Vec3 released = bubbles[40].node->getPosition3D();
    stage.run(3);
    // The sphere goes on turning after the finger has left it, and all 92 bubbles are still there.
    EXPECT_NE(bubbles[40].node->getPosition3D(), released);
    EXPECT_EQ(alive(), 92);

    for (const auto& bubble : bubbles) {
        // Earlier taps may have removed this bubble along with its group. Those with a depth under
        // 100 are passed over, as they are not near enough to the front to be tapped.
        if (!bubble.alive || bubble.node->getPositionZ() < 100) continue;
        // Counts bubbles of the same colour within reach, and the bubble itself is one of them. A
        // count of 1 therefore means that it has no partner and has to survive the tap.
        const auto company = std::ranges::count_if(bubbles, [&](const auto& other) {
            return other.alive && other.colorIndex == bubble.colorIndex &&
                   glm::distance(other.position, bubble.position) < 108.42f;
        });
        stage.tap(bubble.node->convertToWorldSpace({}));
        EXPECT_EQ(bubble.alive, company == 1);
    }
    EXPECT_LT(alive(), 92);
}

}  // namespace
