/*
 * Decodes a binary skeleton file into `SkeletonData`, checking each value as it is read. A cursor
 * walks the bytes once in file order, and the first problem throws `Broken`, which `read` turns
 * into a log line, a stored error text and null. Sections must be read in order, because later
 * ones hold indices into the bones, slots and events read before them. Lengths are scaled only
 * after the whole file has been accepted, so callers get either complete data or none.
 */
#include "skeleton/SkeletonBinary.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"

namespace skeleton {

namespace {

// One per thread, so reads on different threads don't overwrite each other's message.
thread_local std::string gLastError;

/// Thrown inside the reader only; `read` turns it into its log line.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads little-endian values from borrowed bytes, which must outlive it. `_at` never passes the
// end, so the subtractions that find the bytes left cannot wrap.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : _bytes(bytes) {}

    size_t offset() const { return _at; }
    bool atEnd() const { return _at == _bytes.size(); }

    void take(void* into, size_t size) {
        // Compares with what is left instead of adding to `_at`, a sum that could overflow. A
        // failed take leaves the position where it was, so the logged byte is where that value
        // starts.
        if (_bytes.size() - _at < size) throw Broken("the file ends early");
        std::memcpy(into, _bytes.data() + _at, size);
        _at += size;
    }
    uint8_t u8() {
        uint8_t value;
        take(&value, 1);
        return value;
    }
    uint32_t u32() {
        uint8_t b[4];
        take(b, 4);
        // Built byte by byte, so the result does not depend on the machine's byte order: 1, 2, 0,
        // 0 gives 513. The top byte is made unsigned first, because shifting a promoted int into
        // its sign bit would be wrong from 128 up.
        return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const uint32_t raw = u32();
        float value;
        std::memcpy(&value, &raw, 4);
        // NaN must stop here, since every comparison with it is false and it would slip through
        // range checks such as `checkTimes`.
        if (!std::isfinite(value)) throw Broken("a number is not finite");
        return value;
    }
    std::string string() {
        uint8_t b[2];
        take(b, 2);
        const size_t size = b[0] | b[1] << 8;
        // Checked by hand because `substr` would quietly return a shorter string at the end of the
        // file.
        if (_bytes.size() - _at < size) throw Broken("the file ends early");
        std::string value(_bytes.substr(_at, size));
        _at += size;
        return value;
    }
    /// A count, bounded by what the rest of the file could hold at `least` bytes an item.
    size_t count(size_t least) {
        const size_t value = u32();
        // Stops a corrupt count before it drives a long loop. With 100 bytes left and 30 an item,
        // 3 is accepted and 4 throws.
        if (value > (_bytes.size() - _at) / std::max<size_t>(least, 1)) throw Broken("a count exceeds the file");
        return value;
    }
    /// An index below `size`.
    int index(size_t size, const char* what) {
        const uint32_t value = u32();
        // With `size` 0 every value throws, so a file without events cannot hold an event key.
        if (value >= size) throw Broken(std::string("a ") + what + " index is out of range");
        return static_cast<int>(value);
    }
    Color color() {
        Color c;
        c.r = u8() / 255.f;
        c.g = u8() / 255.f;
        c.b = u8() / 255.f;
        c.a = u8() / 255.f;
        return c;
    }
    Curve curve() {
        const uint8_t value = u8();
        // Tested before the cast, so no value outside the enum gets into a key.
        if (value > static_cast<uint8_t>(Curve::Stepped)) throw Broken("an unknown curve");
        return static_cast<Curve>(value);
    }

private:
    std::string_view _bytes;
    size_t _at = 0;
};

/// Key times run forwards and lie within the animation.
template <typename Keys>
void checkTimes(const Keys& keys, float duration) {
    // Starting at 0 also refuses negative times. Equal times pass: 0, 0.5, 0.5 is accepted for a
    // duration of 1, while 0.5, 0.4 throws.
    float last = 0;
    for (const auto& key : keys) {
        if (key.time < last || key.time > duration) throw Broken("a key's time is out of order");
        last = key.time;
    }
}

// Needs the bones, slots and events of `data` already read, as their counts bound the indices
// here. It fills `animation` in place; on a throw the half-filled one is dropped with the rest of
// the data.
void readAnimation(Cursor& in, SkeletonData& data, Animation& animation) {
    animation.name = in.string();
    animation.duration = in.f32();
    if (animation.duration < 0) throw Broken("a duration is negative");
    for (size_t n = in.count(14); n--;) {
        BoneTimeline& timeline = animation.bones.emplace_back();
        timeline.bone = in.index(data.bones.size(), "bone");
        const uint8_t property = in.u8();
        if (property > static_cast<uint8_t>(BoneProperty::Scale)) throw Broken("an unknown bone property");
        timeline.property = static_cast<BoneProperty>(property);
        for (size_t k = in.count(13); k--;) {
            // Declarators, and the items of a braced list, are evaluated left to right, so the
            // reads follow the file. As plain function arguments their order would not be fixed.
            const float time = in.f32(), a = in.f32(), b = in.f32();
            timeline.keys.push_back({time, a, b, in.curve()});
        }
        checkTimes(timeline.keys, animation.duration);
    }
    for (size_t n = in.count(8); n--;) {
        AttachmentTimeline& timeline = animation.attachments.emplace_back();
        timeline.slot = in.index(data.slots.size(), "slot");
        for (size_t k = in.count(6); k--;) {
            const float time = in.f32();
            timeline.keys.push_back({time, in.string()});
        }
        checkTimes(timeline.keys, animation.duration);
    }
    for (size_t n = in.count(8); n--;) {
        ColorTimeline& timeline = animation.colors.emplace_back();
        timeline.slot = in.index(data.slots.size(), "slot");
        for (size_t k = in.count(9); k--;) {
            const float time = in.f32();
            const Color color = in.color();
            timeline.keys.push_back({time, color, in.curve()});
        }
        checkTimes(timeline.keys, animation.duration);
    }
    for (size_t n = in.count(8); n--;) {
        DrawOrderKey& key = animation.drawOrder.emplace_back();
        key.time = in.f32();
        const size_t size = in.count(4);
        // An empty order is allowed and kept as a key with no slots.
        if (size != 0 && size != data.slots.size()) throw Broken("a draw order does not list every slot");
        std::vector<bool> seen(size);
        for (size_t i = 0; i < size; ++i) {
            const int slot = in.index(size, "slot");
            // With the size equal to the slot count and no repeats, the list must be a
            // permutation. For three slots, 2 0 1 passes and 2 0 2 throws.
            if (seen[slot]) throw Broken("a draw order lists a slot twice");
            seen[slot] = true;
            key.order.push_back(slot);
        }
    }
    checkTimes(animation.drawOrder, animation.duration);
    for (size_t n = in.count(18); n--;) {
        EventKey key;
        key.time = in.f32();
        key.event = in.index(data.events.size(), "event");
        key.intValue = in.i32();
        key.floatValue = in.f32();
        key.stringValue = in.string();
        animation.events.push_back(std::move(key));
    }
    checkTimes(animation.events, animation.duration);
}

std::unique_ptr<SkeletonData> parse(Cursor& in) {
    char magic[4];
    in.take(magic, 4);
    if (std::string_view(magic, 4) != SkeletonBinary::kMagic) throw Broken("it is not a skeleton file");
    if (in.u32() != SkeletonBinary::kVersion) throw Broken("its version is not 1");
    auto data = std::make_unique<SkeletonData>();
    data->name = in.string();
    // 30 is the smallest bone: 2 bytes of name length, 4 of parent and six floats of 4.
    for (size_t n = in.count(30); n--;) {
        BoneData bone;
        bone.name = in.string();
        bone.parent = in.i32();
        const int own = static_cast<int>(data->bones.size());
        // Only the first bone may, and must, have parent -1; bone 2 may have 0 or 1. This rules
        // out cycles and lets `Skeleton::updateWorldTransform` go through the bones once, in
        // order.
        if (bone.parent < -1 || bone.parent >= own || (bone.parent == -1) != (own == 0))
            throw Broken("a bone's parent is not an earlier bone");
        bone.x = in.f32(), bone.y = in.f32(), bone.rotation = in.f32();
        bone.scaleX = in.f32(), bone.scaleY = in.f32(), bone.length = in.f32();
        data->bones.push_back(std::move(bone));
    }
    if (data->bones.empty()) throw Broken("it has no bones");
    for (size_t n = in.count(12); n--;) {
        SlotData slot;
        slot.name = in.string();
        slot.bone = in.index(data->bones.size(), "bone");
        slot.color = in.color();
        slot.attachment = in.string();
        data->slots.push_back(std::move(slot));
    }
    for (size_t n = in.count(6); n--;) {
        SkinData& skin = data->skins.emplace_back();
        skin.name = in.string();
        for (size_t k = in.count(40); k--;) {
            RegionAttachment region;
            const int slot = in.index(data->slots.size(), "slot");
            region.name = in.string();
            region.path = in.string();
            // An empty path means the picture has the attachment's own name.
            if (region.path.empty()) region.path = region.name;
            region.x = in.f32(), region.y = in.f32(), region.rotation = in.f32();
            region.scaleX = in.f32(), region.scaleY = in.f32(), region.width = in.f32(), region.height = in.f32();
            region.color = in.color();
            // `std::move` is only a cast here, so the name is still intact when the key is built
            // from it. A later region with the same slot and name replaces the earlier one.
            skin.attachments[{slot, region.name}] = std::move(region);
        }
    }
    for (size_t n = in.count(16); n--;) {
        EventData event;
        event.name = in.string();
        event.intValue = in.i32();
        event.floatValue = in.f32();
        event.stringValue = in.string();
        event.audioPath = in.string();
        data->events.push_back(std::move(event));
    }
    for (size_t n = in.count(26); n--;) {
        auto animation = std::make_unique<Animation>();
        readAnimation(in, *data, *animation);
        data->animations.push_back(std::move(animation));
    }
    // Leftover bytes mean the file and this reader disagree about the layout, so it is refused
    // even though every section was read.
    if (!in.atEnd()) throw Broken("bytes follow its end");
    // A setup attachment must exist in the default skin, or the slot would show a name with no picture.
    for (size_t i = 0; i < data->slots.size(); ++i) {
        // This has to wait until now, since slots come before skins in the file.
        const auto& name = data->slots[i].attachment;
        if (!name.empty() && (data->skins.empty() || !data->skins[0].find(static_cast<int>(i), name)))
            throw Broken("slot \"" + data->slots[i].name + "\" shows an attachment that no skin holds");
    }
    return data;
}

// Scales positions and sizes but not rotations, scale factors or times. At 0.5, a bone at x 40
// moves to 20, a region 100 wide becomes 50, and a translate key of 10 becomes 5; rotate and scale
// keys stay as they are.
void scaleLengths(SkeletonData& data, float scale) {
    if (scale == 1) return;
    for (BoneData& bone : data.bones) bone.x *= scale, bone.y *= scale, bone.length *= scale;
    for (SkinData& skin : data.skins)
        for (auto& [key, region] : skin.attachments)
            region.x *= scale, region.y *= scale, region.width *= scale, region.height *= scale;
    for (auto& animation : data.animations)
        for (BoneTimeline& timeline : animation->bones)
            if (timeline.property == BoneProperty::Translate)
                for (auto& key : timeline.keys) key.a *= scale, key.b *= scale;
}

}  // namespace

std::unique_ptr<SkeletonData> SkeletonBinary::read(std::string_view bytes, const std::string& origin, float scale) {
    // Declared outside the `try` so that the handler can still ask for the offset.
    Cursor in(bytes);
    try {
        auto data = parse(in);
        scaleLengths(*data, scale);
        // Cleared on success, so `lastError` speaks of this thread's latest read and not of an
        // older failure.
        gLastError.clear();
        return data;
    } catch (const Broken& broken) {
        gLastError = broken.what();
        base::logWarning("Skeleton {} is not read: {} (byte {})", origin, broken.what(), in.offset());
        return nullptr;
    }
}

std::unique_ptr<SkeletonData> SkeletonBinary::readFile(const std::string& path, float scale) {
    const auto bytes = engine::FileUtils::getInstance()->getContents(path);
    if (!bytes) {
        gLastError = "it cannot be opened";
        base::logWarning("Skeleton {} is not read: it cannot be opened", path);
        engine::MissingAssets::report("skeleton", path);
        return nullptr;
    }
    // The bytes are released on return. That is fine because the cursor copies strings out, so the
    // data keeps no views into them.
    return read(*bytes, path, scale);
}

// Empty after a successful read. The reference is to the calling thread's string, which its next
// read changes, so copy the text to keep it.
const std::string& SkeletonBinary::lastError() {
    return gLastError;
}

}  // namespace skeleton
