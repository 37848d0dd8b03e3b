#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"

TarvennNet* TarvennNet::getInstance() {
    static constexpr Route kRoutes[] = {
        {NET_ACT_HOUSE_AD_LIST, "house_ads", "/newPush/www/wwwroot/gateway.php?act=106&data=", kHasStatus},
        {NET_ACT_HOUSE_AD_SHOW, "house_ads", "/newPush/www/wwwroot/gateway.php?act=105&data=", kHasStatus},
        {NET_ACT_HOUSE_AD_CLICK, "house_ads", "/newPush/www/wwwroot/gateway.php?act=105&data=", kHasStatus},
        {NET_ACT_HOUSE_AD_TRACK_CLICK, "tracking", "/adtrack/www/wwwroot/push/tracking.php?", kHasStatus},
        {NET_ACT_BEHAVIOR_DEVICE, "statistics", "/other/www/wwwroot/gateway.php?act=501&data="},
        {NET_ACT_BEHAVIOR_SESSION, "statistics", "/other/www/wwwroot/gateway.php?act=502&data="},
        {NET_ACT_BEHAVIOR_LEVEL, "statistics", "/other/www/wwwroot/gateway.php?act=503&data="},
        {NET_ACT_SERVER_CONFIG, "account", "/adsaccount/www/gateway.php?act=105&data="},
        {NET_ACT_AD_POSITION, "statistics", "/other/www/wwwroot/testAdPos.php?"},
        {NET_ACT_AD_POSITION_DAY, "statistics", "/other/www/wwwroot/testAdPosDay.php?"},
        {NET_ACT_LEVEL_INFO_GET, "house_promotion",
         "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php?act=203&data=["},
        {NET_ACT_LEVEL_INFO, "house_promotion", "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php"},
        {NET_ACT_LEVEL_REPLAY, "house_promotion", "/appfloor/selfpush/gameframe/www/wwwroot/gateway.php"},
        {NET_ACT_AD_VIP_USER, "statistics", "/other/www/wwwroot/gateway.php?act=301&data="},
        {NET_ACT_SERVER_TIME, "retention", "/remain/www/wwwroot/gateway.php?act=303&data=1&test=1"},
        {NET_ACT_RETENTION_DAILY, "retention", "/remain/www/wwwroot/gateway.php?act=305&data=["},
        {NET_ACT_RETENTION_GET, "retention", "/remain/www/wwwroot/gateway.php?act=304&data=", kHasStatus},
        {NET_ACT_RETENTION, "retention", "/remain/www/wwwroot/gateway.php"},
    };
    static auto* instance = new TarvennNet(kRoutes);
    return instance;
}
