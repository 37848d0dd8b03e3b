/*
 * Parses arbitrary bytes as properties text, without asking for the error message.
 */
#include <cstdint>

#include "engine/render/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Properties::parse({reinterpret_cast<const char*>(data), size});
    return 0;
}
