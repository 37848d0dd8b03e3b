/*
 * Binds each element id to the class that holds its rules; registerViews binds the same ids, so
 * add or renumber a kind in both.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/winged/BsElm00048.h"
#include "bubble/elements/winged/BsElm00050.h"
#include "bubble/elements/winged/BsElm10010.h"
#include "bubble/elements/winged/BsElmBat_Agent.h"

namespace elements::winged {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00048>(48);
    factory.add<BsElm00050>(50);
    factory.add<BsElmBat_Agent>(1001);
    factory.add<BsElm10010>(10010);
}

}  // namespace elements::winged
