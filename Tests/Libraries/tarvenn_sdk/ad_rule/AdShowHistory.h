#pragma once

#include "engine_ext/storage/SQLiteManager.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

/// Books a displayed ad into the ad-show history, as the ad layer's bookings do.
inline void recordShow(ad::AdShowType type, double worth, long secondsAgo = 0) {
    TarvennAdStatistics::getInstance()->queryAdShowCount(type);  // makes the table
    SQLiteManager::getInstance()->insertData(
        "INSERT INTO ad_show (time_stamp, type, platform, worth, priority, bid) VALUES (?, ?, 'admob', ?, 0, 0);",
        {int64_t{TarvennTool::getCurTimeSec() - secondsAgo}, int64_t{type}, worth});
}
