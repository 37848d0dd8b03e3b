#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bubble_sdk/Utils/ConfigData.h"

/// The A/B groups of "group_config.csv": draws a new player's group, and answers the switches of the current one.
class AbTestMgr {
public:
    /// The lowest group in use. It stands in when no group can be drawn, or when a group has no row.
    static constexpr int kDefaultGroup = 44;

    static AbTestMgr* getInstance();

    /// Draws a group, with the column "percent" as relative weights.
    int generateNewGroupID() const;
    /// -1 when a ratio is negative or none is positive. Does not draw from the generator that decides play.
    static int _getRandomIndexForRatioArray(const std::vector<int>& ratios);

    int getShootColorAlgo() const { return _table.getInt(_row(), "f1"); }
    bool openingshotImmediately() const { return _isOn("f2"); }
    /// The column of "game_config.csv" that holds the group's constants.
    std::string getGameConfig() const { return _table.getStr(_row(), "f7"); }
    /// The file name of the group's colour-to-skin table.
    std::string getBubbleColorConfig() const { return _table.getStr(_row(), "f8"); }
    bool isShowPanda() const { return _isOn("f9"); }
    bool isShowBucket() const { return _isOn("f10"); }
    float getShooerUIScale() const { return _table.getFloat(_row(), "f13"); }
    bool isComboEfxValid() const { return _isOn("f14"); }
    bool isNewMapStyle() const { return _isOn("f15"); }
    bool isValidIAP() const { return _isOn("f16"); }
    bool isValidDropFruits() const { return _isOn("f17"); }

    // Settled experiments: the same for every group.
    bool isOsmianLevel() const { return true; }
    int getAdsAlgo() const { return 5; }
    bool isEnergyFromSpecifcColor() const { return false; }
    bool isSKillsSrong() const { return false; }
    bool isForExtern() const { return false; }
    bool isJumpOut() const { return true; }
    bool isHomeLayerPinTu() const { return false; }

private:
    AbTestMgr() = default;

    int _row() const;
    bool _isOn(const std::string& column) const { return _table.getInt(_row(), column) != 0; }

    ConfigData _table{"group_config.csv"};
    // Set once a group without a row is logged, so that each is reported when it comes, even the default one.
    mutable std::optional<int> _lastReportedGroup;
};
