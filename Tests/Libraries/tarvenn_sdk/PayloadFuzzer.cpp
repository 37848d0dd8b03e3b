#include <cstdlib>

#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TarvennTool::decrypt(text);
    TarvennTool::decompress(text);
    if (TarvennTool::decrypt(TarvennTool::encrypt(text)) != text.c_str()) std::abort();
    return 0;
}
