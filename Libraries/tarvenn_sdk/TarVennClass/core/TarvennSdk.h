#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/core/TarvennDelegate.h"

/// The application's one way into the SDK. It starts the components in a fixed order and turns lifecycle, level and
/// shot events into calls on them. Main thread only.
class TarvennSdk {
public:
    /// The `result` of `levelEnd`.
    enum LevelResult { kLevelWon = 1, kLevelFailed = 2, kLevelQuit = 3 };

    static TarvennSdk* getInstance();

    /// Called once, at launch. The delegate is borrowed for the life of the process.
    void init(TarvennDelegate* delegate, int levelType, int userGroup);

    TarvennDelegate* getTarvennDelegate() const;
    int getUserGroup() const { return _userGroup; }
    int getLevelType() const { return _levelType; }
    /// The member of app.txt's test groups that this install drew, or 0.
    int getABValue() const { return _abValue; }

    void requestConfigDataFromServer();
    void requestDeviceId();

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();

    void levelStart(int level);
    void levelEnd(int level, int result);
    void levelShootStart();
    void levelShootEnd();

    void setIsUserBehaviorData(bool on) { _isUserBehaviorData = on; }
    bool isUserBehaviorData() const { return _isUserBehaviorData; }
    void setAdDebugMod(bool on) { _isAdDebugMod = on; }
    bool isAdDebugMod() const { return _isAdDebugMod; }
    void setLogMode(bool on);
    bool isLogMode() const;

    void showGDPRPrivacySettings();
    bool isPrivacySettingsButtonEnabled() const;
    void requestATTPermission();
    int getATTAuthorizationStatus() const;
    void jumpToAppSettings();

    /// Sends the player to a newer version: a web address starts the migration to the browser, anything else is a
    /// store target (empty for this app). May be called from any thread.
    void askForUpgrade(std::string url, bool isForce);

private:
    TarvennSdk() = default;

    void _init(TarvennDelegate* delegate, int levelType, int userGroup, int abValue);
    void _initBaseComponents(int userGroup, int abValue);
    bool _needsAppLovinMAXPreInit() const;
    /// The pause and return events are not sent while an ad covers the game.
    static bool _isAdShowing();
    void _prepareAds();
    void _initGDPRAndRemaining();
    void _addOnAskUpgradeTrigger();

    TarvennDelegate* _delegate = nullptr;
    int _userGroup = 0;
    int _abValue = 0;
    int _levelType = 0;
    bool _isUserBehaviorData = false;
    bool _isAdDebugMod = false;
    bool _isFromBackground = false;
};
