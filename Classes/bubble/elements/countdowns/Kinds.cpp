/*
 * Ties the number of each countdown kind to its logic class; Kinds_Anim.cpp repeats the numbers.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/countdowns/BsElm10019.h"
#include "bubble/elements/countdowns/BsElm20003.h"

namespace elements::countdowns {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm10019>(10019);
    factory.add<BsElm20003>(20003);
}

}  // namespace elements::countdowns
