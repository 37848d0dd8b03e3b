/*
 * Binds the three move-changing kinds to their views; a number changed here must change in the
 * logic registration and in BsElm10020::kKind too.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/moves/BsElm10020_Anim.h"
#include "bubble/elements/moves/BsElm10024_Anim.h"
#include "bubble/elements/moves/BsElm10038_Anim.h"

namespace elements::moves {

void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm10020_Anim>(10020);
    factory.add<BsElm10024_Anim>(10024);
    factory.add<BsElm10038_Anim>(10038);
}

}  // namespace elements::moves
