#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/bombs/BsElm00013.h"
#include "bubble/elements/bombs/BsElm00014.h"
#include "bubble/elements/bombs/BsElm00036.h"
#include "bubble/elements/bombs/BsElm00037.h"
#include "bubble/elements/bombs/BsElm00038.h"

namespace elements::bombs {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00013>(13);
    factory.add<BsElm00014>(14);
    factory.add<BsElm00036>(36);
    factory.add<BsElm00037>(37);
    factory.add<BsElm00038>(38);
}

}  // namespace elements::bombs
