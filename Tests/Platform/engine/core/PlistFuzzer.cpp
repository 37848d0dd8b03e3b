/*
 * Parses arbitrary bytes as a plist and as a rectangle, writing back what parses.
 */
#include "engine/core/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    if (const auto value = engine::plist::parse({data, size})) engine::plist::write(*value);
    engine::plist::parseRect({data, size});
    return 0;
}
