/*
 * Fills BsElementFactory by expanding the family list twice, first to declare each registerLogic
 * and then to call it.
 */
#include "bubble/elements/BsInitializer.h"

#include <utility>

#include "bubble/board/BsElementFactory.h"

#define BS_FAMILY(family)                          \
    namespace elements::family {                   \
    void registerLogic(BsElementFactory& factory); \
    }
#include "LogicFamilies.inc"
#undef BS_FAMILY

void BsInitializer::registerLogic() {
    static bool registered = false;
    // The flag is set before the families run, so later calls return here.
    if (std::exchange(registered, true)) return;
#define BS_FAMILY(family) elements::family::registerLogic(*BsElementFactory::getInstance());
#include "LogicFamilies.inc"
#undef BS_FAMILY
}
