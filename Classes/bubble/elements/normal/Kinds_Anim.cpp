/*
 * Binds kind 1 to its view, under the number of its rules.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/normal/BsElm00001_Anim.h"

namespace elements::normal {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00001_Anim>(1);
}

}  // namespace elements::normal
