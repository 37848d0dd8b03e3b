/*
 * Ties each collectable's number to the class that holds its game logic.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/collectables/BsElm10001.h"
#include "bubble/elements/collectables/BsElm10003.h"
#include "bubble/elements/collectables/BsElm10004.h"
#include "bubble/elements/collectables/BsElm10007.h"
#include "bubble/elements/collectables/BsElm10012.h"
#include "bubble/elements/collectables/BsElm10025.h"
#include "bubble/elements/collectables/BsElm30001.h"

namespace elements::collectables {

// The views are registered under the same numbers in Kinds_Anim.cpp, so a kind that is added or
// renumbered here needs the same change there.
void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm10001>(10001);
    factory.add<BsElm10003>(10003);
    factory.add<BsElm10004>(10004);
    factory.add<BsElm10007>(10007);
    factory.add<BsElm10012>(10012);
    factory.add<BsElm10025>(10025);
    factory.add<BsElm30001>(30001);
}

}  // namespace elements::collectables
