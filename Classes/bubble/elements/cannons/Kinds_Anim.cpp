/*
 * Ties three kind numbers to cannon views; 33 and 40 have to stay the numbers that registerLogic
 * uses for their logic.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/cannons/BsElm00010_Anim.h"
#include "bubble/elements/cannons/BsElm00033_Anim.h"
#include "bubble/elements/cannons/BsElm00040_Anim.h"

namespace elements::cannons {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00010_Anim>(10);
    factory.add<BsElm00033_Anim>(33);
    factory.add<BsElm00040_Anim>(40);
}

}  // namespace elements::cannons
