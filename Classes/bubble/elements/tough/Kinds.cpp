/*
 * Ties each sturdy kind's number to its logic class; the view list uses the same numbers, so the
 * two must be changed together.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/tough/BsElm10027.h"
#include "bubble/elements/tough/BsElm10029.h"
#include "bubble/elements/tough/BsElm10030.h"
#include "bubble/elements/tough/BsElm10034.h"

namespace elements::tough {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm10027>(10027);
    factory.add<BsElm10029>(10029);
    factory.add<BsElm10030>(10030);
    factory.add<BsElm10034>(10034);
}

}  // namespace elements::tough
