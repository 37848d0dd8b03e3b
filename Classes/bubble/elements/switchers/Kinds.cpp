/*
 * Ties each element number to its logic class; the views are registered under the same numbers, so
 * a change here needs one there.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/switchers/BsElm00030.h"
#include "bubble/elements/switchers/BsElm00031.h"
#include "bubble/elements/switchers/BsElm00055.h"
#include "bubble/elements/switchers/BsElm00059.h"

namespace elements::switchers {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00030>(30);
    factory.add<BsElm00031>(31);
    factory.add<BsElm00055>(55);
    factory.add<BsElm00059>(59);
}

}  // namespace elements::switchers
