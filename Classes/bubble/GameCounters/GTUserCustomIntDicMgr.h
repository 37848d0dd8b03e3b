#pragma once

#include <memory>
#include <string>

namespace ProtoCommon {
class CusInDicForGTUserData;
}

/// Named counters about the player, in a save file of their own. Most are mirrored into the dictionary of the user
/// statistics, which uploads them. Those of play reach the file only with a later save.
class GTUserCustomIntDicMgr {
public:
    static GTUserCustomIntDicMgr* getInstance();

    /// 1 to 5, for up to 512, 1024, 2048 and 4096 megabytes, and more.
    static int memoryClassOf(int megabytes);

    void saveData();

    // Purchases, notifications, props and social screens: saved at once.
    void alterPayStartTimes(int n);
    void alterPaySucTimes(int n);
    void alterPayFailedTimes(int code, int n);
    void alterPurchaseStartOnShopTips(int n);
    void setVipIsOpend(bool opened);
    void setVipWeekTimes(int times);
    void setVipMonthTimes(int times);
    void setVipYearTimes(int times);
    void alterNotificationClickNum(const std::string& name, int n);
    void alterNotificationTipsNum(int n);
    void alterNotificationTipsBtnContinue(int n);
    void alterPropBombPowerUseNum(int n);
    void alterPropBombPowerTotalNum(int n);
    void alterPropRockPowerUseNum(int n);
    void alterPropRockPowerTotalNum(int n);
    void alterChampionPlayEnterTimes(int n);
    void alterRankListEnterTimes(int n);
    void alterAskLiveTimes(int n);
    void alterAskLiveHelpTimes(int n);
    void setUserHotLevelVersion(int version);

    // Sums of play.
    void alterAimlineA(int n);
    void alterAimlineB(int n);
    void alterAimlineD(int n);
    void alterGuideBounceA(int n);
    void alterGuideBounceB(int n);
    void alterGuideBounceC(int n);
    int alterGuideSwitchA(int n);
    int alterGuideSwitchB(int n);
    void alterMissBombTimes(int n);
    void alterCarelessIceBubbleTimes(int n);
    void alterMissWoodTimes(int n);
    void alterCarelessIronBubbleTimes(int n);
    void alterCarelessHangAttachTimes(int n);
    void alterCarelessBogTimes(int n);
    void alterCarelessAttachCaneTimes(int n);
    void alterCarelessBogSwitchTimes(int n);
    void alterCarelessAttachSwitchTimes(int n);
    void alterForceGuidePropsTimes(int n);
    void alterFaildTimesWithoutPropBomb(int n);
    void alterFaildTimesWithoutPropRocket(int n);
    void alterComboBreakLevel11(int n);
    void alterComboBreakLevel20(int n);
    void alterClickGameSettingTimes(int n);

    // Least values, in which 0 stands for none yet.
    /// Returns its argument.
    int alterGuideSwitchC(int value);
    void alterLevel01UseSteps(int steps);
    void alterLevel02UseSteps(int steps);
    void alterLevel04UseBombs(int bombs);
    /// Returns the least so far.
    int alterUserSeekThreeStar(int value);

    // Least values that start from what their `init` gave.
    void initLevel01LoseSteps(int steps);
    void initLevel02LoseSteps(int steps);
    void initLevel03LoseSteps(int steps);
    void initLevel04LoseSteps(int steps);
    void alterLevel01LoseSteps(int steps);
    void alterLevel02LoseSteps(int steps);
    void alterLevel03LoseSteps(int steps);
    void alterLevel04LoseSteps(int steps);

    // Only mirrored.
    void alterAimlineC(int n);
    void alterGuideBounceD(int n);
    void setIsColorBlindOpen(bool on);
    void alterAtistBubbleExplodeTimes();
    void setSystemFontScale(int scale);
    void setSumOfFirst5ecpmsForAdinter(int sum);
    void memorySize(int megabytes);
    void alterLevelUseStep(int level, int steps);

    // Not counted.
    void setAdsEnabled(bool) {}
    void setChampionsCount(int) {}
    void setGuideAimlineCloseAfterShoot(int) {}
    void writeToLocal(int, int) {}

private:
    struct Field;

    GTUserCustomIntDicMgr();
    ~GTUserCustomIntDicMgr();

    int _add(const Field& field, int n);
    void _addAndSave(const Field& field, int n);
    int _addAndMirror(const Field& field, int n, int key);
    void _addPropNum(const Field& field, int n, int key, const char* logFormat);
    void _keepLeast(const Field& field, int value, int key, bool zeroIsUnset);

    std::unique_ptr<ProtoCommon::CusInDicForGTUserData> _data;
};
