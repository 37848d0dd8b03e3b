#include <gmock/gmock.h>

#include <random>

#include "bubble/board/BsKind.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "support/board/TestBoard.h"

using namespace support;

namespace {

constexpr int kBoards = 2000;
constexpr int kShards = 20;
constexpr int kShots = 30;
constexpr int kColumns = 11;
constexpr std::string_view kColorLetters = "brygpvoc";
/// The round step of every level, in its order; the last two go by name.
constexpr int kRoundKinds[] = {34, 35, 53, 55, 57, 58, 59, 60, 64, 10019, 10024, 10033, 10034, 10036, 20002, 20003};

/// Every tile of the content but the plain bubbles, which the boards get anyway.
const std::vector<std::string>& specialTiles() {
    static const std::vector<std::string> tiles = [] {
        TestBoard load;  // finds the tables
        const ConfigData table("rt_tiled_to_element_osmian.csv");
        std::vector<int> ids;
        table.getAllIds(ids);
        std::vector<std::string> names;
        for (int id : ids) {
            const int kind = table.getInt(id, "elm_tid");
            if (kind != BsKind::kNormal) names.push_back(table.getStr(id, "name"));
        }
        return names;
    }();
    return tiles;
}

/// The cells that a piece may come to cover: its area, and all its neighbours if its area is chosen at run time.
std::vector<engine::Vec2> reach(const Piece& piece) {
    std::vector<engine::Vec2> cells = piece.params.occupiedGrid;
    if (piece.params.initialParams.contains("区域")) {
        for (const engine::Vec2& step : {Grid_Right, Grid_RightBottom, Grid_LeftBottom, Grid_Left, Grid_LeftTop,
                                         Grid_RightTop, engine::Vec2{0, 0}})
            cells.push_back(step);
    }
    return cells;
}

class RandomPlay {
public:
    explicit RandomPlay(unsigned seed)
        : _random(seed), _board("", {}, {.trace = std::getenv("BUBBLE_TRACE") != nullptr}) {
        _board.game.generator.seed(seed);
    }

    void fillRows(int rows) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const Cell cell{column, row};
                if (!_layout().isGridValid(_board.grid(cell)) || _board.at(cell)) continue;
                if (_chance(0.6)) {
                    _board.add(cell, _colorLetter());
                    continue;
                }
                const Piece piece(_pick(specialTiles()).c_str());
                if (piece.params.attributes.contains(BsAttr::kMain)) {
                    if (_fits(cell, piece)) _board.add(cell, {piece});
                } else {
                    _board.add(cell, {Piece(BsKind::kNormal, {{BsAttr::kColor, _colorBit()}}), piece});
                }
            }
        }
    }

    /// Lands a shot of a random colour in a random free cell beside the bubbles, then runs the round step.
    void shootOnce() {
        std::vector<Cell> free;
        for (int row = 0; row <= _board->getRowCount() + 1; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const Cell cell{column, row};
                if (!_layout().isGridValid(_board.grid(cell)) || _board->findBubblesCount(_board.index(cell)) > 0)
                    continue;
                if (row == 0 || !BsGrid::getAroundBubblesSpecific(_board.get(), _board.grid(cell), 1).empty())
                    free.push_back(cell);
            }
        }
        if (free.empty()) return;
        _board.shoot(_pick(free), _colorLetter());
        _board.runUntilIdle();
        _checkCells();
        // As the level's round pass does: each step that moved anything waits until the board is still.
        for (int kind : kRoundKinds) _settle(_board.round(kind));
        for (const char* step : {"@turn_dir", "@turn_color"}) _settle(_board.round(step));
    }

private:
    const BsBoardLayout& _layout() { return *_board->getLayout(); }
    bool _chance(double p) { return std::bernoulli_distribution(p)(_random); }
    template <class T>
    const T& _pick(const std::vector<T>& items) {
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(_random)];
    }
    char _colorLetter() { return kColorLetters[std::uniform_int_distribution<size_t>(0, 3)(_random)]; }
    int _colorBit() { return 1 << std::uniform_int_distribution<int>(0, 3)(_random); }

    bool _fits(const Cell& cell, const Piece& piece) {
        for (const engine::Vec2& offset : reach(piece)) {
            const engine::Vec2 grid = _board.grid(cell) + offset;
            if (!_layout().isGridValid(grid) || _board->findBubblesCount(BsGrid::gridToIndex(grid)) > 0) return false;
        }
        return true;
    }

    void _settle(int moved) {
        if (moved == 0) return;
        _board.runUntilIdle();
        _checkCells();
    }

    void _checkCells() {
        for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
            for (int grid : bubble->getOccAreas()) {
                if (_board->findBubblesCount(grid) != 1) throw std::runtime_error(_describe(grid));
            }
        }
    }

    /// The kinds of each bubble in a cell that several share.
    std::string _describe(int grid) {
        const Cell cell = _board.cell(grid);
        std::string text =
            "two bubbles share the cell {" + std::to_string(cell.column) + ", " + std::to_string(cell.row) + "}:";
        std::vector<int> ids;
        _board->findBubbles(grid, ids);
        if (std::getenv("BUBBLE_TRACE")) {
            for (int type = 1; type <= 20; ++type) {
                for (const auto& answer : _board.answers(static_cast<BsEventType>(type))) {
                    for (const auto& [result, value] : answer.answer.results) {
                        if (result == BsResponseType::NewBubble || result == BsResponseType::ChangeGrid ||
                            result == BsResponseType::NewElement)
                            std::cerr << "t=" << answer.time << " tid " << answer.tid << " at " << answer.cell
                                      << " event " << type << " result " << static_cast<int>(result) << " "
                                      << value.getDescription().substr(0, 160) << "\n";
                    }
                }
            }
        }
        for (int id : ids) {
            text += " [";
            for (const BsElementObj* element : _board->getBubble(id)->getElements())
                text += " " + std::to_string(element->getTid());
            text += " ]";
        }
        return text;
    }

    std::mt19937 _random;
    TestBoard _board;
};

class RandomBoards : public testing::TestWithParam<int> {};

}  // namespace

// Boards that mix every kind, played by random shots with the round step after each: the queue always drains, nothing
// throws, and no two bubbles share a cell once the board is still.
TEST_P(RandomBoards, PlayOutWithoutFault) {
    const int shard = GetParam();
    int failures = 0;
    // BUBBLE_SEED=N plays that board alone, in the shard that it belongs to (N modulo 20); BUBBLE_TRACE=1 then also
    // prints the moves and the new bubbles and elements of a failing board.
    const char* only = std::getenv("BUBBLE_SEED");
    for (int seed = shard; seed < kBoards && failures < 3; seed += kShards) {
        if (only && seed != std::atoi(only)) continue;
        try {
            RandomPlay play(static_cast<unsigned>(seed));
            play.fillRows(6 + seed % 4);
            for (int shot = 0; shot < kShots; ++shot) play.shootOnce();
        } catch (const std::exception& error) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomBoards, testing::Range(0, kShards));
