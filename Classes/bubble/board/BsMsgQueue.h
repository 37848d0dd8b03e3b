#pragma once

#include <cstdint>
#include <queue>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "bubble/board/BsRecords.h"

struct BsMsg_Event {
    BsEvent event;
    int skillId = -1;
    bool toBubble = true;  ///< false: the target is one element
};

struct BsMsg_Timer {
    int elementId = 0;
    BSE_Timer_Data timer;
};

struct BsMsg {
    int id = 0;
    float time = 0;
    std::variant<BsMsg_Event, BsMsg_Timer> payload;
};

/// The board's messages by due time, and by id among equal times. A message is live from `push` until `remove`.
class BsMsgQueue {
public:
    void push(BsMsg message);
    /// Hands out the next message that is due, or null. It stays live, at the same address, until it is removed.
    const BsMsg* takeDue(float time);
    void remove(int id);

    bool empty() const { return _messages.empty(); }
    bool hasEvent(int target, BsEventType type) const;

private:
    using Due = std::pair<float, int>;

    static int64_t _key(int target, BsEventType type) { return int64_t{target} << 8 | static_cast<int>(type); }

    std::unordered_map<int, BsMsg> _messages;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> _order;  ///< may still list removed messages
    std::unordered_map<int64_t, int> _eventCounts;
};
