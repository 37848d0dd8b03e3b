/*
 * Maps each transformer's kind number to its logic class. The numbers must agree with those in
 * registerViews, or a kind gets logic without its view.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/transformers/BsElm10006.h"
#include "bubble/elements/transformers/BsElm10018.h"
#include "bubble/elements/transformers/BsElm10032.h"
#include "bubble/elements/transformers/BsElm10037.h"

namespace elements::transformers {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm10006>(10006);
    factory.add<BsElm10018>(10018);
    factory.add<BsElm10032>(10032);
    factory.add<BsElm10037>(10037);
}

}  // namespace elements::transformers
