/*
 * Decodes arbitrary bytes as a picture and asks a decoded one whether it is opaque.
 */
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto image = engine::Image::decode({data, size})) image->isOpaque();
    return 0;
}
