/*
 * Draws a group by weight and finds the table row that answers for the current group. The switches
 * in the header read through `_row`, which looks the group up on each call, so a changed group
 * takes effect at once.
 */
#include "bubble/app/config/AbTestMgr.h"

#include <algorithm>
#include <random>
#include <utility>

#include "base/Log.h"
#include "bubble/app/config/CoreFunc_User.h"

AbTestMgr* AbTestMgr::getInstance() {
    static auto* instance = new AbTestMgr;
    return instance;
}

int AbTestMgr::generateNewGroupID() const {
    std::vector<int> groups;
    std::vector<int> weights;
    _table.foreachRows([&](int group) {
        groups.push_back(group);
        // Raised to 0 because a single negative weight would make the whole draw fail.
        weights.push_back(std::max(_table.getInt(group, "percent"), 0));
    });
    const int index = _getRandomIndexForRatioArray(weights);
    return index < 0 ? kDefaultGroup : groups[index];
}

// Returns a position, not a group id: {30, 70} gives 1 in about seven draws of ten.
int AbTestMgr::_getRandomIndexForRatioArray(const std::vector<int>& ratios) {
    if (ratios.empty()) return -1;
    const auto [least, most] = std::ranges::minmax(ratios);
    if (least < 0 || most == 0) return -1;
    static std::mt19937 generator(std::random_device{"/dev/urandom"}());
    return std::discrete_distribution<int>(ratios.begin(), ratios.end())(generator);
}

int AbTestMgr::_row() const {
    const int group = CoreFunc::getUserGroup();
    if (_table.existId(group)) return group;
    // Stores the group while comparing it, so repeated reads log only once.
    if (std::exchange(_lastReportedGroup, group) != group) {
        if (_table.existId(kDefaultGroup))
            base::logWarning("group_config.csv has no row for group {}; using group {}", group, kDefaultGroup);
        else
            base::logError(
                "group_config.csv has no row for group {}, nor for group {} that stands in for it; its "
                "settings read empty",
                group, kDefaultGroup);
    }
    return kDefaultGroup;
}
