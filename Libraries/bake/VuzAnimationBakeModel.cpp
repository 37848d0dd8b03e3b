/*
 * Holds one baked animation: its slots, draw orders, events and bone tracks. While recording,
 * drawOneFrame opens a frame and the other bake calls add to that frame's number, until
 * setBakeFinish drops the slots that are not drawn and offers the model to the loader. The setters
 * instead fill in ready data. Playback looks slots up by draw position through the table that
 * setSlotArr builds, and reads bone points by name or by track position.
 */
#include "VuzAnimationBakeModel.h"

#include <fmt/format.h>

#include <algorithm>

#include "bake/VuzSpineBakeManage.h"
#include "engine/scene/Node.h"

#include <stdexcept>

namespace bake {

VuzAnimationBakeModel::VuzAnimationBakeModel(std::string fileName, const std::string& animationName)
    : _fileName(std::move(fileName)), _animationName(animationName) {}

VuzSlotBakeModel* VuzAnimationBakeModel::getSlotFromKey(int slotIndex) const {
    return findSlotFromKey(slotIndex);
}

VuzSlotBakeModel* VuzAnimationBakeModel::findSlotFromKey(int slotIndex) const {
    const auto it = _slotMap.find(slotIndex);
    return it == _slotMap.end() ? nullptr : it->second;
}

void VuzAnimationBakeModel::addSlotByName(VuzSlotBakeModel* slot) {
    // The first slot of an index stays; a second one is neither stored nor freed here. The lookup
    // table is not updated either, as only setSlotArr builds it.
    if (slot) _slotMap.emplace(slot->getSlotIndex(), slot);
}

void VuzAnimationBakeModel::setSlotArr(const std::map<int, VuzSlotBakeModel*>& slots) {
    _slotMap = slots;
    _slotTable.clear();
    // Negative keys have no place in the table; they are never drawn.
    if (!_slotMap.empty() && _slotMap.rbegin()->first >= 0) {
        // Sized by the largest key, with null in the gaps: keys 0, 2 and 5 give six places, of
        // which 1, 3 and 4 are null.
        _slotTable.assign(std::size_t(_slotMap.rbegin()->first) + 1, nullptr);
        for (const auto& [index, slot] : _slotMap) {
            if (index >= 0) _slotTable[std::size_t(index)] = slot;
        }
    }
    _slotCount = int(_slotMap.size());
}

std::vector<int> VuzAnimationBakeModel::getAllSlotKey() const {
    // Only the first stored order counts here, not the one in force at some later frame.
    return _drawOrders.empty() ? std::vector<int>{} : _drawOrders.front();
}

// Finds the slot drawn at `position` in `frame`. The cursor belongs to the caller and marks the
// draw order change in force; it moves forward at most one change per call, so frames should come
// in rising order, and a replay has to start again from cursor 0. Null means that there is nothing
// to draw at this place.
VuzSlotBakeModel* VuzAnimationBakeModel::getSlotByDrawOrder(int position, int frame, int& cursor) const {
    const int m = int(_drawOrderIndex.size());
    if (m == 0) return nullptr;
    if (cursor < 0) cursor = 0;
    // A change applies to frames after its own number: with changes at 1, 4 and 9 and the cursor
    // at 0, frame 4 stays on the first and frame 5 moves to the second.
    if (cursor < m - 1 && _drawOrderIndex[std::size_t(cursor + 1)].frame < frame) ++cursor;
    if (cursor >= m - 1) cursor = m - 1;
    const int order = _drawOrderIndex[std::size_t(cursor)].index;
    if (order < 0 || std::size_t(order) >= _drawOrders.size()) return nullptr;
    const auto& slots = _drawOrders[std::size_t(order)];
    if (position < 0 || std::size_t(position) >= slots.size()) return nullptr;
    const int slotIndex = slots[std::size_t(position)];
    if (slotIndex < 0 || std::size_t(slotIndex) >= _slotTable.size()) return nullptr;
    return _slotTable[std::size_t(slotIndex)];
}

void VuzAnimationBakeModel::setDrawOrderArrIndex(const std::vector<DrawOrderMD>& index) {
    _drawOrderIndex = index;
    _drawOrderIndexCount = int(index.size());
}

void VuzAnimationBakeModel::handleEventByFrame(engine::Node* node,
                                               const std::function<void(const std::string&)>& callback) const {
    // An animation that does not move forward (a speed too small to give a whole frame a second) reaches none of its
    // event frames, so none is due; a delay of nought would have fired them all at its start.
    if (!node || !callback || _frameRate <= 0) return;
    for (const EventMD& event : _events) {
        // Frame 30 at a rate of 15 is due after 2 seconds.
        const float delay = float(event.frame) / float(_frameRate);
        node->scheduleOnce(
            fmt::format("spine-wwise:{}", event.frame),
            [event, callback](float) {
                for (const auto& name : event.eventNames) callback(name);
            },
            delay);
    }
}

void VuzAnimationBakeModel::setBoneAttachs(const std::map<std::string, std::vector<engine::Vec2>>& attachs) {
    _boneAttachs = attachs;
    // Positions name the tracks of the map now held: those of a replaced map are gone with it, so a second call
    // starts the positions afresh rather than after them.
    _indexTracks();
}

void VuzAnimationBakeModel::_indexTracks() {
    _tracksByPosition.clear();
    // The pointers stay good when a track is added, as map entries do not move, but positions
    // follow name order: adding "foot" to "arm" and "leg" moves "leg" from 1 to 2. The list is
    // therefore rebuilt after each new name.
    for (const auto& [name, track] : _boneAttachs) _tracksByPosition.push_back(&track);
}

std::vector<std::string> VuzAnimationBakeModel::getAllgetBoneAttachs() const {
    std::vector<std::string> names;
    for (const auto& [name, track] : _boneAttachs) names.push_back(name);
    return names;
}

int VuzAnimationBakeModel::getBoneAttachsSearchIndex(const std::string& name) const {
    const auto it = _boneAttachs.find(name);
    // The same name order as _tracksByPosition, so the result fits the position overload of
    // getABakeModePoint, which answers -1 with (0, 0). Adding a track can make a stored position
    // stale.
    return it == _boneAttachs.end() ? -1 : int(std::distance(_boneAttachs.begin(), it));
}

engine::Vec2 VuzAnimationBakeModel::getABakeModePoint(const std::string& name, int index) const {
    const auto it = _boneAttachs.find(name);
    // (0, 0) is also what a bone at its begin position gives, so the result alone does not show
    // that a point is missing.
    if (it == _boneAttachs.end() || index < 0 || std::size_t(index) >= it->second.size()) return {0, 0};
    return it->second[std::size_t(index)];
}

engine::Vec2 VuzAnimationBakeModel::getABakeModePoint(int trackPosition, int index) const {
    if (trackPosition < 0 || std::size_t(trackPosition) >= _tracksByPosition.size()) return {0, 0};
    const auto& track = *_tracksByPosition[std::size_t(trackPosition)];
    if (index < 0 || std::size_t(index) >= track.size()) return {0, 0};
    return track[std::size_t(index)];
}

void VuzAnimationBakeModel::drawOneFrame() {
    // Counted up first, so the first frame is number 1, and the draw orders and events recorded
    // next carry this number.
    ++_totalFrames;
    for (int key = 0; key < int(_slotMap.size()); ++key) {
        // Keys have to be 0 to n - 1 without gaps: a map holding 0 and 2 throws at key 1, after
        // slot 0 has already begun its frame.
        const auto it = _slotMap.find(key);
        if (it == _slotMap.end() || !it->second) throw std::out_of_range("bake animation: slot keys must run from 0");
        it->second->startBakeOneFrame();
    }
}

void VuzAnimationBakeModel::updateDrawOrder(const std::vector<int>& order) {
    if (_drawOrders.empty()) {
        _drawOrders.push_back(order);
        _drawOrderIndex.push_back({_totalFrames, 0});
        _drawOrderIndexCount = int(_drawOrderIndex.size());
        return;
    }
    // Left out only when the order is both the last stored one and the one in force, so that A, B, A, B keeps
    // every change.
    const int inForce = _drawOrderIndex.empty() ? -1 : _drawOrderIndex.back().index;
    const int lastStored = int(_drawOrders.size()) - 1;
    if (order == _drawOrders.back() && inForce == lastStored) return;
    // An order seen before is reused by its number, so A, B, A, B stores two orders and the
    // changes 0, 1, 0, 1.
    const auto found = std::find(_drawOrders.begin(), _drawOrders.end(), order);
    int number = int(std::distance(_drawOrders.begin(), found));
    if (found == _drawOrders.end()) {
        _drawOrders.push_back(order);
        number = int(_drawOrders.size()) - 1;
    }
    _drawOrderIndex.push_back({_totalFrames, number});
    _drawOrderIndexCount = int(_drawOrderIndex.size());
}

void VuzAnimationBakeModel::addEventData(const std::string& name) {
    for (auto& event : _events) {
        // Events of one frame share an entry, and so share the one timer that handleEventByFrame
        // names after the frame.
        if (event.frame == _totalFrames) {
            event.eventNames.push_back(name);
            return;
        }
    }
    _events.push_back({_totalFrames, {name}});
}

void VuzAnimationBakeModel::addboneAttachNames(const std::string& name) {
    _boneAttachNames.push_back(name);
    // A track that already exists keeps its points, and positions change only when the name is
    // new.
    if (_boneAttachs.try_emplace(name).second) _indexTracks();
}

void VuzAnimationBakeModel::bakeAModePointBeginPos(const std::string& name, engine::Vec2 position) {
    _beginPositions[name] = position;
}

void VuzAnimationBakeModel::bakeAModePoint(const std::string& name, engine::Vec2 position) {
    const auto begin = _beginPositions.find(name);
    const auto [track, added] = _boneAttachs.try_emplace(name);
    // Stored relative to the begin position: begin (10, 5) and now (13, 4) give (3, -1). Without a
    // begin position the point is stored as it is.
    track->second.push_back(position - (begin == _beginPositions.end() ? engine::Vec2(0, 0) : begin->second));
    if (added) _indexTracks();
}

// Ends the recording. Slots with nothing to draw are deleted here, which can leave gaps in the
// keys that drawOneFrame would throw on, so no frame may be recorded afterwards.
void VuzAnimationBakeModel::setBakeFinish(float lastDrawOverTime) {
    _bakeFinished = true;
    _lastDrawOverTime = lastDrawOverTime;
    std::vector<int> dropped;
    for (auto it = _slotMap.begin(); it != _slotMap.end();) {
        VuzSlotBakeModel* slot = it->second;
        if (slot) slot->finishBake();
        if (slot && slot->slotShoudBeDrawSlot()) {
            _maxX = std::max(_maxX, slot->getMaxXPos());
            _maxY = std::max(_maxY, slot->getMaxYPos());
            _minX = std::min(_minX, slot->getMinXPos());
            _minY = std::min(_minY, slot->getMinYPos());
            ++it;
        } else {
            dropped.push_back(it->first);
            delete slot;  // the loader frees only the slots that stay
            it = _slotMap.erase(it);
        }
    }
    for (auto& order : _drawOrders) {
        // The deleted slots' indices leave each order, but the orders themselves stay, even if
        // empty or now equal, because _drawOrderIndex refers to them by number.
        std::erase_if(order, [&](int index) { return std::ranges::find(dropped, index) != dropped.end(); });
    }
    _leftBottom = {float(_minX), float(_minY)};
    _rightTop = {float(_maxX), float(_maxY)};
    _leftBottomSubSize = {float(_maxX), float(_maxY)};
    _rightTopSubSize = {float(_minX), float(_minY)};
    auto* manager = VuzSpineBakeManage::getInstance();
    // If the loader already holds an animation of this name, that one stays and this model remains
    // the caller's to free; bakeAnimation checks for this right after the call.
    if (!manager->getAnimateByName(_fileName, _animationName))
        manager->setCurrentAnimationBakeModel(_animationName, this);
}

}  // namespace bake
