#pragma once

#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

class BsBoard;
class BsBoardSlot;
class BsBubbleObj;

/// Sends a drop event to every bubble that is no longer connected to an anchor: the top row, a bubble that can hang,
/// or one that a running skill retains.
class BsBubDropHandler {
public:
    BsBubDropHandler(BsBoard* board, BsBoardSlot* slot, bool topRowAnchors)
        : _board(board), _slot(slot), _topRowAnchors(topRowAnchors) {}

    /// Asks for a pass. One pass serves any number of requests.
    void callDrop() { _requested = true; }
    void hangRetain(int bubbleId) { ++_hangRetains[bubbleId]; }
    void hangRelease(int bubbleId);
    /// Runs the pass if one was asked for.
    void dropBubbles();
    /// Lists the bubble of that id among those that can hang, or takes it off the list when `bubble` is null. The
    /// pass starts from them, so it need not read every bubble to find them.
    void setHanger(int bubbleId, BsBubbleObj* bubble);

private:
    void _collectAnchors();
    void _spreadHold();
    void _searchHangGroup(const BsBubbleObj& start);
    void _drop(const BsBubbleObj& bubble);

    BsBoard* _board;
    BsBoardSlot* _slot;
    bool _topRowAnchors;
    bool _requested = false;
    std::map<int, int> _hangRetains;
    std::vector<std::pair<int, BsBubbleObj*>> _hangers;  ///< by ascending id, as the board keeps its bubbles

    int _pass = 0;  ///< stamped on the bubbles that this pass finds held
    std::vector<BsBubbleObj*> _queue;
    std::unordered_set<int> _searchedHangCells;
};
