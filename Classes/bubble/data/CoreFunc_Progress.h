#pragma once

#include <map>

/// Short ways to the inventory, and to the reports of the player's progress.
namespace CoreFunc {

void getItem(int itemId, int count);
void useItem(int itemId, int count);

/// Reports a reward to analytics. `items` holds counts by item id.
void getRewardAnalysis(int timing, int level, const std::map<int, int>& items);
/// Tells the crash reporter how far the player has come.
void buglyUploadUserData_LastLevel();

}  // namespace CoreFunc
