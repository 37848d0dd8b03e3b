/*
 * Ties the numbers of the sturdy kinds to their view classes; a kind added to the logic list needs
 * its entry here for its own look.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/tough/BsElm10027_Anim.h"
#include "bubble/elements/tough/BsElm10029_Anim.h"
#include "bubble/elements/tough/BsElm10030_Anim.h"
#include "bubble/elements/tough/BsElm10034_Anim.h"

namespace elements::tough {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm10027_Anim>(10027);
    factory.add<BsElm10029_Anim>(10029);
    factory.add<BsElm10030_Anim>(10030);
    factory.add<BsElm10034_Anim>(10034);
}

}  // namespace elements::tough
