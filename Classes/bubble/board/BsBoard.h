#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ranges>
#include <set>
#include <unordered_map>
#include <vector>

#include "bubble/board/BsBoardInterface.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsBoardSlot.h"
#include "bubble/board/BsBubDropHandler.h"
#include "bubble/board/BsBubbleObj.h"
#include "bubble/board/BsElementObj.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/BsGridShop.h"
#include "bubble/board/BsMsgQueue.h"
#include "bubble/board/BsRecords.h"
#include "bubble/board/BsSkillsObj.h"
#include "engine/core/BlockPool.h"

/// The rule engine of one level. It owns the bubbles and their elements, delivers events to them in time order and
/// applies their answers. Docs/board.md tells how it works.
class BsBoard {
public:
    /// The three objects must outlive the board.
    struct InitParams {
        BsBoardInterface* delegate = nullptr;
        BsGameInterface* gameDelegate = nullptr;
        BsBoardLayout* layout = nullptr;
        bool topRowAnchors = true;
    };
    using BubblePredicate = std::function<bool(BsBubbleObj*)>;

    explicit BsBoard(const InitParams& params);
    BsBoard(const BsBoard&) = delete;
    BsBoard& operator=(const BsBoard&) = delete;

    /// Advances the clock, delivers all that is due, runs the drop pass and ends expired bookings.
    void update(float dt);
    /// Queues an event for a bubble and returns the message's id.
    int pushEvent(BsEvent event, int skillId = 0) { return _pushEvent(std::move(event), skillId, true); }
    /// The same for a bubble or for one element.
    int _pushEvent(BsEvent event, int skillId, bool toBubble);
    /// The one source of ids for bubbles, elements, skills, bookings and messages.
    int createInstanceId() { return _nextId++; }
    float getTime() const { return _time; }
    bool isMsgArrayEmpty() const { return _messages.empty(); }
    bool isExistsEventForBubble(int bubbleId, const std::set<BsEventType>& types) const;

    /// Stacks the elements in the order given. An element of an unknown kind or with an id in use is logged and left
    /// out; when that leaves none, or the bubble's id is in use, there is no bubble.
    BsBubbleObj* createBubble(int bubbleId, const std::vector<BsElementCreateParams>& elements);
    /// Null, and logged, when the bubble or the kind does not exist.
    BsElementObj* addNewElementToBubble(int bubbleId, const BsElementCreateParams& params);
    /// An element that belongs to no bubble yet.
    BsElementObj* _createElement(int tid, int instanceId, int grid, const BsElementInitParams& params);

    BsBubbleObj* getBubble(int id) const;
    BsElementObj* getElement(int id) const;
    /// The most recent occupant of a cell, or null.
    BsBubbleObj* findBubble(int grid) const;
    BsBubbleObj* findBubble(const engine::Vec2& grid) const { return findBubble(BsGrid::gridToIndex(grid)); }
    /// Appends the ids of a cell's occupants, most recent first.
    void findBubbles(int grid, std::vector<int>& ids) const { _slot.getOccupantBubbles(grid, ids); }
    int findBubblesCount(int grid) const { return _slot.getOccupantCount(grid); }
    /// Every bubble, attached or not, by ascending id.
    auto getBubbles() const { return std::views::values(_bubblesInOrder); }
    /// The same in one array, for the drop pass, which walks them all. Valid until a bubble is made or ends.
    auto _getBubblesPacked() const {
        return _bubblesPacked | std::views::values |
               std::views::filter([](const BsBubbleObj* bubble) { return bubble; });
    }
    /// Told by a bubble whose "can hang" changed: the drop pass keeps those that can.
    void _setHanger(int bubbleId, BsBubbleObj* bubble) { _dropHandler.setHanger(bubbleId, bubble); }
    /// How many places that array has, gaps included.
    size_t _getBubblesPackedRoom() const { return _bubblesPacked.size(); }
    /// Those of them that are on the grid.
    auto getAttachedBubbles() const { return getBubbles() | std::views::filter(&BsBubbleObj::isBubbleInGrid); }
    /// Visits bubbles by ascending id until `visit` returns true.
    void foreachBubbles(const BubblePredicate& visit, bool includeDetached) const;
    /// The id of one of the bubbles that pass, drawn with the game's random number; 0, and no draw, when none does.
    int randomBubble(const BubblePredicate& filter) const;

    /// Whether an element has booked the cell.
    bool isAnyTagInGrid(int grid) const { return _gridShop.isAnyBooked(grid); }
    bool isAnyTagInGrid(const engine::Vec2& grid) const { return isAnyTagInGrid(BsGrid::gridToIndex(grid)); }
    /// Its y is the lowest occupied row.
    engine::Vec2 getLeftBottomGrid() const { return _slot.getLeftBottomGrid(); }
    /// How far the lowest occupied row lies below the top row.
    int getRowCount() const { return -static_cast<int>(getLeftBottomGrid().y); }
    /// Whether the cell is among the layout's visible rows, counted upwards from `baseRow` or the lowest occupied row.
    bool isWithinMaxVisibleRow(const engine::Vec2& grid, int baseRow) const;
    bool isWithinMaxVisibleRow(const engine::Vec2& grid) const { return isWithinMaxVisibleRow(grid, -getRowCount()); }

    BsBoardLayout* getLayout() const { return _params.layout; }
    BsGameInterface* getGameDelegate() const { return _params.gameDelegate; }
    std::unique_ptr<BsElementInterface> createElementDelegate(int tid) const;

private:
    static constexpr float kStartTime = 1e-6f;
    static constexpr int kFirstId = 9527;

    void _deliver(const BsMsg_Event& message);
    void _deliver(const BsMsg_Timer& message);
    void _sendEventToBubble(int bubbleId, BsEventType type, float time, const BsValue& data);
    /// Returns the answer's stop flag.
    bool _sendEventToElement(BsElementObj& element, BsEventType type, float time, const BsValue& data);
    void _applyResult(BsElementObj& element, BsResponseType type, const BsValue& value);
    void _pushEventForElementTimer(BSR_Timer_Data timer, int elementId);
    void _pushSkills(BsElementObj& element, BSR_NewSkills_Data skill);
    BsSkillsObj* _getSkills(int skillId);
    /// Ends a skill, complete or not: removes its waiting messages and lets go of its bubbles.
    void _destroySkills(int skillId);
    void _destroyElement(BsElementObj& element, BsEventType type, float time, const BsValue& data,
                         const BsEventReturn& answer);
    void _destroyBubble(int bubbleId);
    void _packBubble(int bubbleId, BsBubbleObj* bubble);
    void _unpackBubble(int bubbleId);
    void _onGridOccChanged(const std::set<int>& grids, int sourceBubbleId);
    void _logError(const std::string& text) const;

    InitParams _params;
    BsBoardSlot _slot;
    BsBubDropHandler _dropHandler;
    BsGridShop _gridShop;
    BsMsgQueue _messages;
    /// Bubbles lie together, apart from their elements, since the drop pass walks them all.
    engine::BlockPool _bubbleRoom;
    std::unordered_map<int, engine::PoolPtr<BsBubbleObj>> _bubbles;
    std::map<int, BsBubbleObj*> _bubblesInOrder;
    /// By ascending id, with a null where a bubble has ended; packed again once half of it is such gaps.
    std::vector<std::pair<int, BsBubbleObj*>> _bubblesPacked;
    size_t _bubblesPackedGaps = 0;
    std::unordered_map<int, std::unique_ptr<BsElementObj>> _elements;
    std::unordered_map<int, BsSkillsObj> _skills;
    float _time = kStartTime;
    int _nextId = kFirstId;
    int _deliveringId = 0;  ///< the message being delivered, which a cancelled skill must not free
};
