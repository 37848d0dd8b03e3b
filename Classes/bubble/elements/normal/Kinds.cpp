/*
 * Binds kind 1 to the rules of the plain coloured bubble.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/normal/BsElm00001.h"

namespace elements::normal {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00001>(1);
}

}  // namespace elements::normal
