/*
 * Runs the game up to its home screen and checks the level map, the avatar that marks progress,
 * the pending gold and the shortcut icons. Levels count from 0 here while the texts show one more,
 * so launch(12) makes level 12 current and the screen reads "Level 13". Tests pick the group,
 * launch, change the stored progress with pass or MPlayerData, and then call onEnterFromLevel or
 * the map itself to set the change in motion. Game time moves on through the waits, so the checks
 * between them look at chosen moments of an animation.
 */
#include "HomeFixture.h"
#include "bubble/HomeUI/gold/AddGoldUI.h"
#include "bubble/HomeUI/gold/GoldButton.h"
#include "bubble/HomeUI/home/HomeBtnProtocol.h"
#include "bubble/HomeUI/map/MapLayer.h"
#include "bubble/HomeUI/map/MapLayerCell.h"
#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/HomeUI/settings/MSettingViewUI.h"
#include "engine/render/Sprite.h"

namespace {

using engine::Vec2;
using namespace support;

struct HomeScreen : HomeFixture {
    static MapLayer& map() { return *home().getMapItemLayer(); }
    static Vec2 placeOf(int level) { return map().getCellOfLevel(level)->getLevelNodeWorldPos(level); }

    // Finds a level's scene by its place: among the scenes of the level's cell that have an
    // "lbl_anchor", the one standing exactly where the cell says the level is. Gives null when
    // none matches, and callers use the result unchecked, so ask only for levels whose cell
    // exists.
    static QCoreLayer* nodeOf(int level) {
        for (QCoreLayer* node : findAll<QCoreLayer>(map().getCellOfLevel(level))) {
            if (node->findOutlet("lbl_anchor") &&
                node->getParent()->convertToWorldSpace(node->getPosition()) == placeOf(level))
                return node;
        }
        return nullptr;
    }
    // Only the end of the sequence's name counts, so it may carry a prefix.
    static bool isCurrent(int level) { return nodeOf(level)->getRunningSequenceName().ends_with("解锁循环"); }
    // Gives -1 when there is no avatar, which also fails the checks for a distance within 0.1 of
    // 0.
    static float avatarDistanceTo(int level) {
        for (QCoreLayer* scene : findAll<QCoreLayer>()) {
            if (scene->getLayerName() == "地图_当前进度头像框")
                return glm::distance(scene->convertToWorldSpace({0, 0}), placeOf(level));
        }
        return -1;
    }
};

/// Both map styles: true is the one with clouds.
struct MapStyles : HomeScreen, testing::WithParamInterface<bool> {
    void SetUp() override {
        // The group is chosen before the test body launches the game, as in the other tests that
        // need the plain one.
        if (!GetParam()) usePlainGroup();
    }
};
INSTANTIATE_TEST_SUITE_P(, MapStyles, testing::Bool());

TEST_P(MapStyles, OpensOnTheCurrentLevelAndTakesTapsOnReachedOnes) {
    launch(12);
    EXPECT_EQ(textOf("lb_level"), "Level 13");
    EXPECT_NEAR(placeOf(12).y, 568, 0.1);
    EXPECT_TRUE(isCurrent(12));
    EXPECT_TRUE(nodeOf(14)->isVisible());
    EXPECT_NEAR(avatarDistanceTo(12), 0, 0.1);

    // Three touches that must open nothing: one on a level not reached yet, one 200 to the side of
    // a reached level, and one that slips 11 between going down and up.
    game->tap(placeOf(13));
    game->tap(placeOf(12) + Vec2(200, 0));
    game->touchDown(placeOf(11));
    game->touchUp(placeOf(11) + Vec2(11, 0));
    EXPECT_FALSE(find<MLevelUI>());
    game->tap(placeOf(11));
    EXPECT_EQ(textOf("lbLevel"), "Level 12");
}

TEST_P(MapStyles, ANewLevelUnlocksBehindABlockerAndThenOffersItself) {
    launch(4);
    home().onEnterFromLevel();
    game->wait(3);
    EXPECT_FALSE(find<MLevelUI>()) << "nothing is new";

    pass(4);
    home().onEnterFromLevel();
    // The press comes while the unlock is playing, so no settings open, and the avatar has not
    // left level 4 yet.
    press("btn_setting", 1.4);
    EXPECT_FALSE(find<MSettingViewUI>());
    EXPECT_NEAR(avatarDistanceTo(4), 0, 0.1);
    EXPECT_FALSE(find<MLevelUI>());
    game->wait(0.7);
    EXPECT_NEAR(avatarDistanceTo(5), 0, 0.1);
    EXPECT_TRUE(isCurrent(5));
    EXPECT_FALSE(isCurrent(4));
    EXPECT_EQ(textOf("lbLevel"), "Level 6");
}

TEST_F(HomeScreen, CloudsEndTheMapAndPartForTheNextBlock) {
    launch(19);
    // Measured anew at each call, because passing the last level below the clouds makes the map
    // taller.
    const auto height = [] { return map().getTableView()->getContentSize().height; };
    // The map ends 300 above the first level behind the clouds: level 20 for now, and level 40
    // once level 19 is passed, so blocks hold 20 levels.
    EXPECT_FLOAT_EQ(height(), map().getLevelNodeHeight(20).first + 300);
    EXPECT_FALSE(nodeOf(20)->isVisible());

    pass(19);
    home().onEnterFromLevel();
    // The level's panel comes last in the unlock, so its arrival tells that the clouds have parted
    // and the avatar has jumped.
    ASSERT_TRUE(game->waitUntil([] { return find<MLevelUI>() != nullptr; }, 5));
    game->wait(0.1);
    EXPECT_FLOAT_EQ(height(), map().getLevelNodeHeight(40).first + 300);
    EXPECT_TRUE(isCurrent(20));
    EXPECT_TRUE(nodeOf(22)->isVisible());
    EXPECT_NEAR(avatarDistanceTo(20), 0, 0.1);
}

TEST_F(HomeScreen, RoutesRepeatAfterTheFirst) {
    launch(1);
    // The routes hold 11, 7, 7, 8 and 6 levels, and come in the order 1, 3, 4, 5, 2, 3.
    for (const auto& [level, cell] :
         {std::pair{0, 0}, {10, 0}, {11, 1}, {18, 2}, {25, 2}, {26, 3}, {32, 4}, {39, 5}, {700, -1}}) {
        // The first route takes levels 0 to 10, and the next ones 11 to 17, 18 to 25, 26 to 31 and
        // 32 to 38, so 39 begins cell 5. Level 700 lies above the cells the map has, which gives
        // -1.
        EXPECT_EQ(map()._getCellIndexByLevel(level), cell) << level;
    }
    // Heights must rise across the seams between cells too, as from 10 to 11 or from 38 to 39.
    for (int level = 0; level < 60; ++level) {
        EXPECT_LT(map().getLevelNodeHeight(level).first, map().getLevelNodeHeight(level + 1).first) << level;
    }
    EXPECT_EQ(map().getTableView()->getContentOffset().y, 0);
    EXPECT_THROW(map().moveToLevel(-1, false), std::out_of_range);

    // A round of the four routes holds 28 levels: a far level lies whole rounds above its place in the first round.
    const float round = map().getLevelNodeHeight(39).first - map().getLevelNodeHeight(11).first;
    for (const int level : {1000, 123'456'789, INT_MAX - 1, INT_MAX}) {
        // For level 1000: 989 % 28 is 9, so back is 20, and the level lies (1000 - 20) / 28 = 35
        // rounds above level 20.
        const int back = 11 + (level - 11) % 28;
        // The tolerance is a millionth of the height, since a float keeps only about seven digits.
        EXPECT_NEAR(map().getLevelNodeHeight(level).first,
                    map().getLevelNodeHeight(back).first + static_cast<float>((level - back) / 28) * round,
                    1e-6 * map().getLevelNodeHeight(level).first)
            << level;
        EXPECT_EQ(map()._getCellIndexByLevel(level), -1);
    }
    // A level far above the content scrolls no further than the end of the table.
    map().moveToLevel(INT_MAX, false);
    EXPECT_EQ(map().getTableView()->getContentOffset().y, map().getTableView()->minContainerOffset().y);
}

/// Where the avatar's pictures are drawn, on the screen.
engine::Rect avatarArea() {
    engine::Rect area;
    for (QCoreLayer* scene : findAll<QCoreLayer>()) {
        if (scene->getLayerName() != "地图_当前进度头像框") continue;
        for (const engine::Sprite* sprite : findAll<engine::Sprite>(scene)) {
            const engine::Rect drawn =
                engine::Rect({0, 0}, sprite->getContentSize()).transformed(sprite->getNodeToWorldTransform());
            // The first sprite replaces the empty rectangle instead of being joined to it, or the
            // area would stretch to the origin. Later ones widen it: spans 10 to 30 and 20 to 50
            // give 10 to 50. Without an avatar the width stays 0, which the caller rules out.
            if (area.size.width == 0) area = drawn;
            const float left = std::min(area.minX(), drawn.minX()), bottom = std::min(area.minY(), drawn.minY());
            area = {left, bottom, std::max(area.maxX(), drawn.maxX()) - left,
                    std::max(area.maxY(), drawn.maxY()) - bottom};
        }
    }
    return area;
}

TEST_F(HomeScreen, TheAvatarCoversNoLevelNumber) {
    usePlainGroup();
    launch(1);
    // About the size of a number of two digits.
    constexpr float kNumberHalfSize = 22;
    for (int level = 1; level < 60; ++level) {
        SCOPED_TRACE(level);
        // With true the avatar is moved without the animation, so a short wait is enough before
        // measuring.
        map().unlockToLevel(level, true);
        game->wait(0.1);
        ASSERT_NEAR(avatarDistanceTo(level), 0, 0.1);
        const engine::Rect avatar = avatarArea();
        ASSERT_GT(avatar.size.width, 0);
        for (const int neighbour : {level - 1, level + 1}) {
            const Vec2 number = placeOf(neighbour);
            // A square of 44 centred on the neighbour's place.
            const engine::Rect numberArea(number - kNumberHalfSize, {2 * kNumberHalfSize, 2 * kNumberHalfSize});
            const engine::Rect common = avatar.intersected(numberArea);
            // Rectangles apart on either axis have no common width or no common height, so one of
            // the two is enough.
            EXPECT_TRUE(common.size.width <= 0 || common.size.height <= 0) << neighbour;
        }
    }
}

TEST_F(HomeScreen, TheClassicUnlockTakesLongerWhenTheAvatarMoves) {
    usePlainGroup();
    launch(4);
    // The sum of 0.6 s of lead-in, 1.0 s of stars and 0.35 s of jump.
    EXPECT_NEAR(map().unlockToLevel(5, false), 1.95, 1e-4);
    // The jump starts at 1.6 s and ends at 1.95 s, so the looks at 1.5 s and 2.1 s fall on either
    // side of it.
    game->wait(1.5);
    EXPECT_NEAR(avatarDistanceTo(4), 0, 0.1) << "the avatar waits for the stars";
    game->wait(0.6);
    EXPECT_NEAR(avatarDistanceTo(5), 0, 0.1);
    // The avatar already stands at level 5, so only the lead-in is left, and with true not even
    // that.
    EXPECT_NEAR(map().unlockToLevel(5, false), 0.6, 1e-4);
    EXPECT_EQ(map().unlockToLevel(5, true), 0);
}

TEST_F(HomeScreen, ANewBlockPartsTheCloudsAndRevealsItsLevelsOneByOne) {
    launch(19);
    // Taken from the cloud scene itself, so the expected times follow the length of its animation.
    const float parting = engine::RefPtr(QCoreLayer::Layer("地图_遮罩_云层"))->getAnimTime("散开");
    ASSERT_GT(parting, 0);
    // The lead-in, the clouds, a pause, the stars and the jump.
    EXPECT_NEAR(map().unlockToLevel(20, false), 0.6 + parting + 0.3 + 1.0 + 0.35, 1e-4);
    EXPECT_FALSE(nodeOf(20)->isVisible());
    // Each reveal takes 0.35 s, and the next one starts 0.1 s after it.
    const double firstShown = 0.6 + parting + 0.35;
    // Levels 20, 21 and 22 appear at 0, 0.1 and 0.2 s after firstShown. Looking at 0.05 and then
    // at 0.15 s falls between two of them each time.
    game->wait(firstShown + 0.05);
    EXPECT_TRUE(nodeOf(20)->isVisible());
    EXPECT_FALSE(nodeOf(21)->isVisible());
    game->wait(0.1);
    EXPECT_TRUE(nodeOf(21)->isVisible());
    EXPECT_FALSE(nodeOf(22)->isVisible());
    game->wait(3);
    EXPECT_TRUE(isCurrent(20));
    EXPECT_NEAR(avatarDistanceTo(20), 0, 0.1);
}

TEST_F(HomeScreen, ACellShowsPassedCurrentLockedAndHiddenLevels) {
    launch(1);
    for (int level = 20; level < 25; ++level) pass(level);
    // Five stars are more than a node can show: level 21 must come out with three.
    MPlayerData::saveProgress(21, 100, 5);
    MPlayerData::saveProgress(22, 100, 1);
    const engine::RefPtr cell = MapLayerCell::create("地图_路线1");
    std::vector<QCoreLayer*> nodes;
    // The nodes are used by index below, level 20 being the first, so this relies on the tree
    // holding them in the order of the levels.
    for (QCoreLayer* node : findAll<QCoreLayer>(cell.get())) {
        if (node->findOutlet("lbl_anchor")) nodes.push_back(node);
    }
    ASSERT_EQ(nodes.size(), 11u);
    // The numbers hang under a node of their own and not under the level nodes, so hiding a level
    // has to hide both.
    const std::vector labels = findAll<engine::Label>(findAll<QCoreLayer>(cell.get()).front()->findOutlet("labelNode"));
    ASSERT_EQ(labels.size(), 11u);
    const auto look = [&](int level) { return nodes.at(level - 20)->getRunningSequenceName(); };
    // The star scene can be hidden as a whole, and then its sequence says nothing about the look.
    const auto stars = [&](int level) {
        const engine::Node* star = nodes.at(level - 20)->findOutlet("star");
        return star->isVisible() ? static_cast<const QCoreLayer*>(star)->getRunningSequenceName() : "hidden";
    };

    // The first level of the cell, the current level and the last level to show. Eleven nodes from
    // level 20 on reach level 30.
    cell->refresh(20, 25, 99999);
    EXPECT_EQ(cell->getLevelTo(), 30);
    for (int level = 20; level <= 30; ++level) {
        SCOPED_TRACE(level);
        const char* state = level < 25 ? "完成常态" : level == 25 ? "解锁循环" : "未解锁";
        EXPECT_TRUE(look(level).ends_with(state)) << look(level);
        EXPECT_TRUE(nodes.at(level - 20)->isVisible());
        EXPECT_EQ(labels.at(level - 20)->getString(), std::to_string(level + 1));
    }
    EXPECT_EQ(stars(21), "3星_常态");
    EXPECT_EQ(stars(22), "1星_常态");
    EXPECT_EQ(stars(25), "0星_常态");
    EXPECT_EQ(stars(26), "hidden");

    // The last level to show is now 24, which hides even the current level 25.
    cell->refresh(20, 25, 24);
    for (int level = 25; level <= 30; ++level) {
        EXPECT_FALSE(nodes.at(level - 20)->isVisible() || labels.at(level - 20)->isVisible()) << level;
        EXPECT_EQ(stars(level), "hidden");
    }
    // Index 4 is level 24, the last one that stays.
    EXPECT_TRUE(nodes.at(4)->isVisible());
    EXPECT_THROW(cell->setStatus(31, MapLayerCell::State::Passed), std::out_of_range);
}

TEST_F(HomeScreen, PendingGoldFliesInAndIsGrantedOnce) {
    launch(3);
    MPlayerData::getInstance()->setGoldReward(50);
    home().onEnterFromLevel();
    // While the gold is flying the play button must not open a level, and the gold is not counted
    // yet.
    press("btn_play");
    EXPECT_FALSE(find<MLevelUI>());
    EXPECT_EQ(gold(), 0);
    game->wait(3);
    // Entering again finds no reward pending, so the sum stays at 50.
    home().onEnterFromLevel();
    EXPECT_FALSE(find<AddGoldUI>());
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(textOf("lbl_count"), "50");
    press("btn_play");
    EXPECT_TRUE(find<MLevelUI>());
}

TEST_F(HomeScreen, PendingGoldIsGrantedWithoutACounter) {
    usePlainGroup();
    launch(3);
    MPlayerData::getInstance()->setGoldReward(50);
    // With no gold button to fly to, the gold is there at once, without a wait.
    home().onEnterFromLevel();
    EXPECT_FALSE(find<GoldButton>());
    EXPECT_EQ(gold(), 50);
}

TEST_F(HomeScreen, ShortcutsCloseRanksAndReturnWhenEveryNameIsDeleted) {
    struct Shortcut : engine::Node, HomeBtnProtocol {
        bool isShow() override { return wanted; }
        bool wanted = true;
    };
    launch(3);
    // The screen's own icons go first, so that the positions depend only on the three added here.
    outlet("right")->removeAllChildren();
    Shortcut* icons[3];
    for (auto& icon : icons) outlet("right")->addChild(icon = engine::create<Shortcut>());
    icons[1]->wanted = false;
    home().relocateIcons();
    EXPECT_FALSE(icons[1]->isVisible());
    // The hidden icon leaves no gap: the third one moves up to the second place.
    EXPECT_EQ(icons[2]->getPosition(), Vec2(-10, -190));

    for (const char* name : {"a", "a", "b"}) home().outCommandPush(name);
    // One delete removes the name although it was pushed twice, and "b" alone still keeps the
    // shortcuts away.
    home().outCommandDel("a");
    EXPECT_FALSE(home().getShown());
    home().outCommandDel("b");
    EXPECT_TRUE(home().getShown());
}

}  // namespace
