/*
 * Binds the element ids of registerLogic to the classes that draw them; an id changed in only one
 * of the two lists leaves logic and view unmatched.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/winged/BsElm00048_Anim.h"
#include "bubble/elements/winged/BsElm00050_Anim.h"
#include "bubble/elements/winged/BsElm10010_Anim.h"
#include "bubble/elements/winged/BsElmBat_AgentAnim.h"

namespace elements::winged {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00048_Anim>(48);
    factory.add<BsElm00050_Anim>(50);
    factory.add<BsElmBat_AgentAnim>(1001);
    factory.add<BsElm10010_Anim>(10010);
}

}  // namespace elements::winged
