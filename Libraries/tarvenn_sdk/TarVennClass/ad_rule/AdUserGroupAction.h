#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// One user group of a user-group rule.
struct UserGroupConfig {
    double ecpm = 0;
    std::string group;
    std::vector<std::string> adIdList;
    /// The ad-show day the group belongs to; -1 for any day.
    int day = -1;
    /// Today's show count: at least the first entry and, unless the second is -1, at most the second.
    std::vector<int> count;
};

/// Chooses the player's user group of a show type from the ad-show history, asked afresh each time.
class AdUserGroupMethod {
public:
    virtual ~AdUserGroupMethod() = default;
    /// One of the method's own groups, or null; null for a show type the method does not serve.
    virtual const UserGroupConfig* getUserGroupResult(AdShowType showType) const = 0;

    void initSupportedAdShowTypes(const base::Json& array);
    void initGroups(const base::Json& array);

protected:
    /// `prefix` is the class name of the messages.
    AdUserGroupMethod(const base::Json& config, std::string prefix, bool dayHour);

    void _report(const std::string& problem) const;
    bool _supports(AdShowType showType) const { return _supportedAdShowTypes.contains(showType); }

    std::string _prefix;
    bool _dayHour;
    std::set<AdShowType> _supportedAdShowTypes;
    std::vector<UserGroupConfig> _groups;
};

/// "SetUserGroup": the group of highest "ecpm" not above the highest worth of the first three interstitials.
class AdSetUserGroupMethod : public AdUserGroupMethod {
public:
    explicit AdSetUserGroupMethod(const base::Json& config);
    const UserGroupConfig* getUserGroupResult(AdShowType showType) const override;
    /// The lowest group when every group is above the price.
    const UserGroupConfig* determineUserGroup(double price) const;
};

/// "DynamicSetUserGroup": the first group once an interstitial has been worth more than 300.
class AdDynamicSetUserGroupMethod : public AdUserGroupMethod {
public:
    explicit AdDynamicSetUserGroupMethod(const base::Json& config);
    const UserGroupConfig* getUserGroupResult(AdShowType showType) const override;
    bool shouldUseDynamicGroup() const;
};

/// The groups by ad-show days, today's shows and (with a price) the first interstitials' worth. The group of a name
/// with the largest "day" covers that day and every later one.
class AdDayHourUserGroupMethod : public AdUserGroupMethod {
public:
    /// The largest "day" among the groups of that name; 1 for a name no group has.
    int getMaxDayInGroup(const std::string& name) const;

protected:
    AdDayHourUserGroupMethod(const base::Json& config, std::string prefix);
    const UserGroupConfig* _determine(const double* price, int showDays, int todayCount) const;

private:
    std::map<std::string, int> _groupMaxDays;
};

/// "SetUserGroupDayHour".
class AdSetUserGroupDayHourMethod : public AdDayHourUserGroupMethod {
public:
    explicit AdSetUserGroupDayHourMethod(const base::Json& config);
    const UserGroupConfig* getUserGroupResult(AdShowType showType) const override;
    const UserGroupConfig* determineUserGroupByDayAndCount(double price, int showDays, int todayCount) const {
        return _determine(&price, showDays, todayCount);
    }
};

/// "DynamicSetUserGroupDayHour": as "SetUserGroupDayHour" without the price.
class AdDynamicSetUserGroupDayHourMethod : public AdDayHourUserGroupMethod {
public:
    explicit AdDynamicSetUserGroupDayHourMethod(const base::Json& config);
    const UserGroupConfig* getUserGroupResult(AdShowType showType) const override;
    const UserGroupConfig* determineUserGroupByDayAndCount(int showDays, int todayCount) const {
        return _determine(nullptr, showDays, todayCount);
    }
};

/// The user-group rule of a rule set, from whichever of its four keys comes first.
class AdUserGroupAction {
public:
    explicit AdUserGroupAction(const base::Json& rule);
    virtual ~AdUserGroupAction() = default;

    /// Valid while the action lives.
    const UserGroupConfig* getUserGroupResult(AdShowType showType) const;
    std::vector<std::string> getAdIdList(AdShowType showType) const;

    /// The keys of a rule set that make a user-group rule, in the order they are looked for.
    static const std::vector<std::string>& keys();

private:
    std::shared_ptr<AdUserGroupMethod> _method;
};

}  // namespace ad
