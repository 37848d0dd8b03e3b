/*
 * Ties the ids 32 and 60 to their view classes, the same numbers that registerLogic uses.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/dyes/BsElm00032_Anim.h"
#include "bubble/elements/dyes/BsElm00060_Anim.h"

namespace elements::dyes {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00032_Anim>(32);
    factory.add<BsElm00060_Anim>(60);
}

}  // namespace elements::dyes
