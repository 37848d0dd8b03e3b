/*
 * Ties the ids 10033 and 10036 to their view classes, the same numbers that registerLogic uses.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/launchers/BsElm10033_Anim.h"
#include "bubble/elements/launchers/BsElm10036_Anim.h"

namespace elements::launchers {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm10033_Anim>(10033);
    factory.add<BsElm10036_Anim>(10036);
}

}  // namespace elements::launchers
