/*
 * Answers price and readiness questions for one contender by branching on isBidder: a bidder
 * answers from its own state and prices, an adapter from its readiness and the eCPM that
 * AdWorthUtils gives for its ad key.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace ad {

AdBiddable::AdBiddable(AdAdapter* unit) : adapter(unit) {}

// A null bidder still sets isBidder, so it reports not ready and price 0 instead of falling back
// to an adapter.
AdBiddable::AdBiddable(AdBidder* participant)
    : adapter(participant ? participant->adapter : nullptr), isBidder(true), bidder(participant) {}

float AdBiddable::_tablePrice() const {
    if (!adapter) return 0;
    return AdWorthUtils::getInstance()->getEcpmForAdKey(adapter->adKey);
}

bool AdBiddable::isCanAuction() const {
    if (isBidder) return bidder && bidder->state == PRICE_READY;
    return adapter && adapter->isReady();
}

// For a bidder this needs a loaded ad, while isCanAuction needs a quoted price; one state cannot
// satisfy both.
bool AdBiddable::isCanShow() const {
    if (isBidder) return bidder && bidder->isCanShow();
    return adapter && adapter->isReady();
}

float AdBiddable::getAuctionPrice() const {
    if (isBidder) return bidder ? bidder->getConvertedPrice() : 0;
    return _tablePrice();
}

float AdBiddable::getRealPrice() const {
    if (isBidder) return bidder ? bidder->convertedPrice : 0;
    return _tablePrice();
}

float AdBiddable::getStatisticPrice() const {
    if (isBidder) return bidder ? bidder->statisticPrice : 0;
    return _tablePrice();
}

float AdBiddable::getLastPrice() const {
    if (isBidder) return bidder ? bidder->lastPrice : 0;
    return _tablePrice();
}

}  // namespace ad
