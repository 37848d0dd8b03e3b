/*
 * Plays small boards, drawn as text with rows split by '/', and checks what is left after their
 * events have run. Most tests install a scripted element kind whose answers start skills, timers,
 * bookings or new elements, then send events and let the board's time run. Sending only queues an
 * event; an update delivers those that are due, and answers may queue more. The script has to be
 * installed before the board that uses it is built.
 */
#include <gmock/gmock.h>

#include "ScriptedKind.h"

using namespace support;
using enum BsEventType;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr int kScripted = ScriptedKind::kTid;

/// Makes the scripted kind run `script` on custom events.
void onCustom(std::function<void(BsElementObj&, float, BsEventReturn&)> script) {
    // The script is copied into the handler, but what it captured by reference is not, so those
    // locals must outlive the board's run. Events other than Custom get an empty answer.
    ScriptedKind::install(kScripted, [script](BsElementObj& self, BsEventType type, float time, BsEventReturn& answer) {
        if (type == Custom) script(self, time, answer);
    });
}

// X is a scripted element alone; C is a red body with a scripted one over it, marked as a cover.
const Legend& legend() {
    static const Legend entries{{'X', {kScripted}}, {'C', {"red", {kScripted, {{"cover", 1}}}}}};
    return entries;
}

}  // namespace

TEST(BsBoard, DeliversByTimeThenInOrderOfArrival) {
    TestBoard board("rgby");
    for (const auto& [column, time] : {std::pair{0, 0.5f}, {1, 0.2f}, {2, 0.2f}, {3, 0.1f}}) {
        board->pushEvent({board.at({column, 0})->getID(), Custom, time});
    }
    const int last = board.at({0, 0})->getID();
    // Up to 0.3 the events at 0.1 and 0.2 are due. Columns 1 and 2 share a time and keep the order
    // in which they were pushed; column 0 waits for 0.5.
    board->update(0.3f);
    EXPECT_THAT(cellsOf(board.answers(Custom)), ElementsAre(Cell{3, 0}, Cell{1, 0}, Cell{2, 0}));
    EXPECT_TRUE(board->isExistsEventForBubble(last, {Explode, Custom}));
    EXPECT_FALSE(board->isExistsEventForBubble(last, {Explode}));
    // Delivered while others still wait.
    EXPECT_FALSE(board->isExistsEventForBubble(board.at({3, 0})->getID(), {Custom}));
    // The queue counts as cleared only when the last waiting event is gone, and then once.
    EXPECT_EQ(board.queueClearedCount, 0);

    board.runFor(1);
    EXPECT_FALSE(board->isExistsEventForBubble(last, {Custom}));
    EXPECT_EQ(board.queueClearedCount, 1);
}

TEST(BsBoard, ASkillHoldsItsBubblesUntilItEndsOrIsCancelled) {
    enum class End { Completes, CancelledFromOutside, CancelledByItsOwnEvent };
    for (End end : {End::Completes, End::CancelledFromOutside, End::CancelledByItsOwnEvent}) {
        SCOPED_TRACE(static_cast<int>(end));
        // Captured by reference because the id exists only after the board is built. It has to be
        // set before the event that makes the script read it.
        int held = 0;
        onCustom([&](BsElementObj& self, float time, BsEventReturn& answer) {
            std::vector<int> skills;
            self.getSkillsArray(skills);
            // The same script starts and cancels: a Custom event that finds a skill running ends
            // it. So a second Custom, sent by the test or by the skill itself at time + 1, is the
            // cancellation.
            if (!skills.empty()) return answer.add(BsResponseType::CancelSkill, skills[0]);
            const BsEventType second = end == End::CancelledByItsOwnEvent ? Custom : Turn;
            answer.add(
                BSR_NewSkills_Data{self.getBoard()->createInstanceId(),
                                   {{-1, Turn, time}, {self.getBubble(), second, time + 1}, {-1, Turn, time + 3}},
                                   {held}});
        });
        TestBoard board("X.r/..g/..b", legend());
        held = board.at({2, 1})->getID();
        board.send({0, 0}, Custom);
        // Takes away what the lower two hang from. The skill holds the green one, and the blue one
        // stays because it hangs from green. Once the skill ends at 3 seconds, or is cancelled,
        // both go.
        board.explode({2, 0});
        board.runFor(0.5f);
        EXPECT_EQ(board.picture(), "X/..g/..b");

        if (end == End::CancelledFromOutside) board.send({0, 0}, Custom);
        board.runFor(1);
        EXPECT_EQ(board.picture(), end == End::Completes ? "X/..g/..b" : "X");
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), "X");

        std::string delivered;
        for (const auto& report : board.answers(AfterSkillsEventApply)) {
            delivered += report.data.as<BSE_AfterSkillsEventApply_Data>().delivered ? 'y' : 'n';
        }
        // The events to -1 reach no bubble and give 'n'; the one to the skill's own bubble gives
        // 'y'. A cancelled skill reports just its first event, even when its second is the one
        // that cancels it.
        EXPECT_EQ(delivered, end == End::Completes ? "nyn" : "n");
    }
}

TEST(BsElementObj, ASkillThatEndsLeavesItsListOnceAndTheRestKeepTheirOrder) {
    ScriptedKind::install(kScripted);
    TestBoard board("X", legend());
    BsElementObj& element = *board.at({0, 0})->getElements().front();
    for (int id : {5, 7, 5}) element._skillsAdd(id);
    // From 5, 7, 5 only the first 5 goes, which leaves 7, 5. An id that is not in the list changes
    // nothing.
    element._skillsRemove(5);
    std::vector<int> skills;
    element.getSkillsArray(skills);
    EXPECT_THAT(skills, ElementsAre(7, 5));
    element._skillsRemove(9);
    element.getSkillsArray(skills);
    EXPECT_THAT(skills, ElementsAre(7, 5));
}

TEST(BsBoard, PriorityDecidesWhoAnswersFirstAndStopShieldsTheRestExceptFromAMove) {
    ScriptedKind::install(kScripted, [](auto&, auto, auto, BsEventReturn& answer) { answer.stop = true; });
    Piece low(kScripted);
    // Ranks L's scripted element behind its red body for explosions, so the body answers before
    // the stop can shield it. In C the scripted element answers first and the body survives.
    low.params.eventPriorities[Explode] = -1;
    TestBoard board("CL", {{'C', legend().at('C')}, {'L', {"red", low}}});
    board.explode({0, 0});
    board.explode({1, 0});
    board.send({0, 0}, BSE_SetGrid_Data{board.index({5, 0})});
    board.runUntilIdle();
    // C has moved to column 5 although its scripted element stops every event. L still stands in
    // column 1 but, without its body, no longer looks like L.
    EXPECT_EQ(board.picture(), ".?...C");
}

TEST(BsBoard, ABubbleLearnsThatItsAttributesChangedAndACoverGoesWithItsBody) {
    ScriptedKind::install(kScripted);
    TestBoard board("C", legend());
    // Red is 2 already and the other attribute is not enabled, so nothing changes and no one is
    // told.
    board.send({0, 0}, BSE_ModifyAttribs_Data{{}, {{BsAttr::kColor, 2}, {"not enabled", 1}}});
    board.runUntilIdle();
    EXPECT_TRUE(board.answers(AttribsChanged).empty());

    board.send({0, 0}, BSE_ModifyAttribs_Data{{}, {{BsAttr::kColor, 8}}});
    board.runUntilIdle();
    EXPECT_EQ(board.answers(AttribsChanged, kScripted).size(), 1u);
    EXPECT_EQ(board.colorAt({0, 0}), BsBubColor_Green);

    const int id = board.at({0, 0})->getID();
    board.explode({0, 0});
    board.runUntilIdle();
    EXPECT_EQ(board->getBubble(id), nullptr);
}

TEST(BsBoard, MergesAttributesByPriorityThenAge) {
    ScriptedKind::install(kScripted);
    const struct {
        int priority;
        bool enabled;
        int expected;
    } cases[] = {{0, true, 8}, {5, true, 8}, {-1, true, 2}, {5, false, 2}};
    for (const auto& c : cases) {
        Piece cover(kScripted);
        cover.params.defaultAttributePriority = c.priority;
        cover.params.attributes[BsAttr::kColor] = {c.enabled, 8};
        TestBoard board("C", {{'C', {"red", cover}}});
        EXPECT_EQ(board.colorAt({0, 0}), c.expected) << c.priority;
        BsValueMap all;
        board.at({0, 0})->getAttributeAll(all);
        // The full listing follows neither priority nor the enabled flag here: it gives the
        // cover's 8 in all four cases.
        EXPECT_EQ(all.at(BsAttr::kColor), 8);
    }
}

TEST(BsBoard, TimersAndBookingsRunOut) {
    onCustom([](BsElementObj& self, float time, BsEventReturn& answer) {
        answer.add(BSR_Timer_Data{"ring", time + 1, {{"n", 3}}});
        answer.add(BSR_GridTag_Data{self.getInstanceID(), time + 2, {self.getGridIndex(), 77}});
        // The element in cell 0 keeps its timer and booking. The other takes its booking back and
        // destroys itself, so its timer never rings and only one Timer event arrives.
        if (self.getGridIndex() == 0) return;
        answer.add(BsResponseType::GridTagRemove, self.getInstanceID());
        answer.destroy = true;
    });
    TestBoard board("XX", legend());
    board.send({0, 0}, Custom);
    board.send({1, 0}, Custom);
    board->update(0);
    board->update(1.5f);
    ASSERT_EQ(board.answers(Timer).size(), 1u);
    EXPECT_EQ(board.answers(Timer)[0].time, board->getTime());
    // A record's map equals any larger one, so it is compared both ways.
    const BsValue ring = BSE_Timer_Data{"ring", {{"n", 3}}}.serialize();
    EXPECT_EQ(board.answers(Timer)[0].data, ring);
    EXPECT_EQ(ring, board.answers(Timer)[0].data);
    EXPECT_FALSE(board->isAnyTagInGrid(board.index({1, 0})));
    // Both elements booked 77, and the removal took only the remover's claim. The claim left runs
    // to time 2, so it still holds at 1.5 and is gone at 2.1.
    EXPECT_TRUE(board->isAnyTagInGrid(77));
    board->update(0.6f);
    EXPECT_FALSE(board->isAnyTagInGrid(77));
}

TEST(BsBoard, AnswersAddElementsAndBubblesAndLiftThemOffTheGrid) {
    onCustom([](BsElementObj& self, float, BsEventReturn& answer) {
        BsBoard& board = *self.getBoard();
        const auto green = [&](int grid) {
            return BsElementCreateParams{1, board.createInstanceId(), grid, Piece("green").params};
        };
        // The first event finds the bubble on the grid, lifts it off and puts a green bubble in
        // its cell. The second puts it back and adds a green element to it. A lifted bubble must
        // therefore still be found by its id.
        const bool attached = board.getBubble(self.getBubble())->isBubbleInGrid();
        answer.add(BSR_BubbleAndGrid_Data{attached});
        if (attached) return answer.add(BSR_NewBubble_Data{board.createInstanceId(), {green(self.getGridIndex())}});
        answer.add(BSR_NewElement_Data{self.getBubble(), green(self.getGridIndex())});
        answer.add(BSR_NewElement_Data{-1, green(0)});
    });
    TestBoard board("X", legend());
    const int id = board.at({0, 0})->getID();
    board.send({0, 0}, Custom);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "g");
    EXPECT_EQ(board->findBubblesCount(0), 1);

    // Addressed by id, since the cell now belongs to the green bubble.
    board->pushEvent({id, Custom, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.at({0, 0})->getID(), id);
    EXPECT_EQ(board.at({0, 0})->getElementsValidCount(), 2);
    // The returned bubble shares the cell with the green one. The element addressed to bubble -1
    // shows up in neither count.
    EXPECT_EQ(board->findBubblesCount(0), 2);
    EXPECT_EQ(board.answers(GridOccChanged, 1).size(), 2u);
}

TEST(BsBoard, RefusesUnknownKindsAndBubbles) {
    TestBoard board;
    EXPECT_EQ(board->createInstanceId(), 9527);
    EXPECT_EQ(board.add({0, 0}, Stack{2}), nullptr);
    EXPECT_EQ(board->addNewElementToBubble(41, {1, 42, 0}), nullptr);
    EXPECT_THAT(board.game.logs, ElementsAre(HasSubstr("kind 2"), HasSubstr("bubble 41")));
    EXPECT_TRUE(board->getBubbles().empty());
    EXPECT_EQ(board->getElement(42), nullptr);
}

TEST(BsBoard, AMalformedEventThrowsOnceAndDoesNotBlockTheQueue) {
    TestBoard board("rg");
    board.send({0, 0}, Dead);
    board.explode({1, 0});
    // The Dead event carries no data, so reading its record throws. It has left the queue by then,
    // and the next run gets on with the explosion.
    EXPECT_THROW(board->update(0), std::out_of_range);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "r");
}

TEST(BsBoard, TracksTheLowestRowAndPicksByAscendingId) {
    TestBoard board("", {}, {.maxVisibleRow = 2});
    EXPECT_EQ(board->getLeftBottomGrid(), engine::Vec2(0, 0));
    board.fill("r/g/r");
    EXPECT_EQ(board->getLeftBottomGrid(), engine::Vec2(0, -2));
    EXPECT_TRUE(board->isWithinMaxVisibleRow(board.grid({0, 1})));
    // The lowest row is 2 and two rows are visible, counted from the bottom: rows 2 and 1, but not
    // 0.
    EXPECT_FALSE(board->isWithinMaxVisibleRow(board.grid({0, 0})));

    board.game.randoms = {3};
    EXPECT_EQ(board->randomBubble([](BsBubbleObj*) { return false; }), 0);
    // Two reds match, in rows 0 and 2, and the drawn 3 picks the second. With no match the answer
    // was 0.
    EXPECT_EQ(board->randomBubble([](BsBubbleObj* b) { return b->getColor() == 2; }), board.at({0, 2})->getID());

    board.explode({0, 1});
    board.runUntilIdle();
    // The red in row 0 is still there: the value is the index of the lowest row in use, not a
    // number of rows.
    EXPECT_EQ(board->getRowCount(), 0);
}
