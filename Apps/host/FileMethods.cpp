#include <fstream>

#include "engine/core/FileUtils.h"
#include "host/Methods.h"

namespace host {
namespace {

/// Null unless the whole range lies inside the file. An offset below zero counts from the end.
std::optional<java::Bytes> readRange(const std::string& name, int64_t offset, int length) {
    const auto* files = engine::FileUtils::getInstance();
    const int64_t size = files->getFileSize(name);
    if (offset < 0) offset += size;
    if (offset < 0 || length < 0 || offset + length > size) return std::nullopt;

    std::ifstream file(files->nativePath(files->fullPathForFilename(name)), std::ios::binary);
    java::Bytes bytes(length);
    if (!file.seekg(offset).read(reinterpret_cast<char*>(bytes.data()), length)) return std::nullopt;
    return bytes;
}

/// The two little-endian words that end the file.
std::optional<java::Ints> getLastTwoIntegers(const std::string& name) {
    constexpr int kWordSize = 4;
    const auto bytes = readRange(name, -2 * kWordSize, 2 * kWordSize);
    if (!bytes) return std::nullopt;
    java::Ints words(2);
    for (int i = 0; i < 2 * kWordSize; ++i) words[i / kWordSize] |= (*bytes)[i] << (8 * (i % kWordSize));
    return words;
}

}  // namespace

void defineFileMethods(JavaTable& table) {
    table.define(java::kBinaryFileUtils, "getLastTwoIntegers", getLastTwoIntegers);
    table.define(java::kBinaryFileUtils, "loadData", [](const std::string& name, int offset, int length) {
        return offset < 0 ? std::nullopt : readRange(name, offset, length);
    });
}

}  // namespace host
