/*
 * Ties each collectable's number to the class that draws it.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/collectables/BsElm10001_Anim.h"
#include "bubble/elements/collectables/BsElm10003_Anim.h"
#include "bubble/elements/collectables/BsElm10004_Anim.h"
#include "bubble/elements/collectables/BsElm10007_Anim.h"
#include "bubble/elements/collectables/BsElm10012_Anim.h"
#include "bubble/elements/collectables/BsElm10025_Anim.h"
#include "bubble/elements/collectables/BsElm30001_Anim.h"

namespace elements::collectables {

// Each number must name the same kind as in registerLogic; a view under another kind's number
// would be bound to the wrong element and misread its answers.
void registerViews(BsElmAnimFactory& factory) {
    factory.add<BsElm10001_Anim>(10001);
    factory.add<BsElm10003_Anim>(10003);
    factory.add<BsElm10004_Anim>(10004);
    factory.add<BsElm10007_Anim>(10007);
    factory.add<BsElm10012_Anim>(10012);
    factory.add<BsElm10025_Anim>(10025);
    factory.add<BsElm30001_Anim>(30001);
}

}  // namespace elements::collectables
