/*
 * Ties the numbers of the spawner kinds to their views, matching the numbers in registerLogic.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/spawners/BsElm00035_Anim.h"
#include "bubble/elements/spawners/BsElm00058_Anim.h"

namespace elements::spawners {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00035_Anim>(35);
    factory.add<BsElm00058_Anim>(58);
}

}  // namespace elements::spawners
