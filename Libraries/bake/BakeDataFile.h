#pragma once

// Reading and writing the layout of a bake data file (".vb"): records back to back, the index, and the trailer that
// locates the index. A file comes from outside: nothing here reads past the bytes it is given, and a range that lies
// outside them is treated as missing.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VuzSpineBakeProto {
class VuzAnimationBakeModel;
}

namespace bake {

/// Where one record lies in its file, in bytes from the file's first byte.
struct RecordRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool operator==(const RecordRange&) const = default;
};

/// Animation name to record range, for every record whose range lies inside the records area of its file.
using BakeIndex = std::map<std::string, RecordRange, std::less<>>;

inline constexpr std::size_t kTrailerSize = 8;
inline constexpr std::string_view kBakeFileExtension = ".vb";

/// The index offset and length that the last 8 bytes of a file name; none for a file shorter than the trailer or
/// whose index does not lie between the start of the file and the trailer.
struct TrailerWords {
    std::uint32_t indexOffset = 0;
    std::uint32_t indexLength = 0;
};
std::optional<TrailerWords> readTrailer(std::span<const std::uint8_t> lastBytes, std::uint64_t fileSize);

/// Parses the serialized index. Entries whose range ends past `recordsEnd` are left out, and logged. None when the
/// index does not parse.
std::optional<BakeIndex> parseIndex(std::span<const std::uint8_t> indexBytes, std::uint64_t recordsEnd);

/// The trailer and the index of a whole file in memory. None for a file with no usable index (logged once).
std::optional<BakeIndex> readIndex(std::span<const std::uint8_t> file, std::string_view fileNameForLog = {});

/// Parses one record from its bytes; false when they do not parse as a whole (nothing partial is kept).
bool parseRecord(std::span<const std::uint8_t> recordBytes, VuzSpineBakeProto::VuzAnimationBakeModel& record);

/// Parses the record that `range` names inside `file`; false when the range lies outside it or does not parse.
bool parseRecord(std::span<const std::uint8_t> file, const RecordRange& range,
                 VuzSpineBakeProto::VuzAnimationBakeModel& record);

/// The bytes of a whole file holding these records, keyed by animation name: records, index, trailer.
std::string composeFile(const std::map<std::string, VuzSpineBakeProto::VuzAnimationBakeModel>& records);

}  // namespace bake
