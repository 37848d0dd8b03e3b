/*
 * Ties the numbers of the spreader kinds to their logic classes; registerViews uses the same
 * numbers, so a new kind needs an entry in both.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/spreaders/BsElm00064.h"
#include "bubble/elements/spreaders/BsElm10013.h"
#include "bubble/elements/spreaders/BsElm20002.h"
#include "bubble/elements/spreaders/BsElm20006.h"

namespace elements::spreaders {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00064>(64);
    factory.add<BsElm10013>(10013);
    factory.add<BsElm20002>(20002);
    factory.add<BsElm20006>(20006);
}

}  // namespace elements::spreaders
