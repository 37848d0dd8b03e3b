#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skeleton {

/// Colour of a slot or attachment, each channel 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

/// A bone's pose relative to its parent: position in pixels, rotation in degrees counter-clockwise.
struct BoneData {
    std::string name;
    int parent = -1;  // Always below the bone's own index, so bones can be posed in order.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment;  // Shown in the setup pose; empty for none.
};

/// A rectangle of an atlas region, placed on its bone. The size is the region's original size, in pixels.
struct RegionAttachment {
    std::string name;
    std::string path;  // The atlas region; the name when the file gives none.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color;
};

/// The attachments of one look of the skeleton, by slot and attachment name.
struct SkinData {
    std::string name;
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;

    const RegionAttachment* find(int slot, const std::string& attachment) const {
        const auto found = attachments.find({slot, attachment});
        return found == attachments.end() ? nullptr : &found->second;
    }
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;  // Empty when the event plays no sound.

    const std::string& getName() const { return name; }
    const std::string& getAudioPath() const { return audioPath; }
};

enum class Curve : uint8_t { Linear, Stepped };

enum class BoneProperty : uint8_t { Rotate, Translate, Scale };

/// Keyed values of one bone property: rotation in degrees (a only), a translation or a scale (a, b).
struct BoneTimeline {
    struct Key {
        float time, a, b;
        Curve curve;
    };
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<Key> keys;
};

struct AttachmentTimeline {
    struct Key {
        float time;
        std::string attachment;  // Empty hides the slot.
    };
    int slot = 0;
    std::vector<Key> keys;
};

struct ColorTimeline {
    struct Key {
        float time;
        Color color;
        Curve curve;
    };
    int slot = 0;
    std::vector<Key> keys;
};

/// From its time on, slots are drawn in `order` (slot indices, back to front); an empty order is the setup order.
struct DrawOrderKey {
    float time;
    std::vector<int> order;
};

struct EventKey {
    float time;
    int event;
    int intValue;
    float floatValue;
    std::string stringValue;
};

/// Keyed changes of a skeleton over `duration` seconds. Keys of each timeline are in time order.
class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
    std::vector<ColorTimeline> colors;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<EventKey> events;

    const std::string& getName() const { return name; }
    float getDuration() const { return duration; }
};

/// What a skeleton file holds: the setup pose, skins, events and animations, in file order. Shared by every
/// skeleton made from it and never changed by them.
class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // The first is the default skin, whose attachments any other skin falls back to.
    std::vector<EventData> events;
    std::vector<std::unique_ptr<Animation>> animations;

    const Animation* findAnimation(const std::string& animation) const;
    const SkinData* findSkin(const std::string& skin) const;
    int findBone(const std::string& bone) const;
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return animations; }
};

}  // namespace skeleton
