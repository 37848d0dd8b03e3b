// A level's board as the pack stores it, a scrambled message, read through MLevelData as the first level.

#include <stdexcept>

#include "bubble/data/MLevelData.h"
#include "support/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeAsset("level1.lvdat2", {reinterpret_cast<const char*>(data), size});
    MLevelData* levels = MLevelData::getInstance();
    levels->reloadData();
    levels->getLevelWidth(0, 0);
    levels->getLevelHeight(0, 0);
    levels->getLevelStaggerIndex(0, 0);
    // A board that cannot be played is refused with a message that names its file: an answer, not a fault.
    try {
        levels->getBubbleList(0, 0);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
