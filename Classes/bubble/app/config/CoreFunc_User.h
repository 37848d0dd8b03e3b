#pragma once

#include <cstdint>

/// Short ways to what is known of the player. Times are seconds since 1970.
namespace CoreFunc {

/// The player's A/B group.
int getUserGroup();
void setUserGroup(int group);
bool isFirstLaunchGame();

/// -1 when it was never stored. The store keeps it in 32 bits, wrapped from 2038 on.
int64_t getFirstLoginTime();
/// Not tracked here: always 0. See `MPlayerData::getLastLoginTime`.
int getLastLoginTime();
/// 0 when the first login was never stored.
int getDurationFromFirstLogin();

/// The end of the week that holds `time`: the next Monday, at midnight local time.
int64_t getWeekendTime(int64_t time);

}  // namespace CoreFunc
