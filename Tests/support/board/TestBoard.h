#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"
#include "support/board/FakeGame.h"

class BsElementRoundUnit;

namespace support {

/// A place in a test's picture: the column from the left and the row from the top, both from 0.
struct Cell {
    int column = 0;
    int row = 0;

    auto operator<=>(const Cell&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cell& cell);

/// One element: a tile of Content/elements by name, or a bare kind, with anything that the test lays over it.
struct Piece {
    Piece(const char* tile, BsValueMap attributes = {}, BsValueMap params = {});
    Piece(int tid, BsValueMap attributes = {}, BsValueMap params = {});

    int tid = 0;
    BsElementInitParams params;
};
/// A bubble's elements, lowest first.
using Stack = std::vector<Piece>;
using Legend = std::map<char, Stack>;

struct TestBoardOptions {
    int staggerIndex = 1;  ///< 1: the top row has 11 cells, and odd rows have 10 and are indented
    int maxVisibleRow = 40;
    bool topRowAnchors = true;
    bool trace = true;  ///< keep what `answers` gives
};

/// A real board with the real kinds, a fake game and no views, filled from a picture:
///
///     TestBoard board("rrS/g", {{'S', {"stone"}}});
///     board.shoot({1, 1}, 'r');
///     board.runUntilIdle();
///     EXPECT_EQ(board.picture(), "..S");
///
/// Rows end at "/" or a line break, blanks are ignored and "." is an empty cell. Without a legend entry, b, r, y, g,
/// p, v, o and c are the blue, red, yellow, green, pink, purple, orange and light blue bubbles.
class TestBoard : public BsBoardInterface, private BsElementAnimationInterface {
public:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr float kRadius = 30;

    /// One event as one element answered it.
    struct Answer {
        int tid;
        Cell cell;
        BsEventType type;
        float time;
        BsValue data;
        BsEventReturn answer;
    };
    /// Main elements lost during one run.
    struct Outcome {
        int dropped = 0;
        int burst = 0;  ///< in any other way
    };

    explicit TestBoard(const std::string& picture = "", const Legend& legend = {},
                       const TestBoardOptions& options = {});
    ~TestBoard() override;

    FakeGame game;
    int queueClearedCount = 0;

    BsBoard* get() { return &_board; }
    BsBoard* operator->() { return &_board; }

    int index(Cell cell) const;
    engine::Vec2 grid(Cell cell) const;
    Cell cell(int index) const;
    /// The cell's most recent occupant, or null.
    BsBubbleObj* at(Cell cell) const { return _board.findBubble(index(cell)); }
    /// 0 for an empty cell.
    int colorAt(Cell cell) const;
    /// The board in the notation of the constructor, without trailing dots and empty rows. A bubble shows as the
    /// letter that stands for its kinds and, where that is ambiguous, its colour; as "?" when there is none.
    std::string picture() const;

    void fill(const std::string& picture);
    BsBubbleObj* add(Cell cell, const Stack& stack);
    BsBubbleObj* add(Cell cell, char letter) { return add(cell, _legend.at(letter)); }

    // These only queue their events; a run delivers them.

    /// Lands a shot: a collision for each neighbour, then the landing for the new bubble, whose id it returns.
    int shoot(Cell cell, char letter);
    void send(Cell cell, BsEventType type, const BsValue& data = {});
    template <class Payload>
    void send(Cell cell, const Payload& payload) {
        send(cell, Payload::kEvent, payload.serialize());
    }
    void explode(Cell cell) { send(cell, BSE_Explode_Data{}); }
    /// A round step, by kind or by name; returns how many elements it set in motion.
    int round(int tid, float duration = 0);
    int round(const std::string& step, float duration = 0);

    /// Runs frames until the queue stays empty. Throws when it never does.
    Outcome runUntilIdle();
    void runFor(float seconds);

    /// The answers to events of a type so far, in order; by elements of one kind when `tid` is given.
    std::vector<Answer> answers(BsEventType type, int tid = 0) const;

protected:
    void onElementObjCreated(BsElementObj* element) override;
    /// The logic of the element factory. The constructor's picture is filled with it whatever a subclass gives.
    std::unique_ptr<BsElementInterface> createElementDelegate(int tid) override;

private:
    void onBoardEventQueueCleared() override;
    void onElementObjDestroyed(BsElementObj* element, BsEventType type, float, const BsValue&,
                               const BsEventReturn&) override;
    void onGridOccChaned(const std::set<int>&) override {}
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

    char _letterOf(const BsBubbleObj* bubble) const;
    BsElementRoundUnit& _roundUnit();

    Legend _legend;
    bool _trace;
    BsBoardLayout _layout;
    BsBoard _board;
    std::unique_ptr<BsElementRoundUnit> _rounds;
    std::vector<Answer> _answers;
    Outcome _outcome;
};

}  // namespace support
