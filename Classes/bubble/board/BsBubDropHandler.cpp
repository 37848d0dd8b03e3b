/*
 * Finds the bubbles that nothing holds up and sends them a drop event. A pass gathers the anchors
 * into a queue, then spreads from them cell by cell to whatever touches them, stamping the bubbles
 * it meets with the pass number; attached bubbles without that stamp fall. While gathering, it
 * also sends an event to the members of clusters whose neighbours can all hang.
 */
#include "bubble/board/BsBubDropHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "bubble/board/BsBoard.h"
#include "engine/core/Random.h"

namespace {

constexpr float kFallDuration = 1.0f;
constexpr int kMaxFallDrift = 100;
constexpr int kMinFallHop = 30;
constexpr int kMaxFallHop = 80;

}  // namespace

void BsBubDropHandler::hangRelease(int bubbleId) {
    const auto entry = _hangRetains.find(bubbleId);
    // Entries vanish at zero, so the ones left are still retained: a bubble retained twice goes
    // from 2 to 1 and remains an anchor.
    if (entry != _hangRetains.end() && --entry->second == 0) _hangRetains.erase(entry);
}

void BsBubDropHandler::setHanger(int bubbleId, BsBubbleObj* bubble) {
    // Inserting at the lower bound keeps the ids ascending: 5 goes between 3 and 7.
    const auto at = std::ranges::lower_bound(_hangers, bubbleId, {}, &std::pair<int, BsBubbleObj*>::first);
    const bool listed = at != _hangers.end() && at->first == bubbleId;
    if (bubble && !listed) {
        _hangers.insert(at, {bubbleId, bubble});
    } else if (!bubble && listed) {
        _hangers.erase(at);
    }
}

void BsBubDropHandler::dropBubbles() {
    if (!std::exchange(_requested, false)) return;
    // A new number makes all older stamps stale at once, so no bubble needs resetting. Bubbles
    // start with stamp 0, and the first pass is 1.
    ++_pass;
    _collectAnchors();
    _spreadHold();
    for (const BsBubbleObj* bubble : _board->_getBubblesPacked()) {
        if (bubble->_heldInPass != _pass && bubble->isBubbleInGrid()) _drop(*bubble);
    }
}

#ifdef BUBBLE_BOARD_CHECKS
namespace {

// The pass reads only the listed bubbles, so one that a change left off the list, or on it, would fall or hold wrongly.
void checkHangers(const BsBoard& board, const std::vector<std::pair<int, BsBubbleObj*>>& hangers) {
    auto listed = hangers.begin();
    for (BsBubbleObj* bubble : board._getBubblesPacked()) {
        if (!bubble->canHang()) continue;
        if (listed == hangers.end() || listed->second != bubble) {
            throw std::logic_error(
                fmt::format("bubble {} can hang but the drop pass does not list it", bubble->getID()));
        }
        ++listed;
    }
    if (listed != hangers.end()) {
        throw std::logic_error(fmt::format("the drop pass lists bubble {}, which cannot hang", listed->first));
    }
}

}  // namespace
#endif

void BsBubDropHandler::_collectAnchors() {
    _queue.clear();
    // Each bubble joins once as held, besides the anchors, so the queue is not regrown inside the pass.
    _queue.reserve(2 * _board->_getBubblesPackedRoom());
    for (int column = 0; _topRowAnchors && column < _board->getLayout()->getColumnCount(); ++column) {
        for (BsBubbleObj* bubble : _slot->getOccupants(BsGrid::gridToIndex({column, 0}))) _queue.push_back(bubble);
    }
    _searchedHangCells.clear();
#ifdef BUBBLE_BOARD_CHECKS
    checkHangers(*_board, _hangers);
#endif
    for (const auto& [id, bubble] : _hangers) {
        if (!bubble->isBubbleInGrid()) continue;
        _queue.push_back(bubble);
        _searchHangGroup(*bubble);
    }
    for (const auto& [id, count] : _hangRetains) {
        if (BsBubbleObj* bubble = _board->getBubble(id)) _queue.push_back(bubble);
    }
}

// An anchor is itself held only by being met in its own cell, so one that covers no cell falls.
void BsBubDropHandler::_spreadHold() {
    // A cell met again adds nothing: its occupants are held already.
    const auto hold = [this](int grid) {
        for (BsBubbleObj* bubble : _slot->getOccupantsOnce(grid, _pass)) {
            // Only the first stamp queues a bubble. An anchor arrives unstamped, so it is queued
            // once more, but by the time that entry is read its cells are marked and add nothing.
            if (std::exchange(bubble->_heldInPass, _pass) != _pass) _queue.push_back(bubble);
        }
    };
    for (size_t next = 0; next < _queue.size(); ++next) {
        for (int grid : _queue[next]->getOccAreas()) {
            hold(grid);
            for (const engine::Vec2& direction : BsGrid::kDirections) hold(BsGrid::step(grid, direction));
        }
    }
}

void BsBubDropHandler::_searchHangGroup(const BsBubbleObj& start) {
    // With hangers 3 and 7 side by side in a cell each, the search from 3 reaches 7, so the later
    // call for 7 ends here and the pair is told once.
    if (!_searchedHangCells.insert(start.randomBubbleGrid()).second) return;
    std::vector<const BsBubbleObj*> group{&start};
    bool whole = true;
    for (size_t next = 0; next < group.size(); ++next) {
        const std::vector<int> around = BsGrid::getAroundBubblesSpecific(_board, group[next]->getGrid(), 1);
        if (around.empty()) break;
        for (int id : around) {
            const BsBubbleObj* neighbor = _board->getBubble(id);
            if (!neighbor->canHang()) {
                // The search goes on, to mark the rest of the cluster. In a row A, B, C of hangers
                // with a plain bubble beside A, stopping at A would leave B unsearched; a later
                // search from B would meet only hangers and report B and C as whole.
                whole = false;
            } else if (_searchedHangCells.insert(neighbor->randomBubbleGrid()).second) {
                group.push_back(neighbor);
            }
        }
    }
    if (!whole) return;
    for (const BsBubbleObj* member : group) {
        _board->pushEvent({member->getID(), BsEventType::HangGroup, _board->getTime()});
    }
}

void BsBubDropHandler::_drop(const BsBubbleObj& bubble) {
    BsValueMap params{{"d-delay", 0},
                      {"randX", static_cast<float>(engine::Random::range(-kMaxFallDrift, kMaxFallDrift))},
                      {"randY", static_cast<float>(engine::Random::range(kMinFallHop, kMaxFallHop))},
                      {"king", bubble.getAttribute(BsAttr::kMain).asInt() >= 1}};
    // When the pass runs at the end of BsBoard::update, the due messages are done, so this event
    // waits for the next update.
    _board->pushEvent(
        {bubble.getID(), _board->getTime(), BSE_Drop_Data{{BsActionId::kFall, kFallDuration, std::move(params)}}});
}
