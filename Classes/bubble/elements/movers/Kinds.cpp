/*
 * Binds kinds 34 and 57 to their rule classes; the view registration repeats these numbers.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/movers/BsElm00034.h"
#include "bubble/elements/movers/BsElm00057.h"

namespace elements::movers {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00034>(34);
    factory.add<BsElm00057>(57);
}

}  // namespace elements::movers
