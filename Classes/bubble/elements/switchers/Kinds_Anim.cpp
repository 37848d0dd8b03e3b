/*
 * Ties the same four numbers to their view classes, so that a number leads to a matching pair of
 * logic and view in the two factories.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/switchers/BsElm00030_Anim.h"
#include "bubble/elements/switchers/BsElm00031_Anim.h"
#include "bubble/elements/switchers/BsElm00055_Anim.h"
#include "bubble/elements/switchers/BsElm00059_Anim.h"

namespace elements::switchers {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00030_Anim>(30);
    factory.add<BsElm00031_Anim>(31);
    factory.add<BsElm00055_Anim>(55);
    factory.add<BsElm00059_Anim>(59);
}

}  // namespace elements::switchers
