// The level catalogue as the pack stores it, a scrambled message, read through MLevelData with the pack's boards.

#include <stdexcept>

#include "bubble/data/MLevelData.h"
#include "support/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeAsset("level.lvbi2", {reinterpret_cast<const char*>(data), size});
    MLevelData* levels = MLevelData::getInstance();
    levels->reloadData();
    for (int position = 0; position < 4; ++position) {
        levels->getLevelStepNum(0, position);
        levels->getTargetScore(0, position);
        levels->getShootBubbleList(0, position);
        levels->getRandomColorList(0, position);
        levels->getProperty(0, position, "关卡类型");
        // A level without a board that can be played is refused with a message that names it: an answer, not a fault.
        try {
            levels->getBubbleList(0, position);
        } catch (const std::runtime_error&) {
        }
    }
    for (int index = 0; index < 4; ++index) levels->_getLevel(index);
    return 0;
}
