/*
 * Ties the ids 10033 and 10036 to the logic classes of the two launchers.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/launchers/BsElm10033.h"
#include "bubble/elements/launchers/BsElm10036.h"

namespace elements::launchers {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm10033>(10033);
    factory.add<BsElm10036>(10036);
}

}  // namespace elements::launchers
