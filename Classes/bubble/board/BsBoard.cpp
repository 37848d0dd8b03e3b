/*
 * Keeps a board's bubbles and elements: creates, finds and ends them, and turns changes of
 * occupied cells into events. One map owns each bubble, while an id-ordered map and a packed array
 * hold raw pointers to it, so creating and ending must touch all three. A bubble is registered
 * before its elements are made, because each element finds its bubble by id.
 */
#include "bubble/board/BsBoard.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr int kErrorLevel = 2;

template <class T, class Delete>
T* findOwned(const std::unordered_map<int, std::unique_ptr<T, Delete>>& objects, int id) {
    const auto entry = objects.find(id);
    return entry == objects.end() ? nullptr : entry->second.get();
}

}  // namespace

// `_dropHandler` is handed the address of `_slot`, which is declared, and so built, before it.
// `_bubbleRoom` is likewise declared before `_bubbles`, so it outlives the bubbles allocated from
// it.
BsBoard::BsBoard(const InitParams& params)
    : _params(params),
      _slot([this](const std::set<int>& grids, int bubbleId) { _onGridOccChanged(grids, bubbleId); }),
      _dropHandler(this, &_slot, params.topRowAnchors),
      _bubbleRoom(sizeof(BsBubbleObj), alignof(BsBubbleObj)) {}

BsBubbleObj* BsBoard::createBubble(int bubbleId, const std::vector<BsElementCreateParams>& elements) {
    if (getBubble(bubbleId)) {
        _logError(fmt::format("bubble id {} is in use", bubbleId));
        return nullptr;
    }
    auto created = engine::makeInPool<BsBubbleObj>(_bubbleRoom, bubbleId, this, &_slot);
    BsBubbleObj* bubble = _bubbles.emplace(bubbleId, std::move(created)).first->second.get();
    _bubblesInOrder.emplace_hint(_bubblesInOrder.end(), bubbleId, bubble);
    _packBubble(bubbleId, bubble);
    for (const BsElementCreateParams& element : elements) addNewElementToBubble(bubbleId, element);
    // An empty list asks for an empty bubble and gets one. A list that yields no valid element has
    // its bubble taken out again, which frees the id.
    if (elements.empty() || bubble->getElementsValidCount() > 0) return bubble;
    _destroyBubble(bubbleId);
    return nullptr;
}

BsElementObj* BsBoard::addNewElementToBubble(int bubbleId, const BsElementCreateParams& params) {
    BsBubbleObj* bubble = getBubble(bubbleId);
    if (!bubble) {
        _logError(fmt::format("no bubble {} for a new element of kind {}", bubbleId, params.tid));
        return nullptr;
    }
    BsElementObj* element = _createElement(params.tid, params.instanceId, params.grid, params.initParams);
    if (element) bubble->_addElement(params.instanceId);
    return element;
}

BsElementObj* BsBoard::_createElement(int tid, int instanceId, int grid, const BsElementInitParams& params) {
    if (getElement(instanceId)) {
        _logError(fmt::format("element id {} is in use", instanceId));
        return nullptr;
    }
    std::unique_ptr<BsElementInterface> logic = createElementDelegate(tid);
    if (!logic) {
        _logError(fmt::format("no logic for element kind {}", tid));
        return nullptr;
    }
    auto created = std::make_unique<BsElementObj>(instanceId, this, tid, grid, params, std::move(logic));
    BsElementObj* element = _elements.emplace(instanceId, std::move(created)).first->second.get();
    // The delegate is not null here: without one `createElementDelegate` gives no logic, and the
    // method has already returned.
    _params.delegate->onElementObjCreated(element);
    return element;
}

std::unique_ptr<BsElementInterface> BsBoard::createElementDelegate(int tid) const {
    return _params.delegate ? _params.delegate->createElementDelegate(tid) : nullptr;
}

// The delegate is told first, while the element is still in its bubble. Erasing the map entry
// frees the element, so `element` must not be used after that; the drop call comes last, when the
// element is gone.
void BsBoard::_destroyElement(BsElementObj& element, BsEventType type, float time, const BsValue& data,
                              const BsEventReturn& answer) {
    _params.delegate->onElementObjDestroyed(&element, type, time, data, answer);
    element._removeFromBubble();
    element._destroy(type, time, data, answer);
    _elements.erase(element.getInstanceID());
    _dropHandler.callDrop();
}

void BsBoard::_destroyBubble(int bubbleId) {
    _slot.forget(bubbleId);
    _dropHandler.setHanger(bubbleId, nullptr);
    _bubblesInOrder.erase(bubbleId);
    _unpackBubble(bubbleId);
    // The bubble is freed last, once the raw pointers to it in the ordered map and the packed
    // array are gone.
    _bubbles.erase(bubbleId);
}

// Ids mostly come in ascending order, so a new bubble usually goes at the end.
void BsBoard::_packBubble(int bubbleId, BsBubbleObj* bubble) {
    auto at = _bubblesPacked.end();
    if (!_bubblesPacked.empty() && _bubblesPacked.back().first >= bubbleId) {
        at = std::ranges::lower_bound(_bubblesPacked, bubbleId, {}, &std::pair<int, BsBubbleObj*>::first);
    }
    if (at != _bubblesPacked.end() && at->first == bubbleId) {
        at->second = bubble;  // the gap of an ended bubble with the same id
        --_bubblesPackedGaps;
        return;
    }
    _bubblesPacked.insert(at, {bubbleId, bubble});
}

void BsBoard::_unpackBubble(int bubbleId) {
    const auto at = std::ranges::lower_bound(_bubblesPacked, bubbleId, {}, &std::pair<int, BsBubbleObj*>::first);
    if (at == _bubblesPacked.end() || at->first != bubbleId || !at->second) return;
    at->second = nullptr;
    // Leaving a gap spares moving the later entries. With four entries the first two gaps stay (2
    // and 4 do not exceed 4); the third gives 6 and packs the array down to the one live bubble.
    if (++_bubblesPackedGaps * 2 <= _bubblesPacked.size()) return;
    std::erase_if(_bubblesPacked, [](const auto& entry) { return entry.second == nullptr; });
    _bubblesPackedGaps = 0;
}

BsBubbleObj* BsBoard::getBubble(int id) const {
    return findOwned(_bubbles, id);
}

BsElementObj* BsBoard::getElement(int id) const {
    return findOwned(_elements, id);
}

BsBubbleObj* BsBoard::findBubble(int grid) const {
    const auto occupants = _slot.getOccupants(grid);
    return occupants.empty() ? nullptr : occupants.back();
}

void BsBoard::foreachBubbles(const BubblePredicate& visit, bool includeDetached) const {
    for (BsBubbleObj* bubble : getBubbles()) {
        if ((includeDetached || bubble->isBubbleInGrid()) && visit(bubble)) return;
    }
}

int BsBoard::randomBubble(const BubblePredicate& filter) const {
    std::vector<int> ids;
    for (BsBubbleObj* bubble : getBubbles()) {
        if (filter(bubble)) ids.push_back(bubble->getID());
    }
    // Three ids and a random number of 7 pick index 7 % 3 = 1. The unsigned cast keeps the index
    // in range for a negative number too.
    return ids.empty() ? 0 : ids[static_cast<uint64_t>(getGameDelegate()->getRandom()) % ids.size()];
}

bool BsBoard::isExistsEventForBubble(int bubbleId, const std::set<BsEventType>& types) const {
    return std::ranges::any_of(types, [&](BsEventType type) { return _messages.hasEvent(bubbleId, type); });
}

bool BsBoard::isWithinMaxVisibleRow(const engine::Vec2& grid, int baseRow) const {
    // With 40 visible rows and a base row of -50, row -11 gives 40 and passes, while row -10 gives
    // 41 and does not. Rows below the base pass as well.
    return grid.y - static_cast<float>(baseRow) + 1 <= static_cast<float>(getLayout()->getMaxVisibleRow());
}

void BsBoard::_onGridOccChanged(const std::set<int>& grids, int sourceBubbleId) {
    std::vector<int> occupants;
    _slot.getOccupantBubbles(grids, occupants);
    for (int id : occupants) {
        // Each occupant is listed once, even if it covers several changed cells. The bubble that
        // caused the change gets no event.
        if (id != sourceBubbleId) pushEvent({id, BsEventType::GridOccChanged, _time}, -1);
    }
    if (_params.delegate) _params.delegate->onGridOccChaned(grids);
}

void BsBoard::_logError(const std::string& text) const {
    if (getGameDelegate()) getGameDelegate()->printLog(text, "board", kErrorLevel);
}
