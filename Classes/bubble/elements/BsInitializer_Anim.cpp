/*
 * Registers the views on top of the logic, with ViewFamilies.inc expanded once for the
 * declarations and once for the calls.
 */
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble/elements/BsInitializer.h"

#define BS_FAMILY(family)                          \
    namespace elements::family {                   \
    void registerViews(BsElmAnimFactory& factory); \
    }
#include "ViewFamilies.inc"
#undef BS_FAMILY

BsInitializer* BsInitializer::getInstance() {
    static auto* instance = new BsInitializer;
    return instance;
}

BsInitializer::BsInitializer() {
    // Does nothing if a caller has already registered the logic alone.
    registerLogic();
#define BS_FAMILY(family) elements::family::registerViews(*BsElmAnimFactory::getInstance());
#include "ViewFamilies.inc"
#undef BS_FAMILY
}
