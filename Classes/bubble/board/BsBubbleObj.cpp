/*
 * Merges a stack of elements into one body with common cells, attributes and the ability to hang.
 * The element list is kept newest first, and the lookups rely on that order to settle ties. Adding
 * or removing an element works out the merged state again and passes it on to the slot and the
 * board. A pair of calls around an event finds out whether the attributes changed.
 */
#include "bubble/board/BsBubbleObj.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "bubble/board/BsBoard.h"

BsBubbleObj::BsBubbleObj(int id, BsBoard* board, BsBoardSlot* slot) : _id(id), _slot(slot), _board(board) {
    _attachToGrid();
}

engine::Vec2 BsBubbleObj::getGrid() const {
    // A bubble without cells gives the cell of index 0, just like one that lies there.
    return BsGrid::indexToGrid(randomBubbleGrid());
}

bool BsBubbleObj::isBubbleInGrid() const {
    return _inSlot;
}

void BsBubbleObj::updateOccArea() {
    _area.clear();
    for (const BsElementObj* element : _elements) element->getOccArea(_area, element->getGridIndex());
    // The slot keeps its own record of the cells it last filled, so the old area may be
    // overwritten first.
    _slot->occupyUpdate(this);
}

const BsValue* BsBubbleObj::_findAttribute(std::string_view name) const {
    const BsValue* best = nullptr;
    int bestPriority = 0;
    for (const BsElementObj* element : _elements) {
        const BsValue* value = element->findEnabledAttribute(name);
        if (!value) continue;
        const int priority = element->getPriorityForAttri(name);
        // A tie keeps the newer element: with priorities 2, 5, 5 from newest to oldest, the second
        // wins. Testing best as well lets a first hit count even at priority 0 or below.
        if (best && priority <= bestPriority) continue;
        best = value;
        bestPriority = priority;
    }
    return best;
}

bool BsBubbleObj::getAttribute(std::string_view name, BsValue& value) const {
    const BsValue* found = _findAttribute(name);
    if (found) value = *found;
    return found != nullptr;
}

BsValue BsBubbleObj::getAttribute(std::string_view name) const {
    const BsValue* found = _findAttribute(name);
    return found ? *found : BsValue::Null;
}

void BsBubbleObj::getAttributeAll(BsValueMap& values) const {
    // Oldest first, so that newer values are written over older ones. Priority plays no part here,
    // unlike in getAttribute.
    for (auto element = _elements.rbegin(); element != _elements.rend(); ++element) (*element)->getAttributeAll(values);
}

int BsBubbleObj::getColor() const {
    return getAttribute(BsAttr::kColor).asInt();
}

bool BsBubbleObj::canHang() const {
#ifdef BUBBLE_BOARD_CHECKS
    // A change that did not reach _afterAttributeChange would make the drop pass go wrong without a trace.
    if (_canHang != (getAttribute(BsAttr::kCanHang).asInt() >= 1)) {
        throw std::logic_error(fmt::format("bubble {} keeps a stale \"can hang\"", _id));
    }
#endif
    return _canHang;
}

void BsBubbleObj::_afterAttributeChange() {
    const bool canHang = getAttribute(BsAttr::kCanHang).asInt() >= 1;
    // Only a flip is passed on: when the attribute goes from 0 to 1 the board is told, from 1 to 2
    // it is not.
    if (std::exchange(_canHang, canHang) != canHang) _board->_setHanger(_id, canHang ? this : nullptr);
}

BsElementObj* BsBubbleObj::getElementByTid(int tid) const {
    const auto found = std::ranges::find(_elements, tid, &BsElementObj::getTid);
    return found == _elements.end() ? nullptr : *found;
}

void BsBubbleObj::getElementsOrderByEventType(std::vector<int>& ids, BsEventType type) const {
    // An offset and not an iterator, as appending may move the storage. Ids that were already
    // there stay in front, unsorted.
    const auto first = static_cast<std::ptrdiff_t>(ids.size());
    getElementsUnordered(ids);
    if (_elements.size() < 2) return;
    std::ranges::stable_sort(ids.begin() + first, ids.end(), std::greater(),
                             [&](int id) { return _board->getElement(id)->getPriority(type); });
}

void BsBubbleObj::getElementsUnordered(std::vector<int>& ids) const {
    for (const BsElementObj* element : _elements) ids.push_back(element->getInstanceID());
}

void BsBubbleObj::_addElement(int elementId) {
    BsElementObj* element = _board->getElement(elementId);
    // An element belongs to one bubble at most, so it must be removed from its old one first.
    if (!element || element->getBubble() > 0) return;
    _beforeAttributeChange();
    _elements.insert(_elements.begin(), element);
    _afterAttributeChange();
    updateOccArea();
    element->_setBubble(_id);
}

void BsBubbleObj::_removeElement(int elementId) {
    const auto found = std::ranges::find(_elements, elementId, &BsElementObj::getInstanceID);
    if (found == _elements.end()) return;
    // A bubble that loses its last element ends, and nobody asks what changed.
    if (_elements.size() > 1) _beforeAttributeChange();
    BsElementObj* element = *found;
    _elements.erase(found);
    _afterAttributeChange();
    updateOccArea();
    element->_setBubble(0);
}

void BsBubbleObj::_attachToGrid() {
    _slot->occupy(this);
}

void BsBubbleObj::_detachFromGrid() {
    _slot->occupyRelease(this);
}

void BsBubbleObj::_beginAttributeWatch() {
    _watching = true;
    _attributesBefore.reset();
}

void BsBubbleObj::_beforeAttributeChange() {
    // Only the first change in a watch takes the copy, so the end is compared with the start. A
    // value that goes from 1 to 2 and back counts as unchanged.
    if (!_watching || _attributesBefore) return;
    _attributesBefore = std::make_unique<BsValueMap>();
    getAttributeAll(*_attributesBefore);
}

bool BsBubbleObj::_endAttributeWatch() {
    _watching = false;
    if (!_attributesBefore) return false;
    BsValueMap now;
    getAttributeAll(now);
    return now != *_attributesBefore;
}
