/*
 * Checks small interface helpers one by one: arc actions, node geometry, sheet caching, delays,
 * toasts, popup chains, resource loading and the on-screen console. Most tests need a stage, since
 * actions and delays advance only as its frames are run. Counts of the scene's children are taken
 * before the call under test, so only what it adds or removes is compared. The chain and loader
 * tests also cover lifetime, letting the object go while its own callback is at work.
 */
#include <gmock/gmock.h>

#include <regex>

#include "bubble_sdk/Utils/ui/BsBubConsole.h"
#include "bubble_sdk/Utils/ui/BsResourcesLoader.h"
#include "bubble_sdk/Utils/ui/BsRotateAroundAction.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/MoveAlongCircularArc.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "bubble_sdk/Utils/ui/ToastUI.h"
#include "bubble_sdk/Utils/ui/UIPopCommand.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace {

using namespace engine;
using testing::ElementsAre;
using testing::Pair;

TEST(ArcActions, AQuarterTurnEndsAtTheSideFacingDown) {
    support::Stage stage;
    const Vec2 center{100, 100};
    // A positive angle turns clockwise: from the top at (100, 150), side 1 ends at (150, 100) and
    // side -1 at (50, 100).
    for (const float side : {1.f, -1.f}) {
        SCOPED_TRACE(side);
        const Vec2 top = center + Vec2(0, 50);
        auto* flying = stage.add(create<Node>());
        auto* orbiting = stage.add(create<Node>());
        orbiting->setPosition(top);
        flying->runAction(MoveAlongCircularArc::create(1, true, {top, center, 90 * side}));
        // The clone is run instead of the original, so the test also covers the copying of centre
        // and angle.
        orbiting->runAction(BsRotateAroundAction::create(1, center, 90 * side)->clone());
        stage.run(1.1);
        for (const Node* node : {flying, orbiting})
            EXPECT_LT(glm::distance(node->getPosition(), center + Vec2(50 * side, 0)), 0.01f);
        // Half a turn in either direction points down, hence the absolute value. Only the flying
        // node is checked for its rotation.
        EXPECT_NEAR(std::abs(flying->getRotation()), 180, 0.1);
    }
}

TEST(CoreFuncNodes, AnAnchorChangeLeavesTheNodeWhereItShows) {
    support::Stage stage;
    auto* node = stage.add(create<Node>());
    node->setContentSize({100, 40});
    node->setScaleX(2);
    node->setScaleY(0.5f);
    node->setPosition({300, 200});
    const Vec2 corner = node->convertToWorldSpace({0, 0});
    // Moving the anchor from the corner to (0.5, 1) shifts the position by the scaled size: 0.5 *
    // 100 * 2 = 100 across and 1 * 40 * 0.5 = 20 up, giving (400, 220). The corner must show at
    // the same place as before.
    CoreFunc::setSafeAnchor(node, 0.5f, 1);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(node->getPosition(), Vec2(300 + 0.5f * 100 * 2, 200 + 1 * 40 * 0.5f));
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), corner);
}

TEST(CoreFuncNodes, AMoveIsMoreThanFiftyPointsOnEitherAxis) {
    // Exactly 50 on both axes is no move, though the straight distance is about 70.7: each axis is
    // judged alone and the limit is exclusive.
    const struct {
        Vec2 from, to;
        bool moved;
    } cases[] = {
        {{0, 0}, {50, 50}, false},
        {{10, 10}, {-40, 60}, false},
        {{0, 0}, {50.5f, 0}, true},
        {{0, 0}, {0, -51}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        EXPECT_EQ(CoreFunc::isMove(c.from, c.to), c.moved);
    }
}

TEST(CoreFuncNodes, OnlyAScreenWiderThanTheDesignScalesTheHeight) {
    // The first screen gives a scale of 960 / 1136, about 0.845; the new height of 1136 at that
    // scale spans the screen's 960. On the other screens the node keeps its scale and height.
    const struct {
        Size screen;
        float scale, height;
    } cases[] = {
        {{640, 960}, 960.f / 1136, 1136},  // wider: the node spans the visible height at a smaller scale
        {{640, 1136}, 1, 960},
        {{640, 1400}, 1, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.height);
        // Each case needs a stage of its own, because the screen size is given when the stage is
        // made.
        support::Stage stage(support::Stage::kNoGL, c.screen);
        auto* node = stage.add(create<Node>());
        node->setContentSize({640, 960});
        CoreFunc::smartScaleHeight(node);
        EXPECT_FLOAT_EQ(node->getScale(), c.scale);
        EXPECT_FLOAT_EQ(node->getContentSize().height, c.height);
        EXPECT_FLOAT_EQ(node->getContentSize().width, 640);
    }
}

TEST(CoreFuncNodes, SheetsAreNamedWithOrWithoutTheirExtension) {
    const std::filesystem::path assets = support::useEmptyAssets();
    // Two by two pixels of four bytes each make the 16 bytes.
    ASSERT_TRUE(Image(2, 2, PixelFormat::RGBA8888, std::vector<uint8_t>(16, 255)).saveToFile(assets / "sheet.png"));
    support::writeAsset("sheet.plist", R"(<plist version="1.0"><dict><key>frames</key><dict>
        <key>dot.png</key><dict><key>textureRect</key><string>{{0,0},{2,2}}</string>
          <key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{2,2}</string>
          <key>textureRotated</key><false/></dict>
        </dict><key>metadata</key><dict><key>format</key><integer>3</integer>
        <key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)");
    auto* frames = SpriteFrameCache::getInstance();
    // The two spellings are crossed, so a sheet cached under one must be dropped under the other.
    const struct { const char *cached, *uncached; } cases[] = {{"sheet", "sheet.plist"}, {"sheet.plist", "sheet"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cached);
        CoreFunc::cachePlists({c.cached});
        EXPECT_NE(frames->findSpriteFrame("dot.png"), nullptr);
        CoreFunc::unCachePlist({c.uncached});
        EXPECT_EQ(frames->findSpriteFrame("dot.png"), nullptr);
    }
}

TEST(CoreFuncNodes, DelaysAndScreenLocksLastTheirTime) {
    support::Stage stage;
    Node* heard = nullptr;
    auto* node = stage.add(create<Node>());
    CoreFunc::delayFunctionN([&](Node* called) { heard = called; }, node, 0.5f);
    // Counted after the node was added, so the one extra child below is the screen lock.
    const size_t before = stage.scene()->getChildrenCount();
    CoreFunc::lockScreenForSec(1);
    EXPECT_EQ(stage.scene()->getChildrenCount(), before + 1);
    // The clock stands at 0.4 and then 0.6 seconds around the 0.5 second delay, and at 0.9 and 1.1
    // around the one second lock.
    stage.run(0.4);
    EXPECT_EQ(heard, nullptr);
    stage.run(0.2);
    EXPECT_EQ(heard, node);
    stage.run(0.3);
    EXPECT_EQ(stage.scene()->getChildrenCount(), before + 1);
    stage.run(0.2);
    EXPECT_EQ(stage.scene()->getChildrenCount(), before);
}

TEST(Toasts, EachMutableToastIsALayerOfItsOwnUntilItsTimelineEnds) {
    support::Stage stage;
    FileUtils::getInstance()->addSearchPath("bin", true);
    const size_t before = stage.scene()->getChildrenCount();
    // The second toast comes while the first is showing and must neither replace it nor change its
    // text.
    ToastUI::showMutable("one");
    ToastUI::showMutable("two");
    const auto& children = stage.scene()->getChildren();
    ASSERT_EQ(children.size(), before + 2);
    const char* texts[] = {"one", "two"};
    for (size_t i = 0; i < 2; ++i) {
        auto* layer = dynamic_cast<QCoreLayer*>(children[before + i].get());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getOutletByName<Label>("lbl")->getString(), texts[i]);
        EXPECT_EQ(layer->getPosition(), Vec2(640 * 0.5f, 1136 * 0.4f));
    }
    // Each leaves once its entry timeline has played.
    const float shown = dynamic_cast<QCoreLayer*>(children[before].get())->getAnimTime("进入");
    // Makes sure that the run below, 0.1 seconds short of the end, has a real length.
    ASSERT_GT(shown, 0.2f);
    stage.run(shown - 0.1f);
    EXPECT_EQ(stage.scene()->getChildrenCount(), before + 2);
    stage.run(0.2);
    EXPECT_EQ(stage.scene()->getChildrenCount(), before);
}

TEST(PopupChain, KeepsItselfAndItsTargetUntilTheLastStep) {
    support::Stage stage;
    // Only weak references are kept here, so the test itself does not hold the chain or its target
    // alive.
    const WeakRef<Node> target(create<Node>());
    const WeakRef<UIPopCommand> chain(UIPopCommand::createWithTarget(target.get()));
    std::string order;
    chain->push([&] { order += 'a'; });
    chain->push(nullptr);  // An empty step is no step.
    chain->push([&] {
        order += 'b';
        chain->pop();  // A step with no popup to show passes on at once.
    });
    chain->push([&] { order += 'c'; });

    // The first pop runs "a" alone. A frame then passes, and both objects must still be there for
    // the steps that remain.
    chain->pop();
    stage.step();
    EXPECT_EQ(order, "a");
    ASSERT_TRUE(chain.get() && target.get());

    // This pop skips the empty step and runs "b", which itself pops and so runs "c" within the
    // same call. With no step left, the chain and its target are released.
    chain->pop();
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(chain.get() || target.get());
}

TEST(ResourcesLoader, CountsEveryFileOnceAndStopsWhenDestroyed) {
    std::vector<std::pair<int, int>> reports;
    BsResourcesLoader loader({"a.txt", "b.txt"}, [&](int loaded, int total) { reports.emplace_back(loaded, total); });
    // The first call reports 0 of 2 and then each file; the second must add no report.
    loader.startup();
    loader.startup();
    EXPECT_THAT(reports, ElementsAre(Pair(0, 2), Pair(1, 2), Pair(2, 2)));

    int last = -1;
    // An optional lets the callback destroy the loader from inside its own report. No report may
    // follow, so the last count stays 1 and never reaches 2.
    std::optional<BsResourcesLoader> doomed;
    doomed.emplace(std::vector<std::string>{"a.txt", "b.txt"}, [&](int loaded, int) {
        last = loaded;
        if (loaded == 1) doomed.reset();
    });
    doomed->startup();
    EXPECT_EQ(last, 1);
}

TEST(ResourcesLoader, ALongRunOfFilesThatCompleteAtOnceKeepsTheStackFlat) {
    // A replaced resource list may name any number of files that call back inside the load: skipped kinds, and
    // pictures that are missing. Each file still reports once, in order.
    support::Stage stage;
    for (const char* name : {"skipped.txt", "missing.png"}) {
        SCOPED_TRACE(name);
        // If each completed file started the next by a nested call, this many would go deep enough
        // to exhaust the stack.
        constexpr int kFiles = 50'000;
        int reports = 0;
        bool inOrder = true;
        BsResourcesLoader loader(std::vector<std::string>(kFiles, name), [&](int loaded, int total) {
            // Each report must carry the number of reports before it, so a skipped, repeated or
            // swapped one clears the flag for good.
            inOrder = inOrder && loaded == reports && total == kFiles;
            ++reports;
        });
        loader.startup();
        EXPECT_TRUE(inOrder);
        // One more than the files, for the report of 0 at the start.
        EXPECT_EQ(reports, kFiles + 1);
    }
}

TEST(Console, ShowsEachLineOfAMessageWithItsStampAndColour) {
    support::Stage stage;
    auto* console = stage.add(BsBubConsole::create());
    // An empty tag is shown as a dash. Only the first line of a message carries the stamp and tag,
    // and a trailing line break, as in "up\n", adds an empty row in the same colour.
    console->Log(0, "", "a\nb");
    console->Log(1, "net", "up\n");
    console->Log(2, "gl", "lost");
    // A level beyond the three coloured ones is shown in green, like level 0.
    console->Log(7, "x", "y");

    const struct {
        const char* text;  // a leading T stands for the time stamp
        Color3B color;
    } expected[] = {
        {"T [-] a", Color3B::kGreen}, {"b", Color3B::kGreen},         {"T [net] up", Color3B::kYellow},
        {"", Color3B::kYellow},       {"T [gl] lost", Color3B::kRed}, {"T [x] y", Color3B::kGreen},
    };
    auto* table = TableView::create(console, {600, 100});
    ASSERT_EQ(console->numberOfCellsInTableView(table), std::ssize(expected));
    // The stamp depends on the clock, so its [dd:dd:dd] form is cut down to T before comparing.
    const std::regex stamp(R"(^\[\d\d:\d\d:\d\d\])");
    for (int i = 0; i < std::ssize(expected); ++i) {
        SCOPED_TRACE(i);
        // The label is found by its tag, so a cell must give it the tag 285.
        const auto* label = static_cast<const Label*>(console->tableCellAtIndex(table, i)->getChildByTag(285));
        ASSERT_NE(label, nullptr);
        const std::string shown = std::regex_replace(label->getString(), stamp, "T");
        EXPECT_EQ(shown, expected[i].text);
        EXPECT_EQ(label->getColor(), expected[i].color);
    }
}

TEST(Console, HandsOutListenerIdsFromOneAboveItsSeed) {
    support::Stage stage;
    auto* console = stage.add(BsBubConsole::create());
    const int first = console->cmdListenerAdd([](const std::string&) {});
    EXPECT_EQ(first, 63674);
    EXPECT_EQ(console->cmdListenerAdd([](const std::string&) {}), 63675);
    // Removing a listener does not free its id: the next one is 63676, not 63674 again. Removing
    // an unknown id changes nothing in the count.
    console->cmdListenerAddRemove(first);
    console->cmdListenerAddRemove(1);  // never handed out
    EXPECT_EQ(console->cmdListenerAdd([](const std::string&) {}), 63676);
}

}  // namespace
