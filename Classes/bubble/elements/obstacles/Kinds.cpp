/*
 * Binds the kind numbers of the obstacles to the classes that hold their rules. Kind 20004 shares
 * the class of 27. The numbers are the same as in registerViews, so a new kind needs an entry in
 * both lists.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/obstacles/BsElm00026.h"
#include "bubble/elements/obstacles/BsElm00027.h"
#include "bubble/elements/obstacles/BsElm00047.h"
#include "bubble/elements/obstacles/BsElm00049.h"
#include "bubble/elements/obstacles/BsElm00052.h"
#include "bubble/elements/obstacles/BsElm00054.h"
#include "bubble/elements/obstacles/BsElm0008.h"

namespace elements::obstacles {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm0008>(8);
    factory.add<BsElm00026>(26);
    factory.add<BsElm00027>(27);
    factory.add<BsElm00047>(47);
    factory.add<BsElm00049>(49);
    factory.add<BsElm00052>(52);
    factory.add<BsElm00054>(54);
    factory.add<BsElm00027>(20004);
}

}  // namespace elements::obstacles
