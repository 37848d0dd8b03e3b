/*
 * Opens the bubble book in a launched game and checks its list, its scrolling and the
 * demonstration that a row starts. A test that needs known rows replaces the table first, then
 * launches at a level, then opens the book; the rows are then read from the scroll view by layer
 * name and height. Some clicks are real touches at a world position, others call the handler
 * directly to get past a hidden or disabled button.
 */
#include "HomeFixture.h"
#include "bubble/HomeUI/book/BubbleBookUI.h"
#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/widgets/Control.h"

namespace {

using namespace support;

struct Book : HomeFixture {
    /// Call it before `launch`.
    static void useTable(const std::string& rows =
                             "4,bubble_red.png,908301,908321,book_demo_1,5\n"
                             "7,stone_block.png,908302,908322,,6\n"
                             "9,ring_bomb.png,908303,908323,book_demo_3,7\n") {
        // The header names each column with its type and is written even when `rows` is empty, so
        // an empty table still has its columns. In the default rows the second has no video, and
        // the unlock levels are 5, 6 and 7.
        support::writeAsset(BubbleBookUI::kTable,
                            "id-int32,icon-string,title-int32,desc-int32,video-string,unlock_level-int32\n" + rows);
        // Read now, before the launch puts the pack in front of it.
        BsConfigCache::getInstance()->getConfig(BubbleBookUI::kTable);
    }
    BubbleBookUI* open() {
        auto* book = BubbleBookUI::create();
        Game::scene().addUI2PromptLayer(book);
        game->wait(0.5);
        return book;
    }
    /// The rows in the order of the list, from the top.
    static std::vector<QCoreLayer*> rows(BubbleBookUI* book) {
        std::vector<QCoreLayer*> found;
        for (QCoreLayer* row : findAll<QCoreLayer>(book->getScrollView())) {
            // The search also returns layers that are not rows, so the layer name picks out the
            // rows of the list.
            if (row->getLayerName() == "关卡外_图鉴界面_列表栏") found.push_back(row);
        }
        // Y grows upwards, so sorting by descending Y puts the top row first.
        std::ranges::sort(found, std::greater{}, [](QCoreLayer* row) { return row->getPositionY(); });
        return found;
    }
    static engine::Control* button(QCoreLayer* row) { return row->getOutletByName<engine::Control>("btn"); }
};

TEST_F(Book, RowsLockAboveTheReachedLevelAndOnlyDemosHaveAButton) {
    useTable();
    launch(5);  // level number 6 is reached
    BubbleBookUI* book = open();
    const std::vector<QCoreLayer*> list = rows(book);
    // Stops the test here if a row is missing, because the checks below index the list directly.
    ASSERT_EQ(list.size(), 3u);
    const struct {
        int tag;
        // With level 6 reached, unlock levels 5 and 6 are open and 7 is locked. The two flags are
        // independent: the last row is locked and still shows its button.
        bool locked, demo;
    } expected[] = {{4, false, true}, {7, false, false}, {9, true, true}};
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->findOutlet("lbl_unlock")->isVisible(), expected[i].locked);
        EXPECT_EQ(list[i]->findOutlet("desc")->isVisible(), !expected[i].locked);
        EXPECT_EQ(button(list[i])->isVisible(), expected[i].demo);
        // The button carries the row's id from the table as its tag, not its place in the list.
        EXPECT_EQ(button(list[i])->getTag(), expected[i].tag);
        EXPECT_EQ(list[i]->getOutletByName<engine::Label>("title")->getString(),
                  GetText::shared()->getStrByID(908301 + static_cast<int>(i)));
    }
    EXPECT_EQ(list[2]->getOutletByName<engine::Label>("lbl_unlock")->getString(), GetText::shared()->getStrByID(259));
    EXPECT_EQ(book->getSceneLayer()->getOutletByName<engine::Label>("lbl_book")->getString(),
              GetText::shared()->getStrByID(258));

    // The list is three rows high and opens at its first.
    engine::ScrollView* scroll = book->getScrollView();
    EXPECT_EQ(scroll->getContentSize().height, 3 * BubbleBookUI::kRowSize.height);
    // The offset is that of the content's lower edge, so the top row is in view when the offset
    // equals the view height less the content height.
    EXPECT_EQ(scroll->getContentOffset().y, scroll->getViewSize().height - 3 * BubbleBookUI::kRowSize.height);
}

TEST_F(Book, ATapOpensTheDemoButADragDoesNot) {
    useTable();
    // Every row is still locked at this level, so the test also shows that a demonstration can be
    // watched before its bubble is unlocked.
    launch(1);
    BubbleBookUI* book = open();
    engine::Control* first = button(rows(book)[0]);
    const engine::Vec2 at = CoreFunc::getWorldPosition(first);
    // The touch starts on the button and moves 120 up in two steps. It must count as a scroll,
    // even though it began where a tap would open the demonstration.
    game->touchDown(at);
    game->touchMove(at + engine::Vec2(0, 60));
    game->touchMove(at + engine::Vec2(0, 120));
    game->touchUp(at + engine::Vec2(0, 120));
    game->wait(0.5);
    EXPECT_TRUE(book->hasMoved());
    EXPECT_FALSE(find<BubbleGamePlay>());

    // The drag may have moved the list, so it goes back to its top before the button's position is
    // worked out again for the tap.
    book->getScrollView()->setContentOffset({0, book->getScrollView()->minContainerOffset().y});
    game->wait(0.5);
    game->tap(CoreFunc::getWorldPosition(first));
    game->wait(0.5);
    ASSERT_TRUE(find<BubbleGamePlay>());
    EXPECT_EQ(find<BubbleGamePlay>()->getSceneLayer()->getLayerName(), "book_demo_1");
    EXPECT_EQ(textOf("desc"), GetText::shared()->getStrByID(908321));
    // A row without a demonstration has no entry, whatever presses its hidden button.
    book->onItemClick(button(rows(book)[1]), {});
    // The one found is the demonstration opened by the tap above, which is still on screen.
    EXPECT_EQ(findAll<BubbleGamePlay>().size(), 1u);
}

TEST_F(Book, CloseAndOkActOnce) {
    launch(1);
    BubbleBookUI* book = open();
    int ends = 0;
    auto* demo = BubbleGamePlay::create();
    Game::scene().addUI2PromptLayer(demo);
    demo->play("book_demo_3", "text", [&] { ++ends; });
    auto* ok = demo->getSceneLayer()->getOutletByName<engine::Control>("btn_ok");
    demo->onBtnClick(ok, {});
    // Calls the handler again before the popup has had time to leave, as a quick second press
    // would; the callback must still run once.
    demo->onBtnClick(ok, {});
    game->wait(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(find<BubbleGamePlay>());

    auto* close = book->getSceneLayer()->getOutletByName<engine::Control>("btn");
    book->onCloseClick(close, {});
    EXPECT_FALSE(close->isEnabled());
    // The direct call gets past the disabled button, so the handler itself has to cope with a
    // second click.
    book->onCloseClick(close, {});
    game->wait(1);
    EXPECT_FALSE(find<BubbleBookUI>());
}

TEST_F(Book, AnEmptyTableGivesAnEmptyList) {
    useTable("");
    launch(1);
    BubbleBookUI* book = open();
    EXPECT_TRUE(rows(book).empty());
    EXPECT_EQ(book->getScrollView()->getContentSize().height, 0);
}

}  // namespace
