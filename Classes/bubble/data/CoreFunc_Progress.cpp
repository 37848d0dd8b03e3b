/*
 * Passes inventory changes and progress reports on to the singletons that carry them out.
 */
#include "bubble/data/CoreFunc_Progress.h"

#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"

namespace CoreFunc {

void getItem(int itemId, int count) {
    // Even a zero exchange would dispatch the update event and send a report, so it is dropped
    // here.
    if (count != 0) ItemModule::getInstance()->exchangeItems(IAPPlacement_None, ItemProp{itemId}, count);
}

void useItem(int itemId, int count) {
    // Overspending stops at zero without an error: using 5 of 2 leaves 0.
    getItem(itemId, -count);
}

void getRewardAnalysis(int timing, int level, const std::map<int, int>& items) {
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->getReward(timing, level, items);
}

void buglyUploadUserData_LastLevel() {
    NativeUtils::buglySetUserValue("last_level", std::to_string(MPlayerData::getInstance()->getLastLevel()));
}

}  // namespace CoreFunc
