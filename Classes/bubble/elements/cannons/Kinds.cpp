/*
 * Ties kind numbers to cannon logic; 33 and 40 have to match the numbers in registerViews.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/cannons/BsElm00033.h"
#include "bubble/elements/cannons/BsElm00040.h"

namespace elements::cannons {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00033>(33);
    factory.add<BsElm00040>(40);
}

}  // namespace elements::cannons
