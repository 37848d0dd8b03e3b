/*
 * Makes request identifiers and holds the latest one for each of three show types until it is
 * collected. A new identifier overwrites one not yet collected, and collecting empties the slot,
 * so each is handed over at most once.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/GBidRequestIdentifierGenerator.h"

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {
constexpr int kRandomTail = 4;
}

std::string GBidRequestIdentifierGenerator::identifierBanner;
std::string GBidRequestIdentifierGenerator::identifierInter;
std::string GBidRequestIdentifierGenerator::identifierVideo;

std::string* GBidRequestIdentifierGenerator::_slotOf(AdShowType showType) {
    switch (showType) {
        case BANNER: return &identifierBanner;
        case INTERSTITIAL: return &identifierInter;
        case VIDEO: return &identifierVideo;
        default: return nullptr;
    }
}

std::string GBidRequestIdentifierGenerator::generateIdentifier(AdShowType showType) {
    std::string identifier = TarvennFile::getInstance()->getRandomUUID() + std::to_string(base::WallClock::nowMs()) +
                             getAdshowTypeString(showType) + TarvennTool::randomString(kRandomTail);
    // A show type without a slot still gets an identifier, but it cannot be collected later.
    if (std::string* slot = _slotOf(showType)) *slot = identifier;
    return identifier;
}

std::string GBidRequestIdentifierGenerator::getPoolIDentifier(AdShowType showType) {
    std::string* slot = _slotOf(showType);
    if (!slot) return {};
    std::string identifier = std::move(*slot);
    // A moved-from string has unspecified content, so only this makes a second collection return
    // an empty string.
    slot->clear();
    return identifier;
}

}  // namespace ad
