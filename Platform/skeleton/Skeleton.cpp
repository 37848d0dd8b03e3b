/*
 * Holds a skeleton's local pose and derives from it the world matrices of the bones and the world
 * corners of what slots show. Setup methods, skins and attachments change only the local pose and
 * the slots, so `updateWorldTransform` has to run after bones change and before `regionCorners` is
 * asked. Slots point at attachments inside the borrowed data, which must therefore outlive the
 * skeleton.
 */
#include "skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace skeleton {

namespace {
constexpr float kRadians = std::numbers::pi_v<float> / 180;
}

Skeleton::Skeleton(const SkeletonData& data) : _data(&data), _bones(data.bones.size()), _slots(data.slots.size()) {
    // The local pose must be filled first, since the world matrices are computed from it.
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& setup = _data->bones[i];
        _bones[i].x = setup.x, _bones[i].y = setup.y, _bones[i].rotation = setup.rotation;
        _bones[i].scaleX = setup.scaleX, _bones[i].scaleY = setup.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    _drawOrder.resize(_slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        _drawOrder[i] = static_cast<int>(i);
        _slots[i].color = _data->slots[i].color;
        setAttachment(static_cast<int>(i), _data->slots[i].attachment);
    }
}

bool Skeleton::setSkin(const std::string& skin) {
    const SkinData* found = skin.empty() ? nullptr : _data->findSkin(skin);
    // An unknown name returns before `_skin` is touched, so the old skin stays whole.
    if (!skin.empty() && !found) return false;
    _skin = found;
    // Each slot looks its name up again, as its pointer may lead into the old skin. A slot whose
    // name is found nowhere also loses the name, so switching back does not restore it.
    for (size_t i = 0; i < _slots.size(); ++i) setAttachment(static_cast<int>(i), _slots[i].attachmentName);
    return true;
}

const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& attachment) const {
    if (attachment.empty()) return nullptr;
    if (_skin)
        if (const auto* found = _skin->find(slot, attachment)) return found;
    return _data->skins.empty() ? nullptr : _data->skins[0].find(slot, attachment);
}

void Skeleton::setAttachment(int slot, const std::string& attachment) {
    _slots[slot].attachment = getAttachment(slot, attachment);
    // `attachment` may be this slot's own name, as when called from `setSkin`. The conditional
    // makes a new string before the assignment, so that is harmless.
    _slots[slot].attachmentName = _slots[slot].attachment ? attachment : std::string();
}

void Skeleton::updateWorldTransform() {
    // One pass is enough because parents come before their children in the list.
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& bone = _bones[i];
        const float cosine = std::cos(bone.rotation * kRadians), sine = std::sin(bone.rotation * kRadians);
        const float la = cosine * bone.scaleX, lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX, ld = cosine * bone.scaleY;
        const int parent = _data->bones[i].parent;
        // A root takes the skeleton's placement in the parent's stead: with `x` 100 and `scaleX`
        // 2, a bone at 10 lands at 120.
        if (parent < 0) {
            bone.a = la * scaleX, bone.b = lb * scaleX, bone.c = lc * scaleY, bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x, bone.worldY = bone.y * scaleY + y;
            continue;
        }
        // The parent's matrix is applied to the child's. Under a parent turned 90 degrees at (5,
        // 0), a child at (10, 0) lands at (5, 10).
        const Bone& p = _bones[parent];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc, bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc, bone.d = p.c * lb + p.d * ld;
    }
}

bool Skeleton::regionCorners(int slot, std::array<float, 8>& corners, const Box& box) const {
    const RegionAttachment* region = _slots[slot].attachment;
    if (!region) return false;
    const Bone& bone = _bones[_data->slots[slot].bone];
    const float cosine = std::cos(region->rotation * kRadians), sine = std::sin(region->rotation * kRadians);
    const float w = region->width * region->scaleX, h = region->height * region->scaleY;
    // The region is centred on its own origin, hence the half. For a width of 100, a box from 0 to
    // 0.5 spans -50 to 0.
    const float left = (box.left - 0.5f) * w, right = (box.right - 0.5f) * w;
    const float bottom = (box.bottom - 0.5f) * h, top = (box.top - 0.5f) * h;
    const float local[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int i = 0; i < 4; ++i) {
        // The region's own rotation and offset come first, giving a point in the bone's space; the
        // bone's matrix then takes it to the world.
        const float px = local[i][0] * cosine - local[i][1] * sine + region->x;
        const float py = local[i][0] * sine + local[i][1] * cosine + region->y;
        corners[2 * i] = bone.a * px + bone.b * py + bone.worldX;
        corners[2 * i + 1] = bone.c * px + bone.d * py + bone.worldY;
    }
    return true;
}

}  // namespace skeleton
