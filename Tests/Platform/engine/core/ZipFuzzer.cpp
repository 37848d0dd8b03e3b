/*
 * Opens arbitrary bytes as an archive and reads each entry it lists.
 */
#include "engine/core/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    auto reader = engine::ZipReader::fromBytes({data, size});
    for (const auto& entry : reader.entries()) reader.read(entry);
    return 0;
}
