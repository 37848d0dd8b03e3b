/*
 * Turns bake records into one block of bytes and back. Writing goes front to back, noting each
 * record's range as it is appended, while reading starts from the end: the trailer locates the
 * index, and the index gives the ranges that parseRecord cuts out. Ranges are checked against the
 * bytes at hand before any span is cut, and a failure comes back as an empty optional or false.
 */
#include "BakeDataFile.h"

#include "bake/VuzSpineBakeProto.pb.h"

#include "base/Log.h"

#include <climits>

namespace bake {
namespace {

std::uint32_t littleEndianWord(const std::uint8_t* bytes) {
    // Each byte is widened before the shift, as a plain byte would become a signed int and 0x80 <<
    // 24 does not fit one. Bytes 10 02 00 00 (hex) give 0x210, or 528.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

void appendWord(std::string& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char((word >> shift) & 0xff));
}

// The parser takes lengths as signed 32-bit numbers.
bool fitsParser(std::size_t size) {
    return size <= std::size_t(INT_MAX);
}

}  // namespace

std::optional<TrailerWords> readTrailer(std::span<const std::uint8_t> lastBytes, std::uint64_t fileSize) {
    if (fileSize < kTrailerSize || lastBytes.size() < kTrailerSize) return std::nullopt;
    // Counted from the end of the span, so a caller may pass either the whole file or just its
    // tail, with the full size given apart.
    const std::uint8_t* trailer = lastBytes.data() + lastBytes.size() - kTrailerSize;
    TrailerWords words{littleEndianWord(trailer), littleEndianWord(trailer + 4)};
    // Added in 64 bits, as two large 32-bit words would wrap round and pass. In a file of 100
    // bytes the index must end by 92: offset 60 with length 32 passes, length 33 does not.
    if (std::uint64_t(words.indexOffset) + words.indexLength > fileSize - kTrailerSize) return std::nullopt;
    return words;
}

std::optional<BakeIndex> parseIndex(std::span<const std::uint8_t> indexBytes, std::uint64_t recordsEnd) {
    if (!fitsParser(indexBytes.size())) return std::nullopt;
    VuzSpineBakeProto::BakeDataIndex message;
    if (!message.ParseFromArray(indexBytes.data(), int(indexBytes.size()))) return std::nullopt;
    BakeIndex index;
    for (const auto& [name, info] : message.dataindex()) {
        // The offset is tested first, so the subtraction cannot go below zero. With recordsEnd at
        // 60, offset 50 and length 10 is kept, and length 11 is left out.
        const bool inside = info.offset() >= 0 && info.length() >= 0 && std::uint64_t(info.offset()) <= recordsEnd &&
                            std::uint64_t(info.length()) <= recordsEnd - std::uint64_t(info.offset());
        if (!inside) {
            base::logWarning("bake index: the record of \"{}\" lies outside its file", name);
            continue;
        }
        index.emplace(name, RecordRange{std::uint64_t(info.offset()), std::uint64_t(info.length())});
    }
    return index;
}

std::optional<BakeIndex> readIndex(std::span<const std::uint8_t> file, std::string_view fileNameForLog) {
    const auto trailer = readTrailer(file, file.size());
    if (!trailer) {
        base::logWarning("bake file {}: no index (the trailer is missing or points outside the file)", fileNameForLog);
        return std::nullopt;
    }
    // The index starts where the records end, so its offset is also the limit for their ranges.
    // readTrailer has already checked that this subspan lies inside the file.
    auto index = parseIndex(file.subspan(trailer->indexOffset, trailer->indexLength), trailer->indexOffset);
    if (!index) base::logWarning("bake file {}: the index does not parse", fileNameForLog);
    return index;
}

bool parseRecord(std::span<const std::uint8_t> recordBytes, VuzSpineBakeProto::VuzAnimationBakeModel& record) {
    record.Clear();
    if (!fitsParser(recordBytes.size()) || !record.ParseFromArray(recordBytes.data(), int(recordBytes.size()))) {
        // A failed parse can leave the fields read so far in the message, so it is emptied again.
        record.Clear();
        return false;
    }
    return true;
}

bool parseRecord(std::span<const std::uint8_t> file, const RecordRange& range,
                 VuzSpineBakeProto::VuzAnimationBakeModel& record) {
    // Compared by subtraction because offset + length could wrap in 64 bits.
    if (range.offset > file.size() || range.length > file.size() - range.offset) {
        record.Clear();
        return false;
    }
    return parseRecord(file.subspan(std::size_t(range.offset), std::size_t(range.length)), record);
}

std::string composeFile(const std::map<std::string, VuzSpineBakeProto::VuzAnimationBakeModel>& records) {
    std::string out;
    VuzSpineBakeProto::BakeDataIndex index;
    for (const auto& [name, record] : records) {
        VuzSpineBakeProto::DataInfo info;
        // The offset is the size before appending: records of 5 and 7 bytes get offsets 0 and 5,
        // and the index then starts at 12.
        info.set_offset(std::int64_t(out.size()));
        const std::size_t before = out.size();
        record.AppendToString(&out);
        info.set_length(std::int64_t(out.size() - before));
        (*index.mutable_dataindex())[name] = info;
    }
    const auto indexOffset = std::uint32_t(out.size());
    const std::size_t before = out.size();
    index.AppendToString(&out);
    const auto indexLength = std::uint32_t(out.size() - before);
    // Offset first, then length, each low byte first: the order in which readTrailer takes them.
    appendWord(out, indexOffset);
    appendWord(out, indexLength);
    return out;
}

}  // namespace bake
