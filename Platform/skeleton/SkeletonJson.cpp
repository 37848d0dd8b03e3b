/*
 * Turns JSON text into the binary layout in memory and hands those bytes to SkeletonBinary, so
 * both formats go through the same checks. readFile fetches the text, read parses it, and toBinary
 * walks the lists and writes each field in the order of the layout. Names become indices into
 * lists gathered on the way, which is why bones, slots and events are converted before whatever
 * refers to them. A fault met during conversion is thrown as Broken and ends in read as a log line
 * and a null result.
 */
#include "skeleton/SkeletonJson.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "skeleton/SkeletonBinary.h"

namespace skeleton {
namespace {

// Thrown from any depth of the conversion to abandon it; read catches it and logs its text as the
// reason.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Writes the binary layout that SkeletonBinary reads.
class Bytes {
public:
    void u8(std::uint8_t v) { _bytes.push_back(char(v)); }
    // Lowest byte first, whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(std::uint8_t(v >> (8 * i)));
    }
    // The cast keeps the bit pattern, so the root's parent -1 goes out as ff ff ff ff.
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    // Copies the float's bits instead of converting its value: 1.0 has the bits 3f800000 and goes
    // out as 00 00 80 3f.
    void f32(float v) {
        std::uint32_t raw;
        std::memcpy(&raw, &v, 4);
        u32(raw);
    }
    // The length prefix has two bytes, hence the limit of 65535, counted in bytes and not in
    // characters. "ab" goes out as 02 00 61 62.
    void str(const std::string& s) {
        if (s.size() > 0xffff) throw Broken("a name is too long");
        u8(std::uint8_t(s.size())), u8(std::uint8_t(s.size() >> 8));
        _bytes += s;
    }
    void count(std::size_t n) { u32(std::uint32_t(n)); }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// A value of any other type throws, with the key in the message. The result refers into `json`,
// which must outlive it.
const base::Json::Array& listOf(const base::Json& json, std::string_view key) {
    const base::Json& list = json[key];
    if (!list.isArray()) throw Broken(std::string("\"") + std::string(key) + "\" is not a list");
    return list.asArray();
}

/// An optional list: absent is empty.
const base::Json::Array& optionalList(const base::Json& json, std::string_view key) {
    // Static because a reference to it is returned. A key that is present but holds no list still
    // throws, through listOf.
    static const base::Json::Array kNone;
    return json.has(key) ? listOf(json, key) : kNone;
}

// The fallback stands in for an absent key only: an explicit "scaleX" of 0 stays 0, while a
// missing one becomes 1 where the caller passes 1.
float number(const base::Json& json, std::string_view key, float fallback = 0) {
    return json.has(key) ? json[key].asFloat() : fallback;
}

// Writes four bytes in every case that does not throw, as the layout has a fixed place for each
// channel. Missing channels count as 255, so [10, 20] becomes 10 20 255 255; entries after the
// fourth are ignored.
void color(Bytes& out, const base::Json& json) {
    const base::Json& rgba = json["color"];
    for (std::size_t i = 0; i < 4; ++i) {
        const int channel = rgba.isArray() && i < rgba.asArray().size() ? rgba[i].asInt() : 255;
        // Must come before the narrowing cast, which would turn 256 into 0 unnoticed.
        if (channel < 0 || channel > 255) throw Broken("a colour channel lies outside 0 to 255");
        out.u8(std::uint8_t(channel));
    }
}

/// Position of `name` in `names`.
std::uint32_t indexOf(const std::vector<std::string>& names, const std::string& name, const char* kind) {
    // The first match wins, so a duplicated name leads to its lower index. With "root" and "arm"
    // listed, "arm" gives 1.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return std::uint32_t(i);
    }
    throw Broken(std::string("no ") + kind + " \"" + name + "\"");
}

// The enumerator's own value is what gets written (Rotate 0, Translate 1, Scale 2), so reordering
// BoneProperty would change the bytes. The match is case-sensitive.
std::uint8_t propertyOf(const std::string& name) {
    if (name == "rotate") return std::uint8_t(BoneProperty::Rotate);
    if (name == "translate") return std::uint8_t(BoneProperty::Translate);
    if (name == "scale") return std::uint8_t(BoneProperty::Scale);
    throw Broken("no bone property \"" + name + "\"");
}

// Writes 1 for a stepped key and 0 for a linear one, again the enumerators' own values.
std::uint8_t curveOf(const base::Json& key) {
    return std::uint8_t(key["stepped"].asBool() ? Curve::Stepped : Curve::Linear);
}

// The output has no field tags or separators, so the order and width of the writes are all that
// gives the bytes meaning. A change here needs the same change in SkeletonBinary's reader and
// layout.
std::string toBinary(const base::Json& root) {
    if (!root.isObject()) throw Broken("it is no JSON object");
    Bytes out;
    // Written byte by byte because the magic has no length prefix, which str would add.
    for (char c : SkeletonBinary::kMagic) out.u8(std::uint8_t(c));
    out.u32(SkeletonBinary::kVersion);
    out.str(root["name"].asString());

    // Each list gets one name per item written, in the same order, so a position in it equals the
    // index in the output.
    std::vector<std::string> bones, slots, events;
    const auto& boneList = listOf(root, "bones");
    out.count(boneList.size());
    for (const auto& bone : boneList) {
        const std::string& parent = bone["parent"].asString();
        out.str(bone["name"].asString());
        // The bone joins `bones` only after this look-up, so a parent must be listed earlier;
        // naming itself or a later bone throws, unless an earlier one has the same name. That
        // keeps a parent's index below its child's.
        out.i32(bone.has("parent") ? std::int32_t(indexOf(bones, parent, "bone")) : -1);
        out.f32(number(bone, "x")), out.f32(number(bone, "y")), out.f32(number(bone, "rotation"));
        out.f32(number(bone, "scaleX", 1)), out.f32(number(bone, "scaleY", 1)), out.f32(number(bone, "length"));
        bones.push_back(bone["name"].asString());
    }
    const auto& slotList = listOf(root, "slots");
    out.count(slotList.size());
    for (const auto& slot : slotList) {
        out.str(slot["name"].asString());
        out.u32(indexOf(bones, slot["bone"].asString(), "bone"));
        color(out, slot);
        out.str(slot["attachment"].asString());
        slots.push_back(slot["name"].asString());
    }
    const auto& skinList = listOf(root, "skins");
    out.count(skinList.size());
    for (const auto& skin : skinList) {
        out.str(skin["name"].asString());
        const auto& attachments = listOf(skin, "attachments");
        out.count(attachments.size());
        for (const auto& a : attachments) {
            // The slot list is complete by now, so an attachment may name any slot, whatever the
            // order of the skins.
            out.u32(indexOf(slots, a["slot"].asString(), "slot"));
            out.str(a["name"].asString());
            out.str(a["path"].asString());
            out.f32(number(a, "x")), out.f32(number(a, "y")), out.f32(number(a, "rotation"));
            out.f32(number(a, "scaleX", 1)), out.f32(number(a, "scaleY", 1));
            out.f32(number(a, "width")), out.f32(number(a, "height"));
            color(out, a);
        }
    }
    const auto& eventList = listOf(root, "events");
    out.count(eventList.size());
    for (const auto& event : eventList) {
        out.str(event["name"].asString());
        out.i32(event["int"].asInt());
        out.f32(number(event, "float"));
        out.str(event["string"].asString());
        out.str(event["audio"].asString());
        events.push_back(event["name"].asString());
    }
    const auto& animations = listOf(root, "animations");
    out.count(animations.size());
    for (const auto& animation : animations) {
        out.str(animation["name"].asString());
        out.f32(number(animation, "duration"));
        // Unlike the top-level lists, the five lists of an animation may be absent. Their count is
        // still written, as 0, because the layout has a place for each of them.
        const auto& boneTimelines = optionalList(animation, "bones");
        out.count(boneTimelines.size());
        for (const auto& timeline : boneTimelines) {
            out.u32(indexOf(bones, timeline["bone"].asString(), "bone"));
            out.u8(propertyOf(timeline["property"].asString()));
            const auto& keys = listOf(timeline, "keys");
            out.count(keys.size());
            for (const auto& key : keys) {
                out.f32(number(key, "time")), out.f32(number(key, "a")), out.f32(number(key, "b"));
                out.u8(curveOf(key));
            }
        }
        const auto& attachmentTimelines = optionalList(animation, "attachments");
        out.count(attachmentTimelines.size());
        for (const auto& timeline : attachmentTimelines) {
            out.u32(indexOf(slots, timeline["slot"].asString(), "slot"));
            const auto& keys = listOf(timeline, "keys");
            out.count(keys.size());
            for (const auto& key : keys) {
                out.f32(number(key, "time"));
                out.str(key["attachment"].asString());
            }
        }
        const auto& colorTimelines = optionalList(animation, "colors");
        out.count(colorTimelines.size());
        for (const auto& timeline : colorTimelines) {
            out.u32(indexOf(slots, timeline["slot"].asString(), "slot"));
            const auto& keys = listOf(timeline, "keys");
            out.count(keys.size());
            for (const auto& key : keys) {
                out.f32(number(key, "time"));
                color(out, key);
                out.u8(curveOf(key));
            }
        }
        const auto& drawOrder = optionalList(animation, "drawOrder");
        out.count(drawOrder.size());
        for (const auto& key : drawOrder) {
            out.f32(number(key, "time"));
            // An absent order writes a count of 0, which stands for the setup order. With slots
            // "a" and "b", the order ["b", "a"] writes 2, then 1 and 0. The length is not compared
            // with the slot count here.
            const auto& order = optionalList(key, "order");
            out.count(order.size());
            for (const auto& slot : order) out.u32(indexOf(slots, slot.asString(), "slot"));
        }
        const auto& eventKeys = optionalList(animation, "events");
        out.count(eventKeys.size());
        for (const auto& key : eventKeys) {
            out.f32(number(key, "time"));
            out.u32(indexOf(events, key["event"].asString(), "event"));
            // A key is written with its own values; those of the event it names are not copied in.
            out.i32(key["int"].asInt());
            out.f32(number(key, "float"));
            out.str(key["string"].asString());
        }
    }
    return out.bytes();
}

}  // namespace

std::unique_ptr<SkeletonData> SkeletonJson::read(std::string_view text, const std::string& origin, float scale) {
    std::string error;
    const base::Json root = base::Json::parse(text, &error);
    try {
        // A parse error takes the same way out as a conversion error, so both are logged in one
        // place.
        if (!error.empty()) throw Broken(error);
        // The binary reader makes every further check, and logs what it refuses.
        return SkeletonBinary::read(toBinary(root), origin, scale);
    } catch (const Broken& broken) {
        base::logWarning("Skeleton {} is not read: {}", origin, broken.what());
        return nullptr;
    }
}

std::unique_ptr<SkeletonData> SkeletonJson::readFile(const std::string& path, float scale) {
    const auto text = engine::FileUtils::getInstance()->getContents(path);
    // Only a file that cannot be opened is reported as a missing asset; one that opens but holds
    // bad content is just logged.
    if (!text) {
        base::logWarning("Skeleton {} is not read: it cannot be opened", path);
        engine::MissingAssets::report("skeleton", path);
        return nullptr;
    }
    return read(*text, path, scale);
}

}  // namespace skeleton
