#include "VuzAnimationBakeModel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/Node.h"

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
    if (slot) _slotMap.emplace(slot->getSlotIndex(), slot);
}

void VuzAnimationBakeModel::setSlotArr(const std::map<int, VuzSlotBakeModel*>& slots) {
    _slotMap = slots;
    _slotTable.clear();
    // Negative keys have no place in the table; they are never drawn.
    if (!_slotMap.empty() && _slotMap.rbegin()->first >= 0) {
        _slotTable.assign(std::size_t(_slotMap.rbegin()->first) + 1, nullptr);
        for (const auto& [index, slot] : _slotMap) {
            if (index >= 0) _slotTable[std::size_t(index)] = slot;
        }
    }
    _slotCount = int(_slotMap.size());
}

std::vector<int> VuzAnimationBakeModel::getAllSlotKey() const {
    return _drawOrders.empty() ? std::vector<int>{} : _drawOrders.front();
}

VuzSlotBakeModel* VuzAnimationBakeModel::getSlotByDrawOrder(int position, int frame, int& cursor) const {
    const int m = int(_drawOrderIndex.size());
    if (m == 0) return nullptr;
    if (cursor < 0) cursor = 0;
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
    if (!node || !callback) return;
    for (const EventMD& event : _events) {
        const float delay = _frameRate != 0 ? float(event.frame) / float(_frameRate) : 0.f;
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
    for (const auto& [name, track] : _boneAttachs) _tracksByPosition.push_back(track);
}

std::vector<std::string> VuzAnimationBakeModel::getAllgetBoneAttachs() const {
    std::vector<std::string> names;
    for (const auto& [name, track] : _boneAttachs) names.push_back(name);
    return names;
}

int VuzAnimationBakeModel::getBoneAttachsSearchIndex(const std::string& name) const {
    const auto it = _boneAttachs.find(name);
    return it == _boneAttachs.end() ? -1 : int(std::distance(_boneAttachs.begin(), it));
}

engine::Vec2 VuzAnimationBakeModel::getABakeModePoint(const std::string& name, int index) const {
    const auto it = _boneAttachs.find(name);
    if (it == _boneAttachs.end() || index < 0 || std::size_t(index) >= it->second.size()) return {0, 0};
    return it->second[std::size_t(index)];
}

engine::Vec2 VuzAnimationBakeModel::getABakeModePoint(int trackPosition, int index) const {
    if (trackPosition < 0 || std::size_t(trackPosition) >= _tracksByPosition.size()) return {0, 0};
    const auto& track = _tracksByPosition[std::size_t(trackPosition)];
    if (index < 0 || std::size_t(index) >= track.size()) return {0, 0};
    return track[std::size_t(index)];
}

}  // namespace bake
