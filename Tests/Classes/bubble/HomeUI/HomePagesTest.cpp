/*
 * Tests the home screen's row of pages on a bare stage, without the game: how drags turn them,
 * which touches reach a page, how a page is sized and how a turn ends. Positions are fractions of
 * the whole row, so page 3 of 5 rests at 0.6.
 */
#include <gtest/gtest.h>

#include "bubble/HomeUI/home/HomePageItemUI.h"
#include "bubble/HomeUI/home/HomePages.h"
#include "support/stage/Stage.h"

namespace {

using engine::Vec2;

/// Notes what a page sees of a touch.
struct Page : HomePageItemUI {
    void onBeforeSwitchToThisPage() override { ++switches; }
    // Claims the touch, since a listener that declines it gets no moves.
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void onTouchMoved(engine::Touch* touch, engine::Event*) override { finger = touch->getLocation(); }

    int switches = 0;
    Vec2 finger{0};
};

struct HomePagesTest : testing::Test {
    HomePagesTest() {
        pages->setContentSize({640, 1136});
        page->setTouchEnabled(true);
        pages->add2page(2, page, true);
    }

    // Members are built in this order: `pages` needs the stage, and the constructor's body needs
    // all three.
    support::Stage stage;
    HomePages* pages = stage.add(HomePages::create(5, 100, 292));
    Page* page = engine::create<Page>();
};

TEST_F(HomePagesTest, DragsSnapAndFlicksTurn) {
    // Speed or distance turns a page: 200 points in 20 frames do, in 30 they do not, yet a slow
    // 330, over half the width of 640, does. The first and last pages stay put.
    const struct {
        int from;
        Vec2 travel;
        int frames;
        int to;
    } cases[] = {
        {2, {-40, 0}, 5, 2},   {2, {-200, 0}, 20, 3}, {2, {-200, 0}, 30, 2}, {2, {200, 0}, 10, 1},
        {2, {-330, 0}, 90, 3}, {4, {-200, 0}, 10, 4}, {0, {200, 0}, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        pages->turn2page(c.from, true);
        stage.step();
        stage.drag({400, 500}, Vec2(400, 500) + c.travel, c.frames);
        stage.run(1.5);
        EXPECT_EQ(pages->getTargetPageIndex(), c.to);
        EXPECT_NEAR(pages->getNormalPosX(), c.to / 5.0, 0.001);
    }
}

TEST_F(HomePagesTest, PagesSeeOnlyVerticalDrags) {
    pages->turn2page(HomePageType::Home, true);
    EXPECT_EQ(page->switches, 1);
    // The page is laid out 930 high and shrunk into the 744 available: 744 / 930 = 0.8.
    EXPECT_FLOAT_EQ(page->getScale(), 0.8f);
    stage.step();
    stage.drag({400, 500}, {360, 500});
    // The page never sees the finger leave its starting point, as the sideways drag goes to the
    // row.
    EXPECT_EQ(page->finger, Vec2(400, 500));
    stage.run(1);
    stage.drag({400, 500}, {300, 900});
    EXPECT_EQ(page->finger, Vec2(300, 900));
    EXPECT_EQ(pages->getTargetPageIndex(), 2);
}

TEST_F(HomePagesTest, AShortPageIsLaidOutAtTheFitSizeAndAnEmptiedPageStays) {
    // 1136 less both margins leaves 744, shorter than 930 for 640.
    EXPECT_EQ(pages->getPageSizeForFit(2), engine::Size(640, 930));
    pages->setContentSize({640, 1400});
    EXPECT_EQ(pages->getPageSizeForFit(2), engine::Size(640, 1008));
    EXPECT_EQ(pages->getPageSize(2), engine::Size(640, 1008));

    // Keeps the page alive after its removal, so that its parent can still be asked for.
    const engine::RefPtr<Page> kept(page);
    engine::Node* holder = page->getParent();
    pages->removePage(2);
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_NE(holder->getParent(), nullptr);
}

TEST_F(HomePagesTest, ALongFrameDoesNotOvershoot) {
    pages->turn2page(3, false);
    // One frame of half a second must land exactly on page 3. Valid indexes are 0 to 4, so 5
    // throws.
    pages->update(0.5f);
    EXPECT_FLOAT_EQ(pages->getNormalPosX(), 0.6f);
    EXPECT_THROW(pages->turn2page(5, true), std::out_of_range);
}

}  // namespace
