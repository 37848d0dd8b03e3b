#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>

#include "engine_ext/storage/SQLiteManager.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

/// The history of displayed ads, one row per display in the table "ad_show" of the local database, and the count and
/// worth questions that the ad rules ask of it. It also sends the per-placement display report, when switched on, and
/// the one-time report of a heavy ad clicker. Main thread only.
///
/// Times are seconds since the Unix epoch; "today" is the UTC day.
class TarvennAdStatistics {
public:
    /// What the ad configuration says of an ad id.
    struct AdUnit {
        ad::AdShowType showType = ad::Unknown;
        /// The pool that lists the id.
        std::string platform;
        /// The id's position in its pool's list, from 0.
        int priority = 0;
    };

    static TarvennAdStatistics* getInstance();

    void setOpenAdPositionShowAdStatistics() { _isPositionReportOn = true; }
    /// Counts a display of the placement and sends the placement reports.
    void sendAdPositionShow(const std::string& placement);
    /// Sends the heavy-clicker report until the gateway has acknowledged it, once ten interstitial clicks are counted.
    void sendAdVipUser();

    /// Stores a display of a configured ad id at its price; an id that the configuration lacks stores nothing.
    void recordAdShow(const std::string& adId, bool bid, float worth);

    // Counts are -1 when the statement fails; worths are 0 then, and with no display.
    /// Interstitials and videos with from <= time <= to.
    int queryInterVideoShowCount(int64_t from, int64_t to);
    /// Of the latest `count` displays; a negative count has no limit.
    float getAvgPriceOfAdShow(ad::AdShowType type, int count);
    /// Of the first `count` displays since install.
    float getAvgPriceOfAdShowAfterRegister(ad::AdShowType type, int count) const;
    /// Over the first `perDay` displays of each of the first `days` UTC days with displays.
    float getAvgPriceOfAdShowAfterRegisterInDays(ad::AdShowType type, int perDay, int days) const;
    float getMaxPriceOfAdShow(ad::AdShowType type, int count);
    float getMaxPriceOfBeginAdShow(ad::AdShowType type, int count);
    float getHistoryMaxPriceOfAdShow(ad::AdShowType type);
    // Today's first `count` displays with a worth above 0.
    float getAvgPriceOfTodayBeginAdSHow(ad::AdShowType type, int count);
    float getMaxPriceOfTodayBeginAdShow(ad::AdShowType type, int count);
    int queryAdShowCount(ad::AdShowType type);
    /// Local calendar dates with any display.
    int queryAdShowDays();
    int queryAdShowCountInDay(ad::AdShowType type);

private:
    struct Statement {
        std::string sql;
        SQLiteManager::Parameters values;
    };

    TarvennAdStatistics() = default;

    void _init();
    /// Empty for an id that the ad configuration lacks.
    Statement _makeInsertAdShowSqlString(const std::optional<AdUnit>& unit, bool bid, float worth) const;
    static float _queryWorth(const std::string& sql, const SQLiteManager::Parameters& values);
    /// A worth row: its first column as a number, 0 for NULL.
    static void _queryCallBackAvgPrice(std::span<const char* const> columns, float& worth);
    static int _queryCount(const std::string& sql, const SQLiteManager::Parameters& values);

    bool _isPositionReportOn = false;
    /// Displays of each placement reported in this run.
    std::map<std::string, int> _positionShows;
};
