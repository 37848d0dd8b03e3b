/*
 * Binds the three move-changing kinds to their rule classes. Kind 10020 takes its number from the
 * class, while the view registration writes it out.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/moves/BsElm10020.h"
#include "bubble/elements/moves/BsElm10024.h"
#include "bubble/elements/moves/BsElm10038.h"

namespace elements::moves {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm10020>(BsElm10020::kKind);
    factory.add<BsElm10024>(10024);
    factory.add<BsElm10038>(10038);
}

}  // namespace elements::moves
