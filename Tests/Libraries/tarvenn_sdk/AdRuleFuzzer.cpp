// The ad rule file, read by the rule engine, its groups chosen and its rules asked as the ad layer asks them.

#include "support/fuzz/FuzzFiles.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeAsset(ad::AdRule::kConfigFile, {reinterpret_cast<const char*>(data), size});
    ad::AdRule* rules = ad::AdRule::getInstance();
    rules->init();
    rules->updateGroup();
    for (const ad::AdShowType type : {ad::BANNER, ad::INTERSTITIAL, ad::VIDEO}) {
        rules->getBoundPrice(type, ad::AdType_Interstitial_Admob, "a");
        rules->stopPreload(type, ad::AdType_Unknown, "a");
        rules->adShowTypeStopShow(type);
        rules->isShowPausePage(type, "I-LevelFinish");
        rules->getSetPieceResult(type);
        rules->getSetPieceAdIdList(type);
        rules->getUserGroupAdIdList(type);
        rules->getCombinationStrategyConfig(type, "combination_strategy_video");
    }
    rules->getBiddingPoolAdId(ad::AdType_Interstitial_Facebook_Bid, 3);
    rules->getRuleSetNameStr();
    return 0;
}
