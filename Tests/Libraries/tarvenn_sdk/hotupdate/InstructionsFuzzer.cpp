/*
 * Feeds arbitrary bytes as JSON to the patch and key-value handlers on one shared state, which
 * must then survive serializing and parsing.
 */
#include <cstdlib>

#include "tarvenn_sdk/TarVennClass/hotupdate/Instructions.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    const auto json = base::Json::parse({data, size});
    TRHotUpdate::DownloadState state;
    TRHotUpdate::processPatch(state, json, "/dir");
    TRHotUpdate::processKeyValueUpdate(state, json);
    if (!state.ParseFromString(state.SerializeAsString())) std::abort();
    return 0;
}
