/*
 * Ties the numbers of the seeker kinds to the nodes that show them; a number here has to match the
 * one that registerLogic gives to the same kind.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/seekers/BsElm00024_Anim.h"
#include "bubble/elements/seekers/BsElm00056_Anim.h"
#include "bubble/elements/seekers/BsElm00061_Anim.h"
#include "bubble/elements/seekers/BsElm00063_Anim.h"
#include "bubble/elements/seekers/BsElm10017_Anim.h"

namespace elements::seekers {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00024_Anim>(24);
    factory.add<BsElm00056_Anim>(56);
    factory.add<BsElm00061_Anim>(61);
    factory.add<BsElm00063_Anim>(63);
    factory.add<BsElm10017_Anim>(10017);
}

}  // namespace elements::seekers
