/*
 * Parses any bytes, writes the result and aborts if reading it back changes its type.
 */
#include <cstdlib>

#include "base/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    const auto json = base::Json::parse({data, size});
    if (base::Json::parse(json.dump()).type() != json.type()) std::abort();
    return 0;
}
