/*
 * Maps each transformer's kind number to its view class, the counterpart of registerLogic; a kind
 * added to one list needs an entry in the other.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/transformers/BsElm10006_Anim.h"
#include "bubble/elements/transformers/BsElm10018_Anim.h"
#include "bubble/elements/transformers/BsElm10032_Anim.h"
#include "bubble/elements/transformers/BsElm10037_Anim.h"

namespace elements::transformers {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm10006_Anim>(10006);
    factory.add<BsElm10018_Anim>(10018);
    factory.add<BsElm10032_Anim>(10032);
    factory.add<BsElm10037_Anim>(10037);
}

}  // namespace elements::transformers
