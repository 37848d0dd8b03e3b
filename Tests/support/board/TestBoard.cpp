/*
 * Turns a text picture into a live board and back. Each letter is looked up in the legend, whose
 * pieces take their parameters from the tile table or a kind's template. Shots and sends only push
 * events; the frames of a run deliver them, and the board then calls back into this class, which
 * counts the main elements lost and records the answers.
 */
#include "support/board/TestBoard.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "bubble/board/BsElementFactory.h"
#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsTiledToElementCfg.h"
#include "bubble/board/rounds/BsElementRoundUnit.h"
#include "bubble/elements/BsInitializer.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "engine/core/FileUtils.h"

namespace support {
namespace {

constexpr char kTileTable[] = "rt_tiled_to_element_osmian.csv";
constexpr std::string_view kColorLetters = "brygpvoc";
constexpr int kColumns = 11;
constexpr float kLongestRun = 600;

// The search path has to be added before the table is opened by its bare name. Pieces are often
// built for a legend before any board exists, so their constructors come here first, and the work
// is done once.
const BsTiledToElementCfg& loadTables() {
    static const BsTiledToElementCfg tiles = [] {
        engine::FileUtils::getInstance()->addSearchPath("bin");
        return BsTiledToElementCfg(kTileTable);
    }();
    return tiles;
}

// Searches the ids in the order that the table gives them, so the first wins where two tiles share
// a name. Relies on the search path that `loadTables` adds.
int tileId(const std::string& name) {
    static const ConfigData table(kTileTable);
    std::vector<int> ids;
    table.getAllIds(ids);
    const auto found = std::ranges::find(ids, name, [](int id) { return table.getStr(id, "name"); });
    if (found == ids.end()) throw std::invalid_argument("no tile is named " + name);
    return *found;
}

// Replaces attributes of the same name and leaves the template's others as they were.
void layOver(BsElementInitParams& target, const BsValueMap& attributes, const BsValueMap& params) {
    for (const auto& [name, value] : attributes) target.attributes[name] = {true, value};
    BsElementMetaMgr::parseInitParams(params, target.initialParams);
}

// The last piece that sets a colour decides, which is the topmost one, as a stack runs from the
// lowest up. 0 when none sets any.
int colorOf(const Stack& stack) {
    int color = 0;
    for (const Piece& piece : stack) {
        const auto entry = piece.params.attributes.find(BsAttr::kColor);
        if (entry != piece.params.attributes.end()) color = entry->second.value.asInt();
    }
    return color;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << '{' << cell.column << ", " << cell.row << '}';
}

Piece::Piece(const char* tile, BsValueMap attributes, BsValueMap initialParams) {
    const BsTiledToElementCfg& tiles = loadTables();
    tid = tiles.getInitParams(tileId(tile), params);
    layOver(params, attributes, initialParams);
}

Piece::Piece(int kind, BsValueMap attributes, BsValueMap initialParams) : tid(kind) {
    // Called for what it sets up on first use; the tiles themselves are not needed for a bare
    // kind.
    loadTables();
    params = BsElementMetaMgr::getInstance()->getInitParams(kind);
    // A kind that a test makes up has no template.
    if (!BsElementMetaMgr::getInstance()->getTemplateInfo(kind)) params.occupiedGrid = {{0, 0}};
    layOver(params, attributes, initialParams);
}

// The board is given the addresses of `game` and `_layout`, so both must stay declared before
// `_board`: they are then built before it and destroyed after it.
TestBoard::TestBoard(const std::string& picture, const Legend& legend, const TestBoardOptions& options)
    : _legend(legend),
      _trace(options.trace),
      _layout({kRadius, kColumns, options.maxVisibleRow, options.staggerIndex, false}),
      _board({this, &game, &_layout, options.topRowAnchors}) {
    BsInitializer::registerLogic();
    // The position in `kColorLetters` is the colour's index: 'b' takes 0, 'r' takes 1.
    // `try_emplace` leaves a letter alone that the test's own legend defines.
    for (int index = 0; char letter : kColorLetters) {
        const int color = BsColorUtils::getColor(index++);
        _legend.try_emplace(letter, Stack{Piece(BsKind::kNormal, {{BsAttr::kColor, color}})});
    }
    fill(picture);
}

TestBoard::~TestBoard() = default;

// Picture rows count downwards and the layout's count the other way, so row 2 is passed as -2.
// `cell` undoes this.
engine::Vec2 TestBoard::grid(Cell cell) const {
    return _layout.offsetToAxial({cell.column, -cell.row});
}

int TestBoard::index(Cell cell) const {
    return BsGrid::gridToIndex(grid(cell));
}

Cell TestBoard::cell(int index) const {
    const engine::Vec2 offset = _layout.axialToOffset(BsGrid::indexToGrid(index));
    return {static_cast<int>(offset.x), -static_cast<int>(offset.y)};
}

int TestBoard::colorAt(Cell cell) const {
    return at(cell) ? at(cell)->getColor() : 0;
}

// Erasing dots stops at the "/" of the row before, so an empty row leaves just its "/". Empty rows
// at the end vanish with the last erase, but those above a bubble stay: a lone 'S' at {0, 1} gives
// "/S". On an empty board nothing is found, and `npos + 1` wraps to 0, which clears the text.
std::string TestBoard::picture() const {
    std::string text;
    for (int row = 0; row <= _board.getRowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) text += _letterOf(at({column, row}));
        text.erase(text.find_last_not_of('.') + 1);
        text += '/';
    }
    return text.erase(text.find_last_not_of('/') + 1);
}

// A stack lists its pieces from the bottom and a bubble its elements from the top, hence the
// reversal. Kinds and colour together give the letter at once; otherwise the first letter with the
// same kinds serves, so a stone that has changed colour still shows as its letter.
char TestBoard::_letterOf(const BsBubbleObj* bubble) const {
    if (!bubble) return '.';
    char sameKinds = '?';
    for (const auto& [letter, stack] : _legend) {
        if (!std::ranges::equal(stack | std::views::reverse, bubble->getElements(), {}, &Piece::tid,
                                &BsElementObj::getTid)) {
            continue;
        }
        if (colorOf(stack) == bubble->getColor()) return letter;
        // Plain bubbles differ by colour alone, so another colour's letter would mislead; one
        // whose colour has no letter shows as "?".
        const bool plain = stack.size() == 1 && stack[0].tid == BsKind::kNormal;
        if (!plain && sameKinds == '?') sameKinds = letter;
    }
    return sameKinds;
}

// Dots and letters move on one column, blanks do not. A letter that is missing from the legend
// throws from `at`.
void TestBoard::fill(const std::string& picture) {
    Cell cell;
    for (char letter : picture) {
        if (letter == '/' || letter == '\n') {
            cell = {0, cell.row + 1};
        } else if (letter != ' ') {
            if (letter != '.') add(cell, letter);
            ++cell.column;
        }
    }
}

BsBubbleObj* TestBoard::add(Cell cell, const Stack& stack) {
    std::vector<BsElementCreateParams> elements;
    for (const Piece& piece : stack) {
        elements.push_back({piece.tid, _board.createInstanceId(), index(cell), piece.params});
    }
    return _board.createBubble(_board.createInstanceId(), elements);
}

// The bubble is created first because each collision carries its id. All the events bear the
// board's present time, with the collisions pushed ahead of the landing.
int TestBoard::shoot(Cell cell, char letter) {
    const int shot = add(cell, letter)->getID();
    for (int neighbor : BsGrid::getAroundBubblesSpecific(&_board, grid(cell), 1)) {
        _board.pushEvent({neighbor, _board.getTime(), BSE_Collision_Data{shot}});
    }
    _board.pushEvent({shot, BsEventType::ShotLanded, _board.getTime()});
    return shot;
}

// The id is looked up now, not on delivery, so the event belongs to the bubble that is in the cell
// at this moment.
void TestBoard::send(Cell cell, BsEventType type, const BsValue& data) {
    if (!at(cell)) throw std::invalid_argument("an event was sent to an empty cell");
    _board.pushEvent({at(cell)->getID(), type, _board.getTime(), data});
}

// Made at the first round and then kept, so that later rounds go through the same unit.
BsElementRoundUnit& TestBoard::_roundUnit() {
    if (!_rounds) _rounds = std::make_unique<BsElementRoundUnit>(&_board);
    return *_rounds;
}

int TestBoard::round(int tid, float duration) {
    return _roundUnit().processRound(tid, duration);
}

int TestBoard::round(const std::string& step, float duration) {
    return _roundUnit().processRoundCustom(step, duration);
}

// Clears the outcome first, which also discards losses counted during `runFor`. At least one frame
// runs even if the queue is empty. The limit is 600 seconds of board time, not real time.
TestBoard::Outcome TestBoard::runUntilIdle() {
    _outcome = {};
    const float deadline = _board.getTime() + kLongestRun;
    do {
        _board.update(kFrame);
        if (_board.getTime() > deadline) throw std::runtime_error("the board's queue never drains");
    } while (!_board.isMsgArrayEmpty());
    return _outcome;
}

// Full frames while more than one is left, then the remainder: 0.04 s becomes two frames and a
// step of about 0.0067 s.
void TestBoard::runFor(float seconds) {
    for (; seconds > kFrame; seconds -= kFrame) _board.update(kFrame);
    _board.update(seconds);
}

std::vector<TestBoard::Answer> TestBoard::answers(BsEventType type, int tid) const {
    std::vector<Answer> found;
    std::ranges::copy_if(_answers, std::back_inserter(found),
                         [&](const Answer& answer) { return answer.type == type && (tid == 0 || answer.tid == tid); });
    return found;
}

// As the level does: bubbles that wait for a quiet board may now go on.
void TestBoard::onBoardEventQueueCleared() {
    ++queueClearedCount;
    for (const BsBubbleObj* bubble : _board.getBubbles()) {
        // Only bubbles with a positive count are waiting. The events pushed for them fill the
        // queue again, so `runUntilIdle` goes on with further frames.
        if (bubble->getAttribute(BsAttr::kSuspended).asInt() <= 0) continue;
        _board.pushEvent(
            {bubble->getID(), _board.getTime(), BSE_Custom_Data{"suspend_end", {{"scr_move_duration", 0.0f}}}});
    }
}

std::unique_ptr<BsElementInterface> TestBoard::createElementDelegate(int tid) {
    return BsElementFactory::getInstance()->create(tid);
}

// Bound as the animation, this object hears the element's answers; without the trace there are
// none to keep.
void TestBoard::onElementObjCreated(BsElementObj* element) {
    if (_trace) element->bindAnimation(this);
}

// Other elements of a stack are passed over, so that losing a main element with covers on it
// counts once.
void TestBoard::onElementObjDestroyed(BsElementObj* element, BsEventType type, float, const BsValue&,
                                      const BsEventReturn&) {
    if (element->isAttributeEnabled(BsAttr::kMain)) ++(type == BsEventType::Drop ? _outcome.dropped : _outcome.burst);
}

// The cell is worked out at once, so a later move of the element does not alter the record.
void TestBoard::onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                                 const BsEventReturn& answer) {
    _answers.push_back({element->getTid(), cell(element->getGridIndex()), type, time, data, answer});
}

}  // namespace support
