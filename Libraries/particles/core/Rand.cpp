/*
 * Keeps one unsynchronised process-wide seed counter; after a reset the sequence repeats from
 * 4920.
 */
#include "particles/core/Rand.h"

namespace KPS {

namespace {
constexpr uint32_t kInitialGlobalSeed = 4919;
uint32_t randomSeed = kInitialGlobalSeed;
}  // namespace

uint32_t GetGlobalRandomSeed() {
    return ++randomSeed;
}
void ResetGlobalRandomSeed() {
    randomSeed = kInitialGlobalSeed;
}

}  // namespace KPS
