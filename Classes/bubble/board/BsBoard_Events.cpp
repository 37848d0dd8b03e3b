/*
 * Advances the board's clock and works through its queue of timed messages. A due message goes to
 * one element or to the elements of a bubble in priority order, and their answers become changes
 * to the board, new messages and requests for a drop pass. A skill's record ties together the
 * events pushed for it and the bubbles it keeps from falling. The drop pass waits until the due
 * messages are done, so it judges the board after their changes.
 */
#include "bubble/board/BsBoard.h"

void BsBoard::update(float dt) {
    _time += dt;
    const bool wasBusy = !_messages.empty();
    // The message stays queued while it is delivered, as its payload is read by reference. The
    // queue is asked again after each one, so a handler's new event can still be taken in this
    // update if it is due.
    while (const BsMsg* message = _messages.takeDue(_time)) {
        // Removed even when an element throws, or the queue could never drain again.
        struct Remover {
            BsBoard& board;
            ~Remover() { board._messages.remove(std::exchange(board._deliveringId, 0)); }
        } const remover{*this};
        _deliveringId = message->id;
        std::visit([this](const auto& payload) { _deliver(payload); }, message->payload);
    }
    _dropHandler.dropBubbles();
    _gridShop.update(_time);
    // The drop pass may have pushed new events; then the queue is not empty and the delegate has
    // to wait. An update that began with an empty queue reports nothing.
    if (wasBusy && _messages.empty() && _params.delegate) _params.delegate->onBoardEventQueueCleared();
}

int BsBoard::_pushEvent(BsEvent event, int skillId, bool toBubble) {
    const int id = createInstanceId();
    _messages.push({id, event.time, BsMsg_Event{std::move(event), skillId, toBubble}});
    return id;
}

void BsBoard::_pushEventForElementTimer(BSR_Timer_Data timer, int elementId) {
    _messages.push(
        {createInstanceId(), timer.time, BsMsg_Timer{elementId, {std::move(timer.name), std::move(timer.params)}}});
}

void BsBoard::_deliver(const BsMsg_Timer& message) {
    if (BsElementObj* element = getElement(message.elementId)) {
        // The element is told the board's time, not the time the timer was due: with a timer for
        // 1.2 and an update that reaches 1.5, it gets 1.5. The timer of a lost element lapses.
        _sendEventToElement(*element, BsEventType::Timer, _time, message.timer.serialize());
    }
}

void BsBoard::_deliver(const BsMsg_Event& message) {
    const BsEvent& event = message.event;
    // Settled before sending, since the event may destroy its own target and the report below must
    // still say that there was one.
    const bool delivered = message.toBubble ? getBubble(event.target) != nullptr : getElement(event.target) != nullptr;
    if (delivered && message.toBubble) {
        _sendEventToBubble(event.target, event.type, event.time, event.data);
    } else if (delivered) {
        _sendEventToElement(*getElement(event.target), event.type, event.time, event.data);
    }

    // Looked up only after the delivery, as an answer to the event may have cancelled the skill.
    BsSkillsObj* skill = _getSkills(message.skillId);
    if (!skill) return;
    if (const int owner = skill->getElementInsID(); getElement(owner)) {
        // The owner hears of a missing target too, with a false flag. The report carries skill id
        // 0, so it does not count as one of this skill's own messages.
        _pushEvent({owner, event.time, BSE_AfterSkillsEventApply_Data{skill->getID(), delivered}}, 0, false);
    }
    if (skill->finishMessage(_deliveringId)) _destroySkills(message.skillId);
}

void BsBoard::_sendEventToBubble(int bubbleId, BsEventType type, float time, const BsValue& data) {
    std::vector<int> elementIds;
    BsBubbleObj* bubble = getBubble(bubbleId);
    bubble->getElementsOrderByEventType(elementIds, type);
    bubble->_beginAttributeWatch();
    // Ids are kept instead of pointers, because one element's answer may destroy another that is
    // still to come.
    for (int id : elementIds) {
        BsElementObj* element = getElement(id);
        // A move reaches every element, or the bubble would be torn apart.
        if (element && _sendEventToElement(*element, type, time, data) && type != BsEventType::SetGrid) break;
    }
    bubble = getBubble(bubbleId);
    if (bubble && bubble->_endAttributeWatch()) pushEvent({bubbleId, BsEventType::AttribsChanged, time});
}

bool BsBoard::_sendEventToElement(BsElementObj& element, BsEventType type, float time, const BsValue& data) {
    // Found before the answer is applied, because an element that was taken out no longer knows
    // its bubble.
    const BsBubbleObj* bubble = getBubble(element.getBubble());
    const BsEventReturn answer = element._receiveEvent(type, time, data);
    for (const auto& [response, value] : answer.results) _applyResult(element, response, value);
    element._afterResponse(type, time, data, answer);
    if (answer.destroy) _destroyElement(element, type, time, data, answer);
    if (bubble && bubble->getElementsValidCount() == 0) _destroyBubble(bubble->getID());
    return answer.stop;
}

void BsBoard::_applyResult(BsElementObj& element, BsResponseType type, const BsValue& value) {
    switch (type) {
        case BsResponseType::NewSkills: _pushSkills(element, value.as<BSR_NewSkills_Data>()); break;
        case BsResponseType::UpdateAttribs: {
            const auto update = value.as<BSR_UpdateAttribs_Data>();
            for (const auto& [name, newValue] : update.values) element._updateAttribs(name, newValue);
            for (const auto& [name, enabled] : update.enables) element._setAttributeEnable(name, enabled);
            // This only sets a flag. However many answers ask for it, one pass runs after the due
            // messages are done.
            _dropHandler.callDrop();
            break;
        }
        case BsResponseType::NewElement: {
            const auto addition = value.as<BSR_NewElement_Data>();
            if (getBubble(addition.bubbleId)) addNewElementToBubble(addition.bubbleId, addition.element);
            _dropHandler.callDrop();
            break;
        }
        case BsResponseType::CancelSkill: _destroySkills(value.asInt()); break;
        case BsResponseType::NewBubble: {
            const auto bubble = value.as<BSR_NewBubble_Data>();
            createBubble(bubble.bubbleId, bubble.elements);
            break;
        }
        case BsResponseType::ChangeGrid:
            if (const auto change = value.as<BSR_ChangeGrid_Data>(); change.apply) {
                element._setGridIndex(change.grid);
                _dropHandler.callDrop();
            }
            break;
        case BsResponseType::BubbleAndGrid:
            if (BsBubbleObj* bubble = getBubble(element.getBubble())) {
                value.as<BSR_BubbleAndGrid_Data>().detach ? bubble->_detachFromGrid() : bubble->_attachToGrid();
            }
            _dropHandler.callDrop();
            break;
        case BsResponseType::Timer:
            _pushEventForElementTimer(value.as<BSR_Timer_Data>(), element.getInstanceID());
            break;
        case BsResponseType::GridTagAdd: {
            const auto tag = value.as<BSR_GridTag_Data>();
            _gridShop.bookAdd(tag.bookingId, element.getInstanceID(), tag.expiry, tag.grids);
            break;
        }
        case BsResponseType::GridTagRemove: _gridShop.bookRemove(value.asInt()); break;
    }
}

void BsBoard::_pushSkills(BsElementObj& element, BSR_NewSkills_Data skill) {
    std::vector<int> messageIds;
    messageIds.reserve(skill.events.size());
    for (BsEvent& event : skill.events) messageIds.push_back(pushEvent(std::move(event), skill.skillId));
    for (int bubbleId : skill.hangBubbles) _dropHandler.hangRetain(bubbleId);

    // New events under the id of a running skill join it. The element that started the skill stays
    // its owner and is not given the id again.
    if (BsSkillsObj* running = _getSkills(skill.skillId)) {
        running->extend(messageIds, skill.hangBubbles);
    } else {
        _skills.try_emplace(skill.skillId, skill.skillId, element.getInstanceID(), messageIds, skill.hangBubbles);
        element._skillsAdd(skill.skillId);
    }
}

BsSkillsObj* BsBoard::_getSkills(int skillId) {
    const auto entry = _skills.find(skillId);
    return entry == _skills.end() ? nullptr : &entry->second;
}

void BsBoard::_destroySkills(int skillId) {
    // Extracting keeps the skill alive until this function returns, while a second call for the
    // same id finds nothing to release twice.
    const auto entry = _skills.extract(skillId);
    if (!entry) return;
    const BsSkillsObj& skill = entry.mapped();

    // The skill is out of the table already, so its own lists are read where they lie.
    for (int id : skill.getMessages()) {
        // The message in delivery is left for update to remove, since _deliver still reads it
        // after the answers have been applied.
        if (id != _deliveringId) _messages.remove(id);
    }
    for (int id : skill.getRetainedHangBubbles()) _dropHandler.hangRelease(id);
    _dropHandler.callDrop();
    if (BsElementObj* owner = getElement(skill.getElementInsID())) owner->_skillsRemove(skillId);
}
