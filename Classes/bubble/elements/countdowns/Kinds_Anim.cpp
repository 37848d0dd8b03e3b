/*
 * Ties the number of each countdown kind to its view class, under the numbers used in Kinds.cpp.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/countdowns/BsElm10019_Anim.h"
#include "bubble/elements/countdowns/BsElm20003_Anim.h"

namespace elements::countdowns {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm10019_Anim>(10019);
    factory.add<BsElm20003_Anim>(20003);
}

}  // namespace elements::countdowns
