/*
 * Holds the messages in a map by id and their due order in a heap, so that remove need not search
 * the heap. takeDue takes only the heap entry; the message itself, and its count for hasEvent,
 * last until remove.
 */
#include "bubble/board/BsMsgQueue.h"

void BsMsgQueue::push(BsMsg message) {
    if (const auto* sent = std::get_if<BsMsg_Event>(&message.payload)) {
        ++_eventCounts[_key(sent->event.target, sent->event.type)];
    }
    _order.emplace(message.time, message.id);
    _messages.emplace(message.id, std::move(message));
}

const BsMsg* BsMsgQueue::takeDue(float time) {
    while (!_order.empty() && !(_order.top().first > time)) {
        const auto message = _messages.find(_order.top().second);
        _order.pop();
        // No match means that the message was removed before it came due, so its leftover entry is
        // skipped.
        if (message != _messages.end()) return &message->second;
    }
    return nullptr;
}

void BsMsgQueue::remove(int id) {
    const auto message = _messages.extract(id);
    if (!message) return;
    // A pair with no message left goes, or the counts would keep every pair ever queued while the queue is never empty.
    if (const auto* sent = std::get_if<BsMsg_Event>(&message.mapped().payload)) {
        const auto count = _eventCounts.find(_key(sent->event.target, sent->event.type));
        if (count != _eventCounts.end() && --count->second == 0) _eventCounts.erase(count);
    }
    // With nothing live, what the heap still lists can only be leftovers.
    if (empty()) {
        _order = {};
        _eventCounts.clear();
    }
}

bool BsMsgQueue::hasEvent(int target, BsEventType type) const {
    const auto count = _eventCounts.find(_key(target, type));
    return count != _eventCounts.end() && count->second > 0;
}
