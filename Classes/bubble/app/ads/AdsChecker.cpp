/*
 * Decides whether an interstitial may be asked for at this moment. `create` turns an algorithm
 * number into one rule set, and `checkInterstitial` answers for it. Some rules look only at the
 * last level, while the tiered ones pick a gap from a table by a count and measure it from the
 * last request they allowed. In the rules that keep a timer a yes also restarts it, so ask once
 * per real request and not as a mere query.
 */
#include "bubble/app/ads/AdsChecker.h"

#include <limits>
#include <span>

#include "base/Clock.h"
#include "base/Strings.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"

using CoreFunc::bubLog;

namespace {

constexpr int kLevelFinishGap = 120;
constexpr int kFirstLaunchGap = 180;
constexpr int kOnResumeGap = 60;
constexpr int kAbsence = 3 * TimeModule::kDay;

int64_t now() {
    return TimeModule::getLocalTime();
}

int lastLevel() {
    return MPlayerData::getInstance()->getLastLevel();
}

// Passes at the exact second of `due` as well as after it. With `due` 1000 and a clock of 940 it
// refuses and logs the 60 seconds that are left.
bool isDue(int64_t due, const char* passedText, const char* waitingFormat) {
    const bool passed = now() >= due;
    bubLog(passed ? passedText : base::format(waitingFormat, static_cast<long>(due - now())));
    return passed;
}

bool isLevelFinishDue(int64_t due) {
    return isDue(due, "levelFinishGap reset", "levelFinishGap:%ld");
}

/// One row of a rule: it holds for a count up to `upTo` that no earlier row has taken.
struct Tier {
    int upTo;
    int gap;
    // Null for a row that logs nothing of its own.
    const char* text = nullptr;
};
// Ends every table as the row that takes any count, so the search in `check` always finds a row to
// dereference.
constexpr int kAny = std::numeric_limits<int>::max();
// Tested before any timer arithmetic, so it is never added to a time as a gap.
constexpr int kRefuse = -1;

/// What the day-aware rules look at.
struct Visit {
    /// 0 on the player's first day.
    int day = MPlayerData::getInstance()->getTodayIndex();
    // Reads `day`, so it must stay declared after it: members are initialised in the order of
    // declaration.
    bool firstLaunchOfDay = MPlayerData::getInstance()->getDayLaunchTimes(day) == 1;
    int levelsPlayed = AdsModule::getInstance()->getUserPlayLevels();
    int64_t lastLogin = MPlayerData::getInstance()->getLastLoginTime();
    // A stored login time below 1 counts as no absence; otherwise a 0 would look like one of many
    // years.
    bool afterAbsence = lastLogin >= 1 && base::WallClock::nowSeconds() - lastLogin >= kAbsence;
};

/// The base of the rules that choose a gap, or refuse outright, and keep one timer for all interstitials.
class TieredAdsChecker : public AdsChecker {
protected:
    // Rows must be in ascending order of `upTo`, since the binary search takes the first row whose
    // `upTo` is not below the count. With rows ending at 1, 5, 30 and `kAny`, a count of 5 takes
    // the second row and 6 the third.
    bool check(int count, std::initializer_list<Tier> tiers) {
        const Tier& tier = *std::ranges::lower_bound(tiers, count, {}, &Tier::upTo);
        if (tier.text) bubLog(tier.text);
        // The gap is added at the time of asking, so moving to another row changes a wait already
        // running: after a yes at 1000, a gap of 180 ends at 1180, but one of 120 at 1120. A
        // refusal leaves the timer alone.
        if (tier.gap == kRefuse || !isLevelFinishDue(_lastAllowedTime + tier.gap)) return false;
        _lastAllowedTime = now();
        return true;
    }

private:
    // Starts when the checker is made, so the first interstitial waits out a gap too.
    int64_t _lastAllowedTime = now();
};

// Allows every interstitial and keeps no timer. `AbTestMgr::getAdsAlgo` answers 5, the number that
// `create` maps to this class.
class AdsCheckerNerver : public AdsChecker {
public:
    bool checkInterstitial(int) override { return true; }
};

// The level itself passes: for 20, a last level of 19 is refused and 20 is allowed. No time gap
// applies.
bool hasReached(int level, const char* refusal) {
    if (lastLevel() < level) bubLog(refusal);
    return lastLevel() >= level;
}

class CorvashAdsChecker : public AdsChecker {
public:
    bool checkInterstitial(int) override { return hasReached(20, "解锁关卡小于20关！"); }
};

class LevelTestAdsChecker : public AdsChecker {
public:
    bool checkInterstitial(int) override { return hasReached(100, "解锁关卡小于100关！"); }
};

class AmbrelAdsChecker : public TieredAdsChecker {
public:
    // Placements other than LevelFinish pass without reading or restarting the timer.
    bool checkInterstitial(int placement) override {
        return placement != static_cast<int>(AdInterstitial::LevelFinish) || _checkForLevelFinish();
    }

private:
    bool _checkForLevelFinish() {
        if (!_firstLaunch) return check(lastLevel(), {{5, kRefuse, "非首次登录 解锁关卡小于6"}, {kAny, 60}});
        // On the first launch level 25 is still refused, 26 to 35 wait 180 seconds, 36 to 45 wait
        // 120, and 46 onwards 60.
        return check(lastLevel(), {{25, kRefuse, "首次登录 解锁关卡小于26"}, {35, 180}, {45, 120}, {kAny, 60}});
    }

    // Read once, so the choice of table holds for the checker's lifetime.
    bool _firstLaunch = CoreFunc::isFirstLaunchGame();
};

class AdsCheckerPremium : public TieredAdsChecker {
public:
    bool checkInterstitial(int) override {
        // Built anew for each question, because the day and the levels played change while the
        // checker lives.
        const Visit visit;
        const int played = visit.levelsPlayed;
        // The first case that matches wins, so their order matters. This one goes by the last
        // level, the later ones by the levels played in this run.
        if (visit.day == 0 && visit.firstLaunchOfDay) {
            return check(lastLevel(), {{25, kRefuse, "首次启动 解锁关卡小于26， 不播放广告"},
                                       {35, 180, "首次启动 时间间隔 180"},
                                       {kAny, 120}});
        }
        if (visit.day == 0) {
            return check(played, {{1, kRefuse, "首日非首次启动 M小于等于1， 不播放广告"},
                                  {30, 120, "首日非首次启动 时间间隔 120"},
                                  {kAny, 180, "首日非首次启动 时间间隔 180"}});
        }
        // Comes before the test for the day's first launch, which a player back after three days
        // can match as well.
        if (visit.afterAbsence) {
            return check(played, {{5, kRefuse, "上次登录大于等于三天 M小于等于5， 不播放广告"},
                                  {30, 120, "上次登录大于等于三天 时间间隔 120"},
                                  {kAny, 180, "上次登录大于等于三天 时间间隔 180"}});
        }
        if (visit.firstLaunchOfDay) {
            return check(played, {{2, kRefuse, "非首日首次启动 M小于等于2， 不播放广告"},
                                  {30, 120, "非首日首次启动 时间间隔 120"},
                                  {kAny, 180, "非首日首次启动 时间间隔 180"}});
        }
        return check(played, {{1, kRefuse, "非首日非首次启动 M小于等于1， 不播放广告"},
                              {5, 90, "非首日非首次启动 时间间隔 90"},
                              {30, 120, "非首日非首次启动 时间间隔 120"},
                              {kAny, 150, "非首日非首次启动 时间间隔 150"}});
    }
};

class OptAdsChecker : public TieredAdsChecker {
public:
    bool checkInterstitial(int) override {
        const Visit visit;
        bubLog(base::format("m:%d", visit.levelsPlayed));
        // Absence is tested before the first day here, the reverse of `AdsCheckerPremium`.
        if (visit.afterAbsence) {
            return check(visit.levelsPlayed, {{5, kRefuse, "上次登录大于等于三天 m<=5， 不播放广告"},
                                              {15, 180, "上次登录大于等于三天 6<m<=15 时间间隔 180"},
                                              {kAny, 120, "上次登录大于等于三天 m>15 时间间隔 120"}});
        }
        if (visit.day == 0) return _checkFirstDay(visit);
        // Days count from 0, so 1 to 6 are the second to seventh day that the log texts speak of.
        return visit.day >= 1 && visit.day <= 6 ? _checkFirstWeek(visit) : _checkLater(visit);
    }

private:
    bool _checkFirstDay(const Visit& visit) {
        if (visit.firstLaunchOfDay) {
            return check(lastLevel(), {{25, kRefuse, "首次启动 lv<26， 不播放广告"},
                                       {35, 180, "首次启动 26<=lv<36 时间间隔 180"},
                                       {kAny, 120, "首次启动 lv>=36 时间间隔 120"}});
        }
        // Passing 0 for level 30 or below forces the refusing row, however many levels were
        // played. At level 31 the real count decides: 1 is refused, 2 waits 120 seconds.
        return check(lastLevel() <= 30 ? 0 : visit.levelsPlayed,
                     {{1, kRefuse, "首日非首次启动 m<=1 或者 lv<=30， 不播放广告"},
                      {kAny, 120, "首日非首次启动 m>1 且 lv>30 时间间隔 120"}});
    }

    bool _checkFirstWeek(const Visit& visit) {
        if (visit.firstLaunchOfDay) {
            return check(visit.levelsPlayed, {{2, kRefuse, "2-7日首次启动 m<=2， 不播放广告"},
                                              {15, 120, "2-7日首次启动 2<m<=15， 间隔120"},
                                              {kAny, 90, "2-7日首次启动 m>15， 间隔90"}});
        }
        // The later launches of a day ask for fewer levels and shorter gaps than the first: 2
        // levels played are enough here, where the first launch needs 3.
        return check(visit.levelsPlayed, {{1, kRefuse, "2-7日非首次启动 m<=1， 不播放广告"},
                                          {15, 90, "2-7日非首次启动 2<m<=15， 间隔90"},
                                          {kAny, 60, "2-7日非首次启动 m>15， 间隔60"}});
    }

    bool _checkLater(const Visit& visit) {
        if (visit.firstLaunchOfDay) {
            return check(visit.levelsPlayed, {{2, kRefuse, "大于7日首次启动 m<=2， 不播放广告"},
                                              {15, 90, "大于7日首次启动 2<m<=15 时间间隔 90"},
                                              {kAny, 60, "大于7日首次启动 m>15 时间间隔 60"}});
        }
        return check(visit.levelsPlayed, {{1, kRefuse, "大于7日非首次启动 m<=1， 不播放广告"},
                                          {15, 90, "大于7日非首次启动 2<m<=15 时间间隔 90"},
                                          {kAny, 60, "大于7日非首次启动 m>15 时间间隔 60"}});
    }
};

}  // namespace

std::unique_ptr<AdsChecker> AdsChecker::create(int algorithm) {
    switch (algorithm) {
        case 0: return std::make_unique<AmbrelAdsChecker>();
        case 1: return std::make_unique<CorvashAdsChecker>();
        case 2: return std::make_unique<LevelTestAdsChecker>();
        case 3: return std::make_unique<AdsCheckerPremium>();
        case 4: return std::make_unique<OptAdsChecker>();
        case 5: return std::make_unique<AdsCheckerNerver>();
        default: return std::make_unique<AdsChecker>();
    }
}

// The derived checkers run this too, but their own `checkInterstitial` does not consult these two
// times.
AdsChecker::AdsChecker()
    : _nextLevelFinishTime(now() + (CoreFunc::isFirstLaunchGame() ? kFirstLaunchGap : kLevelFinishGap)),
      _nextOnResumeTime(now() + kOnResumeGap) {}

// A placement that is neither of the two known ones is allowed and has no timer.
bool AdsChecker::checkInterstitial(int placement) {
    if (placement == static_cast<int>(AdInterstitial::LevelFinish)) return checkForLevelFinish();
    return placement != static_cast<int>(AdInterstitial::OnResume) || checkForOnResume();
}

bool AdsChecker::checkForLevelFinish() {
    if (!isLevelFinishDue(_nextLevelFinishTime)) return false;
    // Counts from the moment of the yes, not from the old due time: due at 1120 but asked at 1500,
    // the next is due at 1620. The longer first-launch gap applies only to the first wait.
    _nextLevelFinishTime = now() + kLevelFinishGap;
    return true;
}

bool AdsChecker::checkForOnResume() {
    if (!isDue(_nextOnResumeTime, "ResumeGap reset", "ResumeGap:%ld")) return false;
    _nextOnResumeTime = now() + kOnResumeGap;
    return true;
}
