#pragma once

#include <cstdint>

#include "engine_ext/storage/SQLiteManager.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace bench {

/// Shows of every type, one a minute back from now, as a week of steady play leaves them.
inline void fillTheAdShowHistory(int64_t rows) {
    TarvennAdStatistics::getInstance()->queryAdShowCount(ad::INTERSTITIAL);  // makes the table
    SQLiteManager::getInstance()->insertData(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) "
        "SELECT ? - i * 60, i % 3, 'admob', (i % 50) / 10.0, 0, 0 FROM n;",
        {rows, int64_t{TarvennTool::getCurTimeSec()}});
}

/// One more interstitial, now, as a show stores it.
inline void addAnInterstitialShow() {
    SQLiteManager::getInstance()->insertData(
        "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) VALUES (?, 1, 'admob', 1.5, 0, 0);",
        {int64_t{TarvennTool::getCurTimeSec()}});
}

}  // namespace bench
