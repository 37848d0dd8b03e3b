/*
 * An element keeps its own attributes and covered cells, and stands between the board, its logic
 * and its view. Events go to the logic for an answer; the view hears of them through the separate
 * response and destroy calls. The owning bubble is looked up on the board by _bubbleId whenever it
 * is needed, and changes to the cell or the attributes are passed on to it. Without a bubble,
 * those changes touch the element alone.
 */
#include "bubble/board/BsElementObj.h"

#include <algorithm>

#include "bubble/board/BsBoard.h"

// Members initialise in declaration order, so _attributes must be declared before _initParams,
// which takes params over by move, and _occOffsets after it. The logic must not be null, as the
// body calls it.
BsElementObj::BsElementObj(int instanceId, BsBoard* board, int tid, int grid, BsElementInitParams params,
                           std::unique_ptr<BsElementInterface> logic)
    : _tid(tid),
      _instanceId(instanceId),
      _gridIndex(grid),
      _attributes(params.attributes),
      _initParams(std::move(params)),
      _occOffsets(_initParams.occupiedGrid),
      _board(board),
      _logic(std::move(logic)) {
    BsPropertyOverride overrides;
    // The logic sees the starting attributes here, since its overrides are applied only
    // afterwards.
    _logic->onInit(this, _initParams.initialParams, overrides);
    // An override replaces the enabled flag along with the value.
    for (auto& [name, attribute] : overrides.attributes) _attributes[name] = std::move(attribute);
    if (overrides.overrideOccArea) _occOffsets = std::move(overrides.occArea);
}

BsElementObj::~BsElementObj() {
    if (_view) _view->onElementFreed();
}

// The default serves only a type with no entry; a stored 0 counts as a priority.
int BsElementObj::getPriority(BsEventType type) const {
    const auto entry = _initParams.eventPriorities.find(type);
    return entry == _initParams.eventPriorities.end() ? _initParams.defaultEventPriority : entry->second;
}

int BsElementObj::getColor() const {
    return getAttribute(BsAttr::kColor).asInt();
}

// Gives the value even when the attribute is disabled, and so does getColor, which reads through
// it.
BsValue BsElementObj::getAttribute(std::string_view name) const {
    const auto entry = _attributes.find(name);
    return entry == _attributes.end() ? BsValue::Null : entry->second.value;
}

// The pointer leads into the stored attribute, so a later _updateAttribs shows through it.
const BsValue* BsElementObj::findEnabledAttribute(std::string_view name) const {
    const auto entry = _attributes.find(name);
    return entry != _attributes.end() && entry->second.enabled ? &entry->second.value : nullptr;
}

void BsElementObj::getAttributeAll(BsValueMap& values) const {
    for (const auto& [name, attribute] : _attributes) values[name] = attribute.value;
}

// Adds to whatever the area already holds. The grid is the caller's, so the cells can be worked
// out for a place the element is not on.
void BsElementObj::getOccArea(std::set<int>& area, int grid) const {
    for (const engine::Vec2& offset : _occOffsets) area.insert(BsGrid::step(grid, offset));
}

void BsElementObj::getOccArea(BsGridArea& area, int grid) const {
    for (const engine::Vec2& offset : _occOffsets) area.insert(BsGrid::step(grid, offset));
}

void BsElementObj::bindAnimation(BsElementAnimationInterface* view) {
    _view = view;
    if (_view) _view->onElementBinded(this);
}

BsEventReturn BsElementObj::_receiveEvent(BsEventType type, float time, const BsValue& data) {
    return _logic->processEvent(type, time, data);
}

void BsElementObj::_afterResponse(BsEventType type, float time, const BsValue& data, const BsEventReturn& answer) {
    if (_view) _view->onEventResponsed(this, type, time, data, answer);
}

void BsElementObj::_destroy(BsEventType type, float time, const BsValue& data, const BsEventReturn& answer) {
    // The logic goes first, and the view is told while the element still exists.
    _logic->onDestroy(type, time, data, answer);
    if (_view) _view->onElementDestroy(this, type, time, data, answer);
}

void BsElementObj::_setGridIndex(int grid) {
    // The new cell is stored before the bubble refreshes its area, or the refresh would see the
    // old one.
    _gridIndex = grid;
    if (BsBubbleObj* bubble = _board->getBubble(_bubbleId)) bubble->updateOccArea();
}

void BsElementObj::_updateAttribs(const std::string& name, const BsValue& value) {
    BsBubbleObj* bubble = _board->getBubble(_bubbleId);
    if (bubble) bubble->_beforeAttributeChange();
    // A new attribute starts enabled, while an existing one keeps its flag: a new value does not
    // switch a disabled attribute on.
    _attributes.try_emplace(name, BsAttribute{.enabled = true}).first->second.value = value;
    if (bubble) bubble->_afterAttributeChange();
}

void BsElementObj::_setAttributeEnable(std::string_view name, bool enabled) {
    const auto entry = _attributes.find(name);
    // An unknown name is not created, and the bubble is not told.
    if (entry == _attributes.end()) return;
    entry->second.enabled = enabled;
    if (BsBubbleObj* bubble = _board->getBubble(_bubbleId)) bubble->_afterAttributeChange();
}

void BsElementObj::_skillsRemove(int skillId) {
    // Removes one entry at most, so of an id held twice one stays; erasing at the end would be
    // undefined, hence the check.
    if (const auto entry = std::ranges::find(_skills, skillId); entry != _skills.end()) _skills.erase(entry);
}

void BsElementObj::_removeFromBubble() {
    if (BsBubbleObj* bubble = _board->getBubble(_bubbleId)) bubble->_removeElement(_instanceId);
}
