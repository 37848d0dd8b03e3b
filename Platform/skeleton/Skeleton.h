#pragma once

#include <array>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

/// Part of an attachment's rectangle, as fractions of its width and height from its bottom left corner.
struct Box {
    float left = 0, bottom = 0, right = 1, top = 1;
};

/// One posed instance of skeleton data, which it borrows: bones in local and world form, what each slot shows,
/// and the order slots are drawn in. Animations write the local pose; `updateWorldTransform` derives the rest.
class Skeleton {
public:
    struct Bone {
        float x, y, rotation, scaleX, scaleY;
        // World transform: a point (px, py) of the bone lies at (a px + b py + worldX, c px + d py + worldY).
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    };
    struct Slot {
        Color color;
        std::string attachmentName;
        const RegionAttachment* attachment = nullptr;
    };

    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& getData() const { return *_data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }
    /// Slot indices, back to front.
    std::vector<int>& drawOrder() { return _drawOrder; }
    const std::vector<int>& drawOrder() const { return _drawOrder; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// Shows a skin by name, keeping the attachments that slots show where the new skin has them. False, and no
    /// change, for a name the data lacks. An empty name goes back to the default skin.
    bool setSkin(const std::string& skin);
    const SkinData* getSkin() const { return _skin; }

    /// The attachment of that name for a slot, from the current skin, else from the default skin.
    const RegionAttachment* getAttachment(int slot, const std::string& attachment) const;
    /// Shows an attachment in a slot; an empty name or one no skin holds leaves the slot empty.
    void setAttachment(int slot, const std::string& attachment);

    void updateWorldTransform();

    /// The four corners of that part of the slot's region in world space, counter-clockwise from bottom-left, as x, y
    /// pairs. False when the slot shows nothing.
    bool regionCorners(int slot, std::array<float, 8>& corners, const Box& box = Box()) const;

    float x = 0, y = 0, scaleX = 1, scaleY = 1;  // Placement of the root, applied by `updateWorldTransform`.

private:
    const SkeletonData* _data;
    const SkinData* _skin = nullptr;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _drawOrder;
};

}  // namespace skeleton
