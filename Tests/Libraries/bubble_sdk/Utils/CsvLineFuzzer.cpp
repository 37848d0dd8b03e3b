/*
 * Feeds arbitrary bytes to the line splitter and traps unless empty input, and only that, yields
 * no cells.
 */
#include <cstdint>

#include "bubble_sdk/Utils/ConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> cells;
    ConfigData::splitLine(std::string(data, data + size), cells);
    if (cells.empty() != (size == 0)) __builtin_trap();
    return 0;
}
