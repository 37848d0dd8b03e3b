/*
 * Ties the same five kind numbers as registerLogic to view classes. A kind added to one list needs
 * its line in the other too, under the same number, to have both halves.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/breakables/BsElm00022_Anim.h"
#include "bubble/elements/breakables/BsElm00029_Anim.h"
#include "bubble/elements/breakables/BsElm00041_Anim.h"
#include "bubble/elements/breakables/BsElm20001_Anim.h"
#include "bubble/elements/breakables/BsElm20005_Anim.h"

namespace elements::breakables {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00022_Anim>(22);
    factory.add<BsElm00029_Anim>(29);
    factory.add<BsElm00041_Anim>(41);
    factory.add<BsElm20001_Anim>(20001);
    factory.add<BsElm20005_Anim>(20005);
}

}  // namespace elements::breakables
