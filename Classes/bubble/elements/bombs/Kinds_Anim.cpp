/*
 * Ties each bomb's numeric id to the class that draws it, for the same ids as `registerLogic`.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/bombs/BsElm00013_Anim.h"
#include "bubble/elements/bombs/BsElm00014_Anim.h"
#include "bubble/elements/bombs/BsElm00036_Anim.h"
#include "bubble/elements/bombs/BsElm00037_Anim.h"
#include "bubble/elements/bombs/BsElm00038_Anim.h"
#include "bubble/elements/bombs/BsElm10015_Anim.h"
#include "bubble/elements/bombs/BsElm10016_Anim.h"
#include "bubble/elements/bombs/BsElmRingBomb_Anim.h"

namespace elements::bombs {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm00013_Anim>(13);
    factory.add<BsElm00014_Anim>(14);
    factory.add<BsElm00036_Anim>(36);
    factory.add<BsElm00037_Anim>(37);
    factory.add<BsElm00038_Anim>(38);
    // The two ring bombs share one template. Its argument must equal the id given here, since it
    // picks the scene and effect to load.
    factory.add<BsElm10008_Anim>(10008);
    factory.add<BsElm10009_Anim>(10009);
    factory.add<BsElm10015_Anim>(10015);
    factory.add<BsElm10016_Anim>(10016);
}

}  // namespace elements::bombs
