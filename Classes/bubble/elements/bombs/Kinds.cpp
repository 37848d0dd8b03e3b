/*
 * Ties each bomb's numeric id to the class that holds its logic.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/bombs/BsElm00013.h"
#include "bubble/elements/bombs/BsElm00014.h"
#include "bubble/elements/bombs/BsElm00036.h"
#include "bubble/elements/bombs/BsElm00037.h"
#include "bubble/elements/bombs/BsElm00038.h"
#include "bubble/elements/bombs/BsElm10008.h"
#include "bubble/elements/bombs/BsElm10009.h"
#include "bubble/elements/bombs/BsElm10015.h"
#include "bubble/elements/bombs/BsElm10016.h"

namespace elements::bombs {

// The ids here must stay the same set as in `registerViews`, which pairs them with the views. A
// new bomb needs a line in both, under one number.
void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00013>(13);
    factory.add<BsElm00014>(14);
    factory.add<BsElm00036>(36);
    factory.add<BsElm00037>(37);
    factory.add<BsElm00038>(38);
    factory.add<BsElm10008>(10008);
    factory.add<BsElm10009>(10009);
    factory.add<BsElm10015>(10015);
    factory.add<BsElm10016>(10016);
}

}  // namespace elements::bombs
