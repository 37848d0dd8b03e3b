/*
 * Feeds arbitrary bytes to the playability check and ignores its verdict.
 */
#include <cstdint>

#include "bubble/level/record/ScreenRecordPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScreenRecordPlayer::isPlayable(std::string(data, data + size));
    return 0;
}
