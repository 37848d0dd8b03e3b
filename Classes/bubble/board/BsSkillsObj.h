#pragma once

#include <algorithm>
#include <vector>

/// The messages that one answer queued together, and the bubbles that stay up until the last of them is handled.
class BsSkillsObj {
public:
    BsSkillsObj(int id, int elementId, const std::vector<int>& messages, const std::vector<int>& hangBubbles)
        : _id(id), _elementId(elementId) {
        extend(messages, hangBubbles);
    }

    int getID() const { return _id; }
    int getElementInsID() const { return _elementId; }
    void getMsgAll(std::vector<int>& ids) const { _append(ids, _messages); }
    void getRetainedHangBubbles(std::vector<int>& ids) const { _append(ids, _hangBubbles); }
    /// The same lists where they lie, valid until the skill changes.
    const std::vector<int>& getMessages() const { return _messages; }
    const std::vector<int>& getRetainedHangBubbles() const { return _hangBubbles; }

    void extend(const std::vector<int>& messages, const std::vector<int>& hangBubbles) {
        _append(_messages, messages);
        _append(_hangBubbles, hangBubbles);
    }
    /// Counts a message as handled if it is one of the skill's own; true when none is left.
    bool finishMessage(int messageId) {
        if (std::ranges::binary_search(_messages, messageId)) ++_handled;
        return _handled == _messages.size();
    }

private:
    static void _append(std::vector<int>& to, const std::vector<int>& from) {
        to.insert(to.end(), from.begin(), from.end());
    }

    int _id;
    int _elementId;
    std::vector<int> _messages;  ///< ascending
    std::vector<int> _hangBubbles;
    size_t _handled = 0;
};
