/*
 * Ties the numbers of the spreader kinds to the nodes that show them; a number changed here must
 * change in registerLogic too, or logic and view part.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/spreaders/BsElm00064_Anim.h"
#include "bubble/elements/spreaders/BsElm10013_Anim.h"
#include "bubble/elements/spreaders/BsElm20002_Anim.h"
#include "bubble/elements/spreaders/BsElm20006_Anim.h"

namespace elements::spreaders {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00064_Anim>(64);
    factory.add<BsElm10013_Anim>(10013);
    factory.add<BsElm20002_Anim>(20002);
    factory.add<BsElm20006_Anim>(20006);
}

}  // namespace elements::spreaders
