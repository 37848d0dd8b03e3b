/*
 * Ties kind numbers to view classes; 9 and 53 have to match those in registerLogic.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/chameleons/BsElm00009_Anim.h"
#include "bubble/elements/chameleons/BsElm00053_Anim.h"

namespace elements::chameleons {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00009_Anim>(9);
    factory.add<BsElm00053_Anim>(53);
}

}  // namespace elements::chameleons
