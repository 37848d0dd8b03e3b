/*
 * Ties kind numbers to logic classes; 9 and 53 have to match those in registerViews.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/chameleons/BsElm00009.h"
#include "bubble/elements/chameleons/BsElm00053.h"

namespace elements::chameleons {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00009>(9);
    factory.add<BsElm00053>(53);
}

}  // namespace elements::chameleons
