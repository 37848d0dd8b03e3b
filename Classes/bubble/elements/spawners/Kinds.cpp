/*
 * Ties the numbers of the spawner kinds to their logic classes; registerViews repeats the same
 * numbers.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/spawners/BsElm00035.h"
#include "bubble/elements/spawners/BsElm00058.h"

namespace elements::spawners {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00035>(35);
    factory.add<BsElm00058>(58);
}

}  // namespace elements::spawners
