#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"

#include <cstdlib>
#include <mutex>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "fmt/format.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennTime.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr const char* kTable = "ad_show";
constexpr const char* kCreate =
    "CREATE TABLE ad_show ("
    "id  INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  time_stamp  INTEGER NOT NULL,"
    "  type  INTEGER NOT NULL,"
    "  platform  TEXT NOT NULL,"
    "  worth  REAL NOT NULL,"
    "  priority  INTEGER NOT NULL,"
    "  bid  INTEGER NOT NULL);";
constexpr int kDaySeconds = 86400;
constexpr int kHeavyClicks = 10;
constexpr int kRetries = 1;
constexpr int kRetryDelaySec = 5;
constexpr size_t kKeptAnswers = 256;

SQLiteManager& db() {
    return *SQLiteManager::getInstance();
}

int64_t todayStart() {
    return TarvennTool::getCurTimeSec() / kDaySeconds * kDaySeconds;
}

}  // namespace

TarvennAdStatistics* TarvennAdStatistics::getInstance() {
    static auto* instance = [] {
        auto* statistics = new TarvennAdStatistics;
        statistics->_init();
        return statistics;
    }();
    return instance;
}

void TarvennAdStatistics::_init() {
    if (!db().tableIsExist(kTable)) db().createTable(kCreate, kTable);
    if (!db().indexIsExist("ad_show_time_stamp")) db().createIndex("ad_show_time_stamp", kTable, "time_stamp");
    if (!db().indexIsExist("ad_show_type")) db().createIndex("ad_show_type", kTable, "type");
    // The questions take the worth of the latest or first displays of one type. With two years of displays they would
    // otherwise sort every display of the type; this index holds all that they read, in their order. Displays of one
    // second keep the order in which they were stored, as they do in the table.
    if (!db().indexIsExist("ad_show_type_time_id_worth")) {
        db().createIndex("ad_show_type_time_id_worth", kTable, "type, time_stamp, id, worth");
    }
}

TarvennAdStatistics::Statement TarvennAdStatistics::_makeInsertAdShowSqlString(const std::optional<AdUnit>& unit,
                                                                               bool bid, float worth) const {
    if (!unit) return {};
    // Stored as written with three decimals.
    const double rounded = std::strtod(fmt::format("{:.3f}", worth).c_str(), nullptr);
    return {"INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) VALUES (?, ?, ?, ?, ?, ?);",
            {int64_t{TarvennTime::getClientTimestamp()}, int64_t{unit->showType}, unit->platform, rounded,
             int64_t{unit->priority}, int64_t{bid ? 1 : 0}}};
}

void TarvennAdStatistics::recordAdShow(const std::string& adId, bool bid, float worth) {
    std::optional<AdUnit> unit;
    if (const auto info = ad::AdWorthStatistic::getInstance()->getAdIdInfo(adId)) {
        unit = AdUnit{.showType = static_cast<ad::AdShowType>(info->showType),
                      .platform = info->platform,
                      .priority = info->priority};
    }
    const Statement insert = _makeInsertAdShowSqlString(unit, bid, worth);
    TRASSERT(!insert.sql.empty(), "AdID未记录,检查配置文件");
    if (db().insertData(insert.sql, insert.values) == 0) return;
    db().initDefaultDB();
    if (db().insertData(insert.sql, insert.values) != 0) TRASSERT(false, "[TarvennAdStatistics]插入失败!");
}

void TarvennAdStatistics::sendAdPositionShow(const std::string& placement) {
    if (!_isPositionReportOn) return;
    // The placement is a page name of the ad file, which an update replaces: encoded, as the package is, so that it
    // can neither add a member to the query nor cut it.
    const std::string package = percentEncode(TarvennPlatform::getPackageName());
    const int today = TarvennTool::getIntervalDayForFirstLaunch();
    int shownToday = TarvennFile::getAdShowForDay(today);
    base::addToCount(shownToday, 1, "the day's ads shown");
    TarvennFile::setAdShowForDay(today, shownToday);

    auto* file = TarvennFile::getInstance();
    const int lastDay = file->getLastSendAdShowDay();
    if (lastDay == 0) {
        file->setLastSendAdShowDay(today);
    } else if (lastDay != today) {
        const std::string data =
            fmt::format("packname={}&times={}&spareDay={}", package, TarvennFile::getAdShowForDay(lastDay), lastDay);
        TarvennNet::getInstance()->sendHttp(
            NET_ACT_AD_POSITION_DAY, data,
            [today](const std::string& reply) {
                if (reply == "1") TarvennFile::getInstance()->setLastSendAdShowDay(today);
            },
            kRetries, kRetryDelaySec);
    }

    const int shows = ++_positionShows[placement];
    TarvennNet::getInstance()->sendHttp(NET_ACT_AD_POSITION,
                                        fmt::format("packname={}&pos={}_{}", package, percentEncode(placement), shows),
                                        {}, kRetries, kRetryDelaySec);
}

void TarvennAdStatistics::sendAdVipUser() {
    auto* file = TarvennFile::getInstance();
    if (file->getAdVipUserSend() || file->getTotalInterstitialAdClickNum() < kHeavyClicks) return;
    const base::Json report =
        base::Json::Object{{"gghm", file->getDeviceId()}, {"pn", TarvennPlatform::getPackageName()}};
    TarvennNet::getInstance()->sendHttp(
        NET_ACT_AD_VIP_USER, TarvennTool::encrypt(report.dump()),
        [](const std::string& reply) {
            const base::Json answer = base::Json::parse(reply);
            if (answer["status"].isNumber() && answer["status"].asDouble() == 1) TarvennFile::setAdVipUserSend();
        },
        kRetries, kRetryDelaySec);
}

void TarvennAdStatistics::_queryCallBackAvgPrice(std::span<const char* const> columns, float& worth) {
    worth = !columns.empty() && columns[0] ? base::toFloat(columns[0]) : 0;
}

float TarvennAdStatistics::_queryWorth(const std::string& sql, const SQLiteManager::Parameters& values) {
    // The value events ask the same questions every few seconds, while displays are stored a few times a minute at
    // most: an answer stands until the database is next written.
    struct Answers {
        uint64_t stamp = 0;
        std::map<std::pair<std::string, SQLiteManager::Parameters>, float> byQuestion;
    };
    // Never torn down: a preload strategy may ask from its worker, also while the program ends.
    static auto& answers = *new Answers;
    static std::mutex answersMutex;
    std::unique_lock lock(answersMutex);
    if (answers.stamp != db().getWriteStamp() || answers.byQuestion.size() >= kKeptAnswers) {
        answers.byQuestion.clear();
        answers.stamp = db().getWriteStamp();
    }
    auto question = std::make_pair(sql, values);
    if (const auto known = answers.byQuestion.find(question); known != answers.byQuestion.end()) return known->second;
    const uint64_t stamp = answers.stamp;
    lock.unlock();
    float worth = 0;
    const int code = db().getDataInfo(
        sql, [&](auto columns, auto) { _queryCallBackAvgPrice(columns, worth); }, values);
    lock.lock();
    if (code == 0 && answers.stamp == stamp && db().getWriteStamp() == stamp) {
        answers.byQuestion.emplace(std::move(question), worth);
    }
    return worth;
}

int TarvennAdStatistics::_queryCount(const std::string& sql, const SQLiteManager::Parameters& values) {
    // The number of rows that the statement selects, counted by the database rather than row by row.
    int count = 0;
    const int code = db().getDataInfo(
        "SELECT COUNT(*) FROM (" + sql + ");",
        [&](auto columns, auto) { count = columns[0] ? base::toInt(columns[0]) : 0; }, values);
    return code == 0 ? count : -1;
}

int TarvennAdStatistics::queryInterVideoShowCount(int64_t from, int64_t to) {
    return _queryCount("SELECT * FROM ad_show WHERE (type == 1 OR type == 2)  AND time_stamp >= ?  AND time_stamp <= ?",
                       {from, to});
}

float TarvennAdStatistics::getAvgPriceOfAdShow(ad::AdShowType type, int count) {
    return _queryWorth(
        "SELECT AVG(worth) FROM (select worth from ad_show WHERE type = ? order by time_stamp DESC LIMIT ?);",
        {int64_t{type}, int64_t{count}});
}

float TarvennAdStatistics::getAvgPriceOfAdShowAfterRegister(ad::AdShowType type, int count) const {
    return _queryWorth(
        "SELECT AVG(worth) FROM (select worth from ad_show WHERE type = ? order by time_stamp ASC LIMIT ?);",
        {int64_t{type}, int64_t{count}});
}

float TarvennAdStatistics::getAvgPriceOfAdShowAfterRegisterInDays(ad::AdShowType type, int perDay, int days) const {
    // The first days are found by jumping through the index from one day's first display to the next day's, and each
    // day's first displays by jumping from one to the next in display order (time, then storage), so that the question
    // costs a few seeks however long the history is. A negative count of days has no limit.
    return _queryWorth(
        "WITH RECURSIVE shown(day, n) AS (SELECT MIN(time_stamp) / 86400, 1 FROM ad_show WHERE type = ?1 "
        "UNION ALL SELECT (SELECT MIN(time_stamp) FROM ad_show WHERE type = ?1 AND time_stamp >= (shown.day + 1) * "
        "86400) / 86400, n + 1 FROM shown WHERE shown.day IS NOT NULL AND (?2 < 0 OR n < ?2)), "
        "picked(day, time_stamp, id, worth, k) AS (SELECT shown.day, ad_show.time_stamp, ad_show.id, ad_show.worth, 1 "
        "FROM shown JOIN ad_show ON ad_show.id = (SELECT id FROM ad_show WHERE type = ?1 AND time_stamp >= shown.day * "
        "86400 AND time_stamp < (shown.day + 1) * 86400 ORDER BY time_stamp, id LIMIT 1) "
        "WHERE shown.day IS NOT NULL AND (?2 < 0 OR shown.n <= ?2) AND ?3 >= 1 "
        "UNION ALL SELECT picked.day, ad_show.time_stamp, ad_show.id, ad_show.worth, picked.k + 1 FROM picked JOIN "
        "ad_show ON ad_show.id = (SELECT id FROM ad_show WHERE type = ?1 AND (time_stamp, id) > (picked.time_stamp, "
        "picked.id) AND time_stamp < (picked.day + 1) * 86400 ORDER BY time_stamp, id LIMIT 1) WHERE picked.k < ?3) "
        "SELECT AVG(worth) FROM picked;",
        {int64_t{type}, int64_t{days}, int64_t{perDay}});
}

float TarvennAdStatistics::getMaxPriceOfAdShow(ad::AdShowType type, int count) {
    return _queryWorth(
        "SELECT MAX(worth) FROM (SELECT worth FROM ad_show WHERE type = ? order by time_stamp DESC LIMIT ?);",
        {int64_t{type}, int64_t{count}});
}

float TarvennAdStatistics::getMaxPriceOfBeginAdShow(ad::AdShowType type, int count) {
    return _queryWorth(
        "SELECT MAX(worth) FROM (SELECT worth FROM ad_show WHERE type = ? order by time_stamp ASC LIMIT ?);",
        {int64_t{type}, int64_t{count}});
}

float TarvennAdStatistics::getHistoryMaxPriceOfAdShow(ad::AdShowType type) {
    return _queryWorth("SELECT MAX(worth) FROM ad_show WHERE type = ?;", {int64_t{type}});
}

float TarvennAdStatistics::getAvgPriceOfTodayBeginAdSHow(ad::AdShowType type, int count) {
    const int64_t start = todayStart();
    return _queryWorth(
        "SELECT AVG(worth) FROM (SELECT worth FROM ad_show WHERE type = ? AND worth > 0 AND time_stamp "
        ">= ? AND time_stamp < ? ORDER BY time_stamp ASC LIMIT ?);",
        {int64_t{type}, start, start + kDaySeconds, int64_t{count}});
}

float TarvennAdStatistics::getMaxPriceOfTodayBeginAdShow(ad::AdShowType type, int count) {
    const int64_t start = todayStart();
    return _queryWorth(
        "SELECT MAX(worth) FROM (SELECT worth FROM ad_show WHERE type = ? AND worth > 0 AND time_stamp "
        ">= ? AND time_stamp < ? ORDER BY time_stamp ASC LIMIT ?);",
        {int64_t{type}, start, start + kDaySeconds, int64_t{count}});
}

int TarvennAdStatistics::queryAdShowCount(ad::AdShowType type) {
    return _queryCount("SELECT * FROM ad_show WHERE type = ?", {int64_t{type}});
}

int TarvennAdStatistics::queryAdShowDays() {
    // The distinct local dates, counted by jumping through the time index from each date to the first display at or
    // after the next local midnight: one seek a date, where converting every row's time would take long. A time that
    // has no date (a damaged row, far outside the years a date can name) has no next midnight either: the walk steps
    // to the next row instead of ending there, and all such rows count as one, as they make one distinct date of none.
    int count = 0;
    const int code = db().getDataInfo(
        "WITH RECURSIVE shown(t) AS (SELECT MIN(time_stamp) FROM ad_show UNION ALL "
        "SELECT (SELECT MIN(time_stamp) FROM ad_show WHERE time_stamp >= COALESCE(CAST(strftime('%s', date(shown.t, "
        "'unixepoch', 'localtime', '+1 day'), 'utc') AS INTEGER), shown.t + 1)) FROM shown WHERE shown.t IS NOT NULL), "
        "dated(d) AS (SELECT date(t, 'unixepoch', 'localtime') FROM shown WHERE t IS NOT NULL) "
        "SELECT COUNT(d) + (COUNT(*) > COUNT(d)) FROM dated;",
        [&](auto columns, auto) { count = columns[0] ? base::toInt(columns[0]) : 0; });
    return code == 0 ? count : -1;
}

int TarvennAdStatistics::queryAdShowCountInDay(ad::AdShowType type) {
    const int64_t start = todayStart();
    return _queryCount("SELECT * FROM ad_show WHERE type = ? AND time_stamp >= ? AND time_stamp < ?",
                       {int64_t{type}, start, start + kDaySeconds});
}
