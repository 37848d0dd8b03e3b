/*
 * Ties each kind number to its logic class in the factory. The numbers have to agree with those in
 * registerViews, or an element would be shown by the view of another kind.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/breakables/BsElm00022.h"
#include "bubble/elements/breakables/BsElm00029.h"
#include "bubble/elements/breakables/BsElm00041.h"
#include "bubble/elements/breakables/BsElm20001.h"
#include "bubble/elements/breakables/BsElm20005.h"

namespace elements::breakables {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00022>(22);
    factory.add<BsElm00029>(29);
    factory.add<BsElm00041>(41);
    factory.add<BsElm20001>(20001);
    factory.add<BsElm20005>(20005);
}

}  // namespace elements::breakables
