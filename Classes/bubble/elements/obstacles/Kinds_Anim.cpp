/*
 * Binds the kind numbers of the obstacles to the classes that draw them, as registerLogic does for
 * their rules. Kind 20004 is drawn by the class of 27, just as it shares its logic, so a change to
 * that view shows on both kinds.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/obstacles/BsElm00026_Anim.h"
#include "bubble/elements/obstacles/BsElm00027_Anim.h"
#include "bubble/elements/obstacles/BsElm00047_Anim.h"
#include "bubble/elements/obstacles/BsElm00049_Anim.h"
#include "bubble/elements/obstacles/BsElm00052_Anim.h"
#include "bubble/elements/obstacles/BsElm00054_Anim.h"
#include "bubble/elements/obstacles/BsElm0008_Anim.h"

namespace elements::obstacles {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm0008_Anim>(8);
    factory.add<BsElm00026_Anim>(26);
    factory.add<BsElm00027_Anim>(27);
    factory.add<BsElm00047_Anim>(47);
    factory.add<BsElm00049_Anim>(49);
    factory.add<BsElm00052_Anim>(52);
    factory.add<BsElm00054_Anim>(54);
    factory.add<BsElm00027_Anim>(20004);
}

}  // namespace elements::obstacles
