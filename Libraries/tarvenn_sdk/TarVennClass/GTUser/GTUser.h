#pragma once

#include <functional>

#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataRecord.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTDataUser.h"

namespace gtuser2 {

/// The user statistics: uses, play time, levels, ad placements, purchases and custom values, by day and in total.
/// Everyone's are recorded; only a sampled install's are uploaded. Main thread only.
///
/// Nothing is recorded before `setup`, or while the clock is outside the 730 days from the first login. Before `setup`
/// the getters answer 0 or false.
class GTUser {
public:
    using Properties = base::Json::Object;
    using Amounts = std::map<int, int>;

    static GTUser* getInstance();

    /// Loads the record and counts a use.
    void setup(int group);
    void onPause();
    /// A return after more than two minutes counts as a use.
    void onResume();

    int getUserGroup() const { return _userData.userGroup; }
    int getUserTotalUseCount() const { return _userData.totalUseCount; }
    int getUserTotalUseDays() const;
    float getUserTotalPaySum() const { return _userData.totalPay; }
    int getUserTotalPayCount() const { return _userData.totalPayCount; }
    int getUserTotalCostGems() const { return _userData.totalCostGem; }
    /// The gems held and those spent: stops at the largest int, as each of the two counts does.
    int getUserTotalGotGems() const { return base::addSaturated(_userData.gemCount, _userData.totalCostGem); }
    void setMaxLv(int level);

    /// Whether the day has more than one level start or end.
    bool isOneDayUserLoginAndPlay(int day) const;
    int getSomeDayGameTime(int day) const { return _dayOrEmpty(day).gameTime; }
    int getSomeDayUseCount(int day) const { return _dayOrEmpty(day).gameCount; }
    /// -1 when nothing can be recorded.
    int getTodayIndex() { return _loadCurrentDayIndex() ? _todayIndex : -1; }
    int getTodayGameTime() { return _loadCurrentDayIndex() ? _today().gameTime : 0; }
    int getTotalGameTime() { return _loadCurrentDayIndex() ? _userData.totalGameTime : 0; }

    // Uploading (GTUser_Upload.cpp)

    /// From the next `setup` on, that device never uploads.
    void addStatisticsBlacklist(std::string deviceId) { _statisticsBlacklist.push_back(std::move(deviceId)); }
    bool isInStatisticsBlacklist() const { return _inStatisticsBlacklist; }
    /// Saves the record and offers it for upload.
    void packToServer() { _sendDataToServer(); }
    /// The save and upload that `setCustomInt3` and `setCustomInt4` put off; it runs once.
    void timerCallback(float elapsed);
    /// Asks whether the gateway answers, and passes on its text.
    static void neworkIsOk(const std::function<void(std::string)>& callback);

    // Levels and ad placements (GTUser_Play.cpp)

    void addStartLevel(int level);
    void addWinLevel(int level, int moves, const Properties& properties) { _endLevel(level, kWon, moves, properties); }
    void addFailLevel(int level, const Properties& properties) { _endLevel(level, kFailed, 0, properties); }
    void addReplayLevel(int level, const Properties& properties) { _endLevel(level, kReplayed, 0, properties); }
    void addQuitLevel(int level, const Properties& properties) { _endLevel(level, kQuit, 0, properties); }

    void shouldDisplayPlacement(const std::string& name);
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name, bool houseAd, const std::string& sourceKey);
    void clickPlacement(const std::string& name) { _countPlacement(&GTDataDay::clickPlacement, name); }
    void tarvennDisplayPlacement(const std::string& name) {
        _countPlacement(&GTDataDay::tarvennDisplayPlacement, name);
    }
    /// The opportunities of these placements over all days: all of them, and those with a network.
    std::pair<int, int> getInterShouldShowCount(const std::vector<std::string>& names);

    // Purchases, props and gems (GTUser_Purchases.cpp). These only count: they grant and check nothing.

    void purchase(int placement, int shopId, float price, int level, const Amounts& gets, int custom1, int custom2);
    void updatePropNum(int placement, int propId, int delta, int level, const Amounts& gets, int custom1, int custom2);
    void userCostGem(int count) { _bookGems(-count, count); }
    void userGotGem(int count) { _bookGems(count, 0); }
    void userAlterGem(int change);

    // Custom values (GTUser_Custom.cpp). Positions run from 1 to 75; 20 to 40 are meant for the SDK's own use.

    int getCustomInt(int position) const;
    void customInt(int position, int value);
    /// These three ignore positions below 3.
    void setCustomInt(int position, int value);
    void TRInternalsetCustomInt(int position, int value) { setCustomInt(position, value); }
    void setCustomIntAndNoAtOnceSendToServer(int position, int value) { _writeCustomInt(position, value); }
    /// These three stop at the ends of an int, where a stored value may already be.
    void customInt3add(int amount) { _addToCustomInt(3, amount); }
    void customInt4add(int amount) { _addToCustomInt(4, amount); }
    void customInt5add(int amount) { _addToCustomInt(5, amount); }
    /// These two save and upload a frame later, once for any number of calls.
    void setCustomInt3(int value) { _writeAndPackLater(3, value); }
    void setCustomInt4(int value) { _writeAndPackLater(4, value); }
    void setCustomInt5(int value) { setCustomInt(5, value); }

    int getCustomIntDic(int key, int fallback);
    void updateCustomIntDic(int key, int value, bool save);
    /// Entries of 0 are skipped.
    void updateCustomIntDic(const std::map<int, int>& entries);

    /// Single quotes are dropped from the text.
    void dbgInfo(std::string text);
    void appendDbgInfo(std::string text);

private:
    static constexpr int kNever = -1;
    void _addToCustomInt(int position, int amount);
    /// The submit count at which a past day is no longer sent.
    static constexpr int kFinishedSubmitCount = 3;

    GTUser() = default;

    /// Finds today's record, opening it on a new day. False when nothing can be recorded.
    bool _loadCurrentDayIndex();
    /// The same, and marks the day as active.
    bool _beginRecording();
    GTDataDay& _today() {
        _userData.dayChanged(_todayIndex);
        return _userData.days[_todayIndex];
    }
    const GTDataDay& _dayOrEmpty(int day) const;
    void _saveToFile();

    void _checkOnResumeTimeCount();
    void _addGameCount();
    void _checkUserTimeAndCount();
    void _checkIsUpdatedOldUserSubmitCount();
    void _initTodaySendCount();
    void _saveTodaySendCount() const;
    void _testSendCustomIntForGameCount();

    static bool _isGTStatisticsUser();
    /// Books play time and saves, then uploads if the pacing and the sample allow.
    void _sendDataToServer();
    void _writeMirrorKeys() const;
    std::vector<int> _takeSendDayIndex() const;
    base::Json _makeSendDaysData(const std::vector<int>& days) const;
    std::string _makeBody(const std::vector<int>& days);
    void _addSubmitCount(int sentOnDay, const std::vector<int>& days);

    void _loadLastLevelInfo();
    void _saveLastLevelInfo() const;
    int _getLevelSeconds();
    void _endLevel(int level, FinishState state, int moves, const Properties& properties);
    bool _countPlacement(void (GTDataDay::*count)(const std::string&), const std::string& name);

    GTDataRecord::Context _contextOf(int placement, int level, int custom1, int custom2) const;
    void _bookGems(int balanceChange, int spent);

    bool _writeCustomInt(int position, int value);
    void _writeAndPackLater(int position, int value);

    bool _isSetUp = false;
    GTDataUser _userData;
    /// Also out of range, after a check that failed.
    int _todayIndex = 0;
    /// The last pause or resume.
    int64_t _lastActiveTime = 0;
    /// Foreground time since then has not been booked yet.
    int64_t _gameTimeMark = 0;

    GTDataDay::InterruptedEntry _lastStartLevel;
    int64_t _levelStartMs = kNever;
    int64_t _pauseStartMs = kNever;
    int64_t _levelPausedMs = 0;

    std::string _pendingBody;
    std::string _lastSentBody;
    int64_t _lastSendTime = 0;
    /// Accepted uploads.
    int _todaySendCount = 0;
    std::vector<std::string> _statisticsBlacklist;
    bool _inStatisticsBlacklist = false;
};

}  // namespace gtuser2
