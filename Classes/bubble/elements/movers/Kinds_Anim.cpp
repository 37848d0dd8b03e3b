/*
 * Binds kinds 34 and 57 to their view classes, under the numbers their rules are registered with.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/movers/BsElm00034_Anim.h"
#include "bubble/elements/movers/BsElm00057_Anim.h"

namespace elements::movers {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00034_Anim>(34);
    factory.add<BsElm00057_Anim>(57);
}

}  // namespace elements::movers
