/*
 * Creates the one-floor algorithm as an autoreleased object; create gives null when allocation
 * fails.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyAlgorithmTarvenn.h"

#include <new>

namespace ad {

StrategyAlgorithmTarvenn* StrategyAlgorithmTarvenn::create() {
    auto* algorithm = new (std::nothrow) StrategyAlgorithmTarvenn();
    if (algorithm) algorithm->autorelease();
    return algorithm;
}

}  // namespace ad
