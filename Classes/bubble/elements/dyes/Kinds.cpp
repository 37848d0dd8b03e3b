/*
 * Ties the ids 10, 32 and 60 to the logic classes that the factory is to use for them.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/dyes/BsElm00010.h"
#include "bubble/elements/dyes/BsElm00032.h"
#include "bubble/elements/dyes/BsElm00060.h"

namespace elements::dyes {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00010>(10);
    factory.add<BsElm00032>(32);
    factory.add<BsElm00060>(60);
}

}  // namespace elements::dyes
