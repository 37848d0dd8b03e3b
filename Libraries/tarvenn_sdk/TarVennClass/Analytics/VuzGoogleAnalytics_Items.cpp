// The game's economy as analytics events: rewards, items used, purchases and payments.
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"

namespace vuzAnalytics {

namespace {

/// "items" holds the JSON text of the map, its ids as keys in text order; an empty map adds nothing.
void addItems(const VuzGoogleAnalytics::Items& items, VuzGoogleAnalytics::Properties& properties) {
    if (items.empty()) return;
    base::Json::Object amounts;
    for (const auto& [id, amount] : items) amounts.insert_or_assign(std::to_string(id), amount);
    properties.insert_or_assign("items", base::Json(std::move(amounts)).dump());
}

}  // namespace

void VuzGoogleAnalytics::getReward(int timing, int level, const Items& items) {
    Properties properties{{"timing", timing}, {"level_id", level}};
    addItems(items, properties);
    addOtherEventInfoAndSend(ANA_GetRvReward, properties);
}

void VuzGoogleAnalytics::initPurchase(int sku, int timing, int level) {
    Properties properties{{"sku", sku}, {"timing", timing}, {"level_id", level}};
    addOtherEventInfoAndSend(ANA_InitPurchase, properties);
}

void VuzGoogleAnalytics::inAppPurchased(int sku, int level, int timing, const Items& items) {
    Properties properties{{"sku", sku}, {"level_id", level}, {"timing", timing}};
    addItems(items, properties);
    addOtherEventInfoAndSend(ANA_InAppPurchase, properties);
}

void VuzGoogleAnalytics::consume(int sku, int count, int level, const Items& items) {
    Properties properties{{"sku", sku}, {"count", count}, {"level_id", level}};
    addItems(items, properties);
    addOtherEventInfoAndSend(ANA_Consume, properties);
}

void VuzGoogleAnalytics::PaymentAction(int shopId, int timing, int action, int error) {
    Properties properties{{"shop_id", shopId}, {"timing", timing}, {"action", action}, {"error", error}};
    addOtherEventInfoAndSend(ANA_PaymentAction, properties);
}

}  // namespace vuzAnalytics
