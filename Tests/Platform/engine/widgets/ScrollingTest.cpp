/*
 * Moves scroll and table views by wheel, by finger and by code, and checks where their content
 * comes to rest. An offset is the position of the content's lower left corner in the view, so it
 * falls from 0 towards negative values as later content comes into sight. With the content of
 * addView it runs from 0 to 100 - 500 = -400. Beyond those ends a bouncing view can be stretched,
 * and it springs back while stage.run passes time. Rows serves the table tests as both data source
 * and delegate and counts what the table asks of it.
 */
#include "engine/core/EngineConfig.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputDispatcher.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/TableView.h"
#include "support/stage/Stage.h"

using namespace engine;
using support::looksLike;
using support::Stage;

namespace {

/// A view of 100 by 100 at the origin, onto 500 by 500 of red.
ScrollView* addView(Stage& stage, ScrollView::Direction direction) {
    ScrollView* view = stage.add(ScrollView::create({100, 100}, LayerColor::create(Color4B(Color3B::kRed), 500, 500)));
    view->setDirection(direction);
    return view;
}

/// A thousand cells of 50 by 50.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::ptrdiff_t count = 1000;
    int made = 0;
    int recycled = 0;
    // The index of the last cell tapped, or -1 before the first tap.
    std::ptrdiff_t touched = -1;

    Size cellSizeForTable(TableView*) override { return {50, 50}; }
    std::ptrdiff_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, std::ptrdiff_t) override {
        // A recycled cell is taken first, and a new one is made and counted only when there is
        // none. The table gives the cell its index, so nothing is set here.
        TableViewCell* cell = table->dequeueCell();
        made += !cell;
        return cell ? cell : TableViewCell::create();
    }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched = cell->getIdx(); }
};

/// Turns the mouse wheel with the pointer at a world point, as a finger dragged from there by `by` would be.
void turnWheel(Vec2 at, Vec2 by) {
    const Director& director = *Director::getInstance();
    const Vec2 from = director.convertToUI(at);
    // Both ends are converted and then subtracted, which cancels the origin of the UI coordinates;
    // converting the distance as if it were a point would leave that origin in it.
    InputDispatcher::getInstance()->wheelTurned(from, director.convertToUI(at + by) - from);
}

}  // namespace

TEST(ScrollView, TheWheelMovesItAsADragOfTheSameLengthWithoutAFling) {
    Stage stage;
    ScrollView* view = addView(stage, ScrollView::Direction::Vertical);
    const struct {
        Vec2 at, by;
        float start, reached;
    } cases[] = {
        {{50, 50}, {0, -30}, -200, -230},
        {{50, 50}, {40, 30}, -200, -170},    // Only the part along the view's direction counts.
        {{150, 50}, {0, -30}, -200, -200},   // Beside the view.
        {{50, 50}, {0, -30}, -390, -420},    // Onto the end...
        {{50, 50}, {0, -30}, -420, -430.5},  // ...and past it, at the share that a finger gets there.
    };
    // A step that starts within the range counts in full, even across the end: -390 - 30 = -420.
    // One that starts past the end counts at 0.35: -420 - 30 * 0.35 = -430.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        view->setContentOffset({0, c.start});
        turnWheel(c.at, c.by);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.reached);
        EXPECT_EQ(view->getContentOffset().x, 0);
        // Long enough for a fling to show or for the spring to finish.
        stage.run(1);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, std::max(c.reached, -400.0f)) << "it rests or springs back";
    }

    view->setTouchEnabled(false);
    turnWheel({50, 50}, {0, -30});
    EXPECT_EQ(view->getContentOffset().y, -400) << "a view that no finger moves";
}

TEST(ScrollView, TheWheelGoesToTheTopmostViewUnlessSomethingAboveWouldTakeAFinger) {
    Stage stage;
    ScrollView* below = addView(stage, ScrollView::Direction::Vertical);
    ControlButton* button = stage.add(ControlButton::create());
    button->setPreferredSize({20, 20});
    button->setPosition(80, 80);
    ScrollView* above = stage.add(ScrollView::create({40, 40}, LayerColor::create(Color4B(Color3B::kRed), 40, 400)));

    // Both views lie under this point, and the one added later is on top. The button covers 70 to
    // 90, beyond the small view, so the turns below concern only the large view and the button.
    turnWheel({20, 20}, {0, -30});
    EXPECT_EQ(above->getContentOffset().y, -30);
    EXPECT_EQ(below->getContentOffset().y, 0);
    turnWheel({80, 80}, {0, -30});
    EXPECT_EQ(below->getContentOffset().y, 0) << "over the button";
    turnWheel({60, 20}, {0, -30});
    EXPECT_EQ(below->getContentOffset().y, -30);

    button->setVisible(false);
    stage.run(1);
    turnWheel({80, 80}, {0, -30});
    EXPECT_EQ(below->getContentOffset().y, -60) << "a hidden button takes no finger";
}

TEST(ScrollView, CoastsAfterAFlingAndSpringsBackFromItsEnds) {
    Stage stage;
    ScrollView* view = addView(stage, ScrollView::Direction::Vertical);
    // The 30 to the side is dropped, since the view is vertical; the 60 downwards is followed
    // exactly, and the fling then has to carry the content at least 90 further.
    stage.drag({50, 90}, {80, 30}, 4);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -60));
    stage.run(3);
    EXPECT_LT(view->getContentOffset().y, -150);

    view->setContentOffset({0, 0});
    // The content is already at its end, so the drag only stretches it.
    stage.drag({50, 10}, {50, 90});
    EXPECT_GT(view->getContentOffset().y, 10);
    stage.run(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setContentOffsetInDuration({0, -300}, 0.3f);
    stage.run(0.1);
    EXPECT_GT(view->getContentOffset().y, -300);
    stage.run(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

TEST(ScrollView, KeepsToItsMapLimitsOnlyWhileBouncing) {
    Stage stage;
    ScrollView* view = addView(stage, ScrollView::Direction::Horizontal);
    view->setMapMinOffset(0);
    view->setMapMaxOffset(20);
    const struct {
        bool bounces;
        float asked, reached;
    } cases[] = {{true, 10, -5}, {true, -420, -420}, {true, -421, -5}, {false, 10, 0}, {false, -420, -400}};
    // The minimum of 0 bounds the offset above, and the maximum of 20 is how far it may pass -400,
    // so -420 is taken and -421 is not. While bouncing, a request beyond a limit is refused and
    // the offset stays at -5; without bouncing, it is moved to the nearest end, 0 or -400.
    for (const auto& c : cases) {
        view->setBounceable(c.bounces);
        view->setContentOffset({-5, 0});
        view->setContentOffset({c.asked, 0});
        EXPECT_EQ(view->getContentOffset().x, c.reached) << c.asked;
    }

    view->setBounceable(true);
    // With -1 the limit no longer refuses the 10, which would have left the offset at -400 from
    // the last case. The global setting then holds it to 0.
    view->setMapMinOffset(-1);
    EngineConfig::setScrollViewContentOffsetForceLessThanZero(true);
    view->setContentOffset({10, 0});
    EXPECT_EQ(view->getContentOffset().x, 0);
}

TEST(ScrollView, HidesWhatIsOutOfViewFromEyeAndFinger) {
    Stage stage(Stage::kOffscreenGL, {200, 200});
    ScrollView* view = addView(stage, ScrollView::Direction::Both);
    ControlButton* button = ControlButton::create();
    // Larger than the view, so the button also lies under the touch at 150, which the view must
    // keep from it.
    button->setPreferredSize({400, 400});
    view->addChild(button);
    EXPECT_TRUE(looksLike(stage.pixel(98, 98), Color3B::kRed));
    EXPECT_TRUE(looksLike(stage.pixel(102, 98), Color3B::kBlack));
    stage.touchDown({150, 50}, 0);
    EXPECT_FALSE(button->isPushed());
    stage.touchDown({50, 50}, 1);
    EXPECT_TRUE(button->isPushed());
}

TEST(TableView, KeepsOnlyTheCellsInSightAndReusesThem) {
    // Declared before the stage, so that it outlives the table that points to it.
    Rows rows;
    Stage stage;
    TableView* table = stage.add(TableView::create(&rows, {50, 100}));
    table->setDelegate(&rows);
    // At the last offset the view shows 1025 to 1125, which is cells 20, 21 and 22. Cells 0 to 19
    // have each been recycled once, and three cells were enough all the way.
    for (float y = 0; y >= -1025; y -= 25) table->setContentOffset({0, y});
    EXPECT_EQ(rows.made, 3);
    EXPECT_EQ(rows.recycled, 20);
    EXPECT_FALSE(table->cellAtIndex(19));
    EXPECT_EQ(table->cellAtIndex(22)->getPosition(), Vec2(0, 1100));

    // 50 + 1025 = 1075 lies in cell 21. The drag after it stays on cell 22 from start to end, so a
    // drag taken for a tap would show as 22.
    stage.tap({25, 50});
    EXPECT_EQ(rows.touched, 21);
    stage.drag({25, 90}, {25, 10});
    EXPECT_EQ(rows.touched, 21);

    rows.count = 4;
    table->reloadData();
    // Four cells are 200 high, so the far offset is brought back to 100 - 200 = -100, where the
    // last cell is in sight.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -100));
    EXPECT_TRUE(table->cellAtIndex(3));
}

TEST(TableView, StartsAtTheTopOrTheLeft) {
    Rows rows;
    Stage stage;
    TableView* table = stage.add(TableView::create(&rows, {200, 200}));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    table->setViewSize({100, 120});
    // The first cell hangs from the new top: 120 - 50 = 70. The fourth would reach only up to -30,
    // so it must be gone, though the taller view had room for it.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({}), Vec2(0, 70));
    EXPECT_FALSE(table->cellAtIndex(3));
    table->setDirection(ScrollView::Direction::Horizontal);
    EXPECT_EQ(table->cellAtIndex(1)->convertToWorldSpace({}), Vec2(50, 0));
}
