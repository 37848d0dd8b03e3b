#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"

#include <cstdlib>

#include "base/Json.h"
#include "fmt/format.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennTime.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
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

SQLiteManager& db() { return *SQLiteManager::getInstance(); }

int64_t todayStart() { return TarvennTool::getCurTimeSec() / kDaySeconds * kDaySeconds; }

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
    // TODO(wire): unit from ad::AdWorthStatistic::getInstance()->getAdIdInfo(adId): its show type, platform and
    // priority. Until then no ad id is known, and nothing is stored.
    (void)adId;
    const Statement insert = _makeInsertAdShowSqlString(unit, bid, worth);
    TRASSERT(!insert.sql.empty(), "AdID未记录,检查配置文件");
    if (db().insertData(insert.sql, insert.values) == 0) return;
    db().initDefaultDB();
    if (db().insertData(insert.sql, insert.values) != 0) TRASSERT(false, "[TarvennAdStatistics]插入失败!");
}

void TarvennAdStatistics::sendAdPositionShow(const std::string& placement) {
    if (!_isPositionReportOn) return;
    const std::string package = TarvennPlatform::getPackageName();
    const int today = TarvennTool::getIntervalDayForFirstLaunch();
    TarvennFile::setAdShowForDay(today, TarvennFile::getAdShowForDay(today) + 1);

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
    TarvennNet::getInstance()->sendHttp(NET_ACT_AD_POSITION, fmt::format("packname={}&pos={}_{}", package, placement, shows),
                                        {}, kRetries, kRetryDelaySec);
}

void TarvennAdStatistics::sendAdVipUser() {
    auto* file = TarvennFile::getInstance();
    if (file->getAdVipUserSend() || file->getTotalInterstitialAdClickNum() < kHeavyClicks) return;
    const base::Json report = base::Json::Object{{"gghm", file->getDeviceId()}, {"pn", TarvennPlatform::getPackageName()}};
    TarvennNet::getInstance()->sendHttp(
        NET_ACT_AD_VIP_USER, TarvennTool::encrypt(report.dump()),
        [](const std::string& reply) {
            const base::Json answer = base::Json::parse(reply);
            if (answer["status"].isNumber() && answer["status"].asDouble() == 1) TarvennFile::setAdVipUserSend();
        },
        kRetries, kRetryDelaySec);
}

float TarvennAdStatistics::_queryWorth(const std::string& sql, const SQLiteManager::Parameters& values) {
    float worth = 0;
    db().getDataInfo(sql, [&](auto columns, auto) { worth = columns[0] ? std::strtof(columns[0], nullptr) : 0; },
                     values);
    return worth;
}

int TarvennAdStatistics::_queryCount(const std::string& sql, const SQLiteManager::Parameters& values) {
    // The number of rows that the statement selects, counted by the database rather than row by row.
    int count = 0;
    const int code = db().getDataInfo("SELECT COUNT(*) FROM (" + sql + ");",
                                      [&](auto columns, auto) { count = columns[0] ? std::atoi(columns[0]) : 0; }, values);
    return code == 0 ? count : -1;
}

int TarvennAdStatistics::queryInterVideoShowCount(int from, int to) {
    return _queryCount("SELECT * FROM ad_show WHERE (type == 1 OR type == 2)  AND time_stamp >= ?  AND time_stamp <= ?",
                       {int64_t{from}, int64_t{to}});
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
    return _queryWorth(
        "with inter as (select time_stamp / 86400 as day, t.* from ad_show t where type = ?), first_days as (select day "
        "from inter group by day order by day asc limit ?), day_rank_ads as (select row_number() over (PARTITION by "
        "day order by time_stamp asc) as rank, inter.* from inter where day in (select day from first_days)), "
        "first_ads as (select * from day_rank_ads where rank <= ?) select avg(worth) from first_ads;",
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
    return _queryWorth("SELECT AVG(worth) FROM (SELECT worth FROM ad_show WHERE type = ? AND worth > 0 AND time_stamp "
                       ">= ? AND time_stamp < ? ORDER BY time_stamp ASC LIMIT ?);",
                       {int64_t{type}, start, start + kDaySeconds, int64_t{count}});
}

float TarvennAdStatistics::getMaxPriceOfTodayBeginAdShow(ad::AdShowType type, int count) {
    const int64_t start = todayStart();
    return _queryWorth("SELECT MAX(worth) FROM (SELECT worth FROM ad_show WHERE type = ? AND worth > 0 AND time_stamp "
                       ">= ? AND time_stamp < ? ORDER BY time_stamp ASC LIMIT ?);",
                       {int64_t{type}, start, start + kDaySeconds, int64_t{count}});
}

int TarvennAdStatistics::queryAdShowCount(ad::AdShowType type) {
    return _queryCount("SELECT * FROM ad_show WHERE type = ?", {int64_t{type}});
}

int TarvennAdStatistics::queryAdShowDays() {
    return _queryCount("SELECT DISTINCT date(time_stamp, 'unixepoch', 'localtime') FROM ad_show", {});
}

int TarvennAdStatistics::queryAdShowCountInDay(ad::AdShowType type) {
    const int64_t start = todayStart();
    return _queryCount("SELECT * FROM ad_show WHERE type = ? AND time_stamp >= ? AND time_stamp < ?",
                       {int64_t{type}, start, start + kDaySeconds});
}
