#include "support/scenes/SceneNumbers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace support {

namespace {

using Field = SceneNumbers::Field;

enum Wire : uint8_t { kVarint = 0, kFixed64 = 1, kBytes = 2, kFixed32 = 5 };
/// Beyond the field numbers of the format, so that few texts read as messages.
constexpr uint32_t kHighestField = 128;
/// The string table of the file's message.
constexpr uint32_t kStringTable = 2;

bool readVarint(std::string_view& data, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (data.empty()) return false;
        const auto byte = static_cast<uint8_t>(data.front());
        data.remove_prefix(1);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

uint64_t readFixed(std::string_view& data, size_t size) {
    uint64_t value = 0;
    std::memcpy(&value, data.data(), size);  // little-endian, as the machine
    data.remove_prefix(size);
    return value;
}

/// False when the bytes do not read whole as a message.
bool readMessage(std::string_view data, std::vector<Field>& fields, bool top) {
    while (!data.empty()) {
        uint64_t tag = 0;
        if (!readVarint(data, tag)) return false;
        Field field;
        field.number = static_cast<uint32_t>(tag >> 3);
        field.wire = static_cast<uint8_t>(tag & 7);
        if (field.number == 0 || field.number > kHighestField) return false;
        switch (field.wire) {
            case kVarint:
                if (!readVarint(data, field.value)) return false;
                break;
            case kFixed64:
            case kFixed32: {
                const size_t size = field.wire == kFixed32 ? 4 : 8;
                if (data.size() < size) return false;
                field.value = readFixed(data, size);
                break;
            }
            case kBytes: {
                uint64_t length = 0;
                if (!readVarint(data, length) || length > data.size()) return false;
                field.bytes = data.substr(0, length);
                data.remove_prefix(length);
                if (!(top && field.number == kStringTable) && !field.bytes.empty()) {
                    field.isMessage = readMessage(field.bytes, field.children, false);
                    if (!field.isMessage) field.children.clear();
                }
                break;
            }
            default: return false;
        }
        fields.push_back(std::move(field));
    }
    return true;
}

/// A field of a message of the format, as the format's description gives it.
struct FormatField {
    enum Kind { kOther, kFloat, kWhole, kMessage };
    uint32_t number = 0;
    Kind kind = kOther;
    bool repeated = false;
    /// The choice (oneof) that it is a member of, or -1.
    int64_t choice = -1;
    /// A message field's type, by its full name.
    std::string type;
};

/// The fields of each message of the format, by the message's full name, such as ".SandoveInfo.Node".
using Format = std::map<std::string, std::vector<FormatField>>;

/// The messages' fields of a description, as protoc writes it (a set of file descriptions), into `format`.
void describe(const std::vector<Field>& message, const std::string& name, Format& format) {
    // A message's description: 1 its name, 2 its fields, 3 the messages declared in it. A field's: 3 its number, 4
    // its label (3 repeated), 5 its type, 6 the name of its message's type, 9 its choice.
    enum : uint32_t { kName = 1, kFields = 2, kNested = 3 };
    std::vector<FormatField>& fields = format[name];
    for (const Field& part : message) {
        if (part.number == kNested) {
            for (const Field& nested : part.children) {
                if (nested.number == kName) describe(part.children, name + "." + std::string(nested.bytes), format);
            }
        }
        if (part.number != kFields) continue;
        FormatField field;
        for (const Field& item : part.children) {
            switch (item.number) {
                case 3: field.number = static_cast<uint32_t>(item.value); break;
                case 4: field.repeated = item.value == 3; break;
                case 5: {
                    constexpr uint64_t kFloatType = 2, kMessageType = 11;
                    // int64, uint64, int32, bool, uint32, enum, sint32, sint64: varints
                    constexpr uint64_t kWholeTypes[] = {3, 4, 5, 8, 13, 14, 17, 18};
                    if (item.value == kFloatType) field.kind = FormatField::kFloat;
                    if (item.value == kMessageType) field.kind = FormatField::kMessage;
                    if (std::find(std::begin(kWholeTypes), std::end(kWholeTypes), item.value) != std::end(kWholeTypes))
                        field.kind = FormatField::kWhole;
                    break;
                }
                case 6: field.type = item.bytes; break;
                case 9: field.choice = static_cast<int64_t>(item.value); break;
            }
        }
        fields.push_back(std::move(field));
    }
}

/// The scene format, read once from the description that the build writes of it.
const Format& sceneFormat() {
    static const Format format = [] {
        std::ifstream in(BUBBLE_SCENE_FORMAT, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string set = bytes.str();
        std::vector<Field> files;
        if (!in || !readMessage(set, files, false)) {
            throw std::runtime_error(fmt::format("cannot read the scene format's description {}", BUBBLE_SCENE_FORMAT));
        }
        // A file's description: 2 its package, 4 its messages.
        Format described;
        for (const Field& file : files) {
            std::string package;
            for (const Field& part : file.children) {
                if (part.number == 2) package = part.bytes;
            }
            for (const Field& part : file.children) {
                if (part.number != 4) continue;
                for (const Field& item : part.children) {
                    if (item.number == 1)
                        describe(part.children, "." + package + "." + std::string(item.bytes), described);
                }
            }
        }
        return described;
    }();
    return format;
}

/// Messages left out that a number left out may lie in, one inside another: a keyframe's easing, its options and
/// their timing curve.
constexpr size_t kDeepestAbsent = 3;

/// Adds to `absent` each number field of the message of type `type` that the file leaves out, the message being
/// left out itself, held by `parent` through the fields `through`.
void addAbsentMessage(const Format& format, const std::string& type, const std::vector<Field>* parent,
                      std::vector<uint32_t>& through, const std::string& path,
                      std::vector<SceneNumbers::Absent>& absent) {
    const auto described = format.find(type);
    if (described == format.end()) return;
    for (const FormatField& field : described->second) {
        if (field.repeated) continue;
        const std::string at = fmt::format("{}/+{}", path, field.number);
        through.push_back(field.number);
        if (field.kind == FormatField::kFloat || field.kind == FormatField::kWhole) {
            absent.push_back({parent, through, field.kind == FormatField::kFloat, at});
        } else if (field.kind == FormatField::kMessage && through.size() < kDeepestAbsent + 1) {
            addAbsentMessage(format, field.type, parent, through, at, absent);
        }
        through.pop_back();
    }
}

/// Adds to `absent` each number that the message `fields`, of type `type`, and the messages it holds, leave out.
void addAbsent(const Format& format, const std::string& type, const std::vector<Field>& fields, const std::string& path,
               std::vector<SceneNumbers::Absent>& absent) {
    const auto described = format.find(type);
    if (described == format.end()) return;
    std::vector<int64_t> chosen;
    for (const FormatField& field : described->second) {
        const bool held = std::any_of(fields.begin(), fields.end(),
                                      [&](const Field& present) { return present.number == field.number; });
        if (held && field.choice >= 0) chosen.push_back(field.choice);
    }
    for (const FormatField& field : described->second) {
        const std::string at =
            path.empty() ? fmt::format("{}", field.number) : fmt::format("{}/{}", path, field.number);
        bool held = false;
        for (const Field& present : fields) {
            if (present.number != field.number) continue;
            held = true;
            // An empty message is held as no bytes at all.
            if (field.kind == FormatField::kMessage && present.wire == kBytes &&
                (present.isMessage || present.bytes.empty())) {
                addAbsent(format, field.type, present.children, at, absent);
            }
        }
        if (held || field.repeated) continue;
        if (field.choice >= 0 && std::find(chosen.begin(), chosen.end(), field.choice) != chosen.end()) continue;
        const std::string left =
            path.empty() ? fmt::format("+{}", field.number) : fmt::format("{}/+{}", path, field.number);
        std::vector<uint32_t> through{field.number};
        if (field.kind == FormatField::kFloat || field.kind == FormatField::kWhole) {
            absent.push_back({&fields, through, field.kind == FormatField::kFloat, left});
        } else if (field.kind == FormatField::kMessage) {
            addAbsentMessage(format, field.type, &fields, through, left, absent);
        }
    }
}

/// The bytes of a number left out, given `value`, with the messages left out around it, to be added to its parent.
std::string absentBytes(const SceneNumbers::Absent& number, uint64_t value);

void writeVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::string absentBytes(const SceneNumbers::Absent& number, uint64_t value) {
    std::string out;
    writeVarint(out, (static_cast<uint64_t>(number.fields.back()) << 3) | (number.isFloat ? kFixed32 : kVarint));
    if (number.isFloat) {
        const auto bits = static_cast<uint32_t>(value);
        out.append(reinterpret_cast<const char*>(&bits), 4);
    } else {
        writeVarint(out, value);
    }
    for (size_t i = number.fields.size() - 1; i-- > 0;) {
        std::string outer;
        writeVarint(outer, (static_cast<uint64_t>(number.fields[i]) << 3) | kBytes);
        writeVarint(outer, out.size());
        out = outer + out;
    }
    return out;
}

/// Visits the numbers in order, each with its field, and the path of field numbers to it.
void visitNumbers(const std::vector<Field>& fields, std::vector<uint32_t>& path,
                  const std::function<void(const Field&, const std::vector<uint32_t>&)>& visit) {
    for (const Field& field : fields) {
        path.push_back(field.number);
        if (field.wire == kVarint || field.wire == kFixed32) visit(field, path);
        if (field.isMessage) visitNumbers(field.children, path, visit);
        path.pop_back();
    }
}

/// The message again, with the number counted `target` given `value`, or with `absent`, if given, added where it
/// belongs; `count` counts the numbers written.
void writeMessage(const std::vector<Field>& fields, size_t target, uint64_t value, size_t& count, std::string& out,
                  const SceneNumbers::Absent* absent) {
    for (const Field& field : fields) {
        writeVarint(out, (static_cast<uint64_t>(field.number) << 3) | field.wire);
        switch (field.wire) {
            case kVarint: writeVarint(out, count++ == target ? value : field.value); break;
            case kFixed32: {
                const auto bits = static_cast<uint32_t>(count++ == target ? value : field.value);
                out.append(reinterpret_cast<const char*>(&bits), 4);
                break;
            }
            case kFixed64: out.append(reinterpret_cast<const char*>(&field.value), 8); break;
            default: {
                if (!field.isMessage && !(absent && absent->parent == &field.children)) {
                    writeVarint(out, field.bytes.size());
                    out.append(field.bytes);
                    break;
                }
                std::string inner;
                writeMessage(field.children, target, value, count, inner, absent);
                writeVarint(out, inner.size());
                out.append(inner);
            }
        }
    }
    if (absent && absent->parent == &fields) out += absentBytes(*absent, value);
}

}  // namespace

SceneNumbers::SceneNumbers(std::string_view message) : _message(message) {
    if (!readMessage(_message, _fields, true)) throw std::invalid_argument("no message");
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [this](const Field& field, const auto&) { _floats.push_back(field.wire == kFixed32); });
    _count = _floats.size();
    addAbsent(sceneFormat(), ".SandoveInfo.VuzFile", _fields, "", _absent);
}

bool SceneNumbers::isFloat(size_t number) const {
    return number < _count ? _floats[number] : _absent.at(number - _count).isFloat;
}

float SceneNumbers::floatAt(size_t number) const {
    float found = 0;
    if (number >= _count) return found;
    size_t index = 0;
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [&](const Field& field, const auto&) {
        if (index++ == number) found = std::bit_cast<float>(static_cast<uint32_t>(field.value));
    });
    return found;
}

int64_t SceneNumbers::intAt(size_t number) const {
    int64_t found = 0;
    if (number >= _count) return found;
    size_t index = 0;
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [&](const Field& field, const auto&) {
        if (index++ == number) found = static_cast<int64_t>(field.value);
    });
    return found;
}

std::string SceneNumbers::pathOf(size_t number) const {
    if (number >= _count) return _absent.at(number - _count).path;
    std::string found;
    size_t index = 0;
    std::vector<uint32_t> path;
    visitNumbers(_fields, path, [&](const Field&, const std::vector<uint32_t>& at) {
        if (index++ == number) found = fmt::format("{}", fmt::join(at, "/"));
    });
    return found;
}

std::string SceneNumbers::withFloat(size_t number, float value) const {
    return write(number, std::bit_cast<uint32_t>(value));
}

std::string SceneNumbers::withInt(size_t number, int32_t value) const {
    // A negative int32 is written as its 64-bit extension, as the format's writers do.
    return write(number, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

std::string SceneNumbers::write(size_t target, uint64_t value) const {
    std::string out;
    size_t count = 0;
    const Absent* absent = target >= _count ? &_absent.at(target - _count) : nullptr;
    writeMessage(_fields, target, value, count, out, absent);
    return out;
}

}  // namespace support
