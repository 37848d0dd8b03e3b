/*
 * Creates the one shared instance on the first call; the static reference then keeps it alive.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"

namespace ad {

AdConditionGameResume* AdConditionGameResume::shared() {
    static engine::RefPtr<AdConditionGameResume> instance =
        engine::RefPtr<AdConditionGameResume>::adopt(new AdConditionGameResume());
    return instance.get();
}

}  // namespace ad
