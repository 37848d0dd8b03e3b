/*
 * Cross-fades from the pose last drawn of one animation to the first frame of another. setMixInfo
 * pairs the two poses slot by slot and bone by bone, and must have returned true before the
 * getters are used. After that getTriangles and getABakeModePoint blend each pair by the share of
 * the fade's frames that has passed. The blended vertices live in buffers inside _slots, so a
 * later getTriangles call for the same key overwrites the earlier result.
 */
#include "VuzMixAnimationBakeModel.h"

#include <cmath>

#include "bake/VuzSpineBakeManage.h"
#include "base/Numbers.h"

namespace bake {

// Compares structure only: bone names, slot keys and slot names. Vertex counts depend on the pose
// and are checked in setMixInfo, which can therefore still refuse a pair that passes here.
bool VuzMixAnimationBakeModel::animationCanbeMix(const std::string& a, const std::string& b, const std::string& key) {
    auto* manager = VuzSpineBakeManage::getInstance();
    const VuzAnimationBakeModel* first = manager->getAnimateByName(key, a);
    const VuzAnimationBakeModel* second = manager->getAnimateByName(key, b);
    if (!first || !second) return false;
    if (first->getSlotCount() != second->getSlotCount()) return false;
    if (first->getAllgetBoneAttachs() != second->getAllgetBoneAttachs()) return false;
    for (int slotKey : second->getAllSlotKey()) {
        const auto* mine = first->findSlotFromKey(slotKey);
        const auto* theirs = second->findSlotFromKey(slotKey);
        if (!mine || !theirs || mine->getSlotName() != theirs->getSlotName()) return false;
    }
    return true;
}

// A false return can leave the members partly filled, so the object must not be drawn from then.
bool VuzMixAnimationBakeModel::setMixInfo(int currentFrame, float fadeSeconds, std::map<int, BKAE_FRAME_PLAY> cursors,
                                          const std::string& targetName, const std::string& sourceName,
                                          const std::string& key, engine::Vec2 offset) {
    _offset = offset;
    auto* manager = VuzSpineBakeManage::getInstance();
    _target = manager->getAnimateByName(key, targetName);
    _source = manager->getAnimateByName(key, sourceName);
    if (!_target || !_source) return false;
    if (int(cursors.size()) != _target->getSlotCount()) return false;
    if (_target->getAllgetBoneAttachs() != _source->getAllgetBoneAttachs()) return false;
    setCurrentFrameRate(_target->getCurrentFrameRate());
    _sourceCursors = std::move(cursors);
    // Rounded up, so a short fade still gets a frame: at 15 frames per second, 0.25 seconds is
    // 3.75 and becomes 4.
    const int frames = base::truncate(std::ceil(float(_target->getCurrentFrameRate()) * fadeSeconds));
    // A fade of no frame would divide by zero: the target is played plainly instead.
    if (frames <= 0) return false;
    setTotalBakeFrame(frames);
    _bonePoints.clear();
    for (const auto& name : _target->getAllgetBoneAttachs()) {
        // Bone points count from 0 while frames count from 1, hence the minus one: current frame 8
        // reads point 7. The target's point 0 matches its frame 1 used below.
        _bonePoints[name] = {_target->getABakeModePoint(name, 0), _source->getABakeModePoint(name, currentFrame - 1)};
    }
    for (int slotKey : _target->getAllSlotKey()) {
        const VuzSlotBakeModel* slot = _target->findSlotFromKey(slotKey);
        if (!slot) return false;
        // Source cursors are looked up by slot index, whereas the target cursors and _slots go by
        // slot key.
        const auto source = _sourceCursors.find(slot->getSlotIndex());
        if (source == _sourceCursors.end() || source->second.slotName != slot->getSlotName()) return false;
        BKAE_FRAME_PLAY& target = _targetCursors[slotKey];
        slot->initBKAE_FRAME_PLAY(target);
        if (!slot->getTriangles(1, target)) return false;
        // A slot that was never drawn (no texture, skipped) has no pose on screen to fade from: it is left out.
        if (!source->second.triangles.verts) continue;
        // getTriangles walks both vertex lists in step, so their lengths must match.
        if (source->second.triangles.vertCount != target.triangles.vertCount) return false;
        if (_slots.contains(slotKey)) continue;
        MixSlotTriangles& mix = _slots[slotKey];
        mix.texture = slot->getTexture(1);
        mix.blendFunc = slot->getBlendFunc(1);
        // This copies pointers, not vertices; the storage behind them must outlive the fade.
        mix.source = source->second.triangles;
        mix.target = target.triangles;
        mix.output.assign(std::size_t(target.triangles.vertCount), engine::Vertex{});
        // Points into mix.output, which must not be resized afterwards.
        mix.outputTriangles = {mix.output.data(), target.triangles.indices, target.triangles.vertCount,
                               target.triangles.indexCount};
    }
    // Nothing drawn since the animation began (a fade asked for straight after a switch) leaves no pose to start
    // from: such a fade would show nothing for its whole length, so the target is played plainly instead.
    if (_slots.empty()) return false;
    setLeftBottomSubSizePos(_target->getLeftBottomSubSizePos());
    setRightTopSubSizePos(_target->getRightTopSubSizePos());
    return true;
}

// Slots left out of the fade are missing here; asking the getters below for such a key throws.
std::vector<int> VuzMixAnimationBakeModel::getMixBakeFrameArrAllKey() const {
    std::vector<int> keys;
    for (const auto& [key, slot] : _slots) keys.push_back(key);
    return keys;
}

engine::Texture* VuzMixAnimationBakeModel::getTexture(int key) const {
    return _slots.at(key).texture;
}

engine::BlendFunc VuzMixAnimationBakeModel::getBlendFunc(int key) const {
    return _slots.at(key).blendFunc;
}

// Progress counts frames and is not clamped, so it must stay between 0 and the total. At 3 of 4
// frames t is 0.75, and a colour byte going from 100 to 200 becomes 175.
const BakeTriangles& VuzMixAnimationBakeModel::getTriangles(int key, float progress) {
    MixSlotTriangles& mix = _slots.at(key);
    const float t = progress / float(getTotalBakeFrame());
    const auto blendByte = [t](std::uint8_t s, std::uint8_t d) {
        return std::uint8_t(float(s) + (float(d) - float(s)) * t);
    };
    for (int i = 0; i < mix.source.vertCount; ++i) {
        const engine::Vertex& s = mix.source.verts[i];
        const engine::Vertex& d = mix.target.verts[i];
        engine::Vertex& out = mix.output[std::size_t(i)];
        out.position = s.position + (d.position - s.position) * t;
        out.color = {blendByte(s.color.r, d.color.r), blendByte(s.color.g, d.color.g), blendByte(s.color.b, d.color.b),
                     blendByte(s.color.a, d.color.a)};
        // Coordinates are not blended, because the texture is already the target's.
        out.texCoord = d.texCoord;
    }
    return mix.outputTriangles;
}

engine::Vec2 VuzMixAnimationBakeModel::getABakeModePoint(const std::string& name, int frame) const {
    const auto it = _bonePoints.find(name);
    if (it == _bonePoints.end()) return _lastBonePoint = {0, 0};
    const float s = float(frame) / float(getTotalBakeFrame());
    // The offset applies fully at frame 0 and is gone at the end. With source x 10, target x 30,
    // offset 8 and frame 1 of 4, the result is 10 + 5 + 6 = 21.
    _lastBonePoint = it->second.source + (it->second.target - it->second.source) * s + _offset * (1 - s);
    return _lastBonePoint;
}

}  // namespace bake
