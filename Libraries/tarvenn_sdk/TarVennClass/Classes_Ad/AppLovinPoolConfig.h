#pragma once

#include <string>
#include <vector>

namespace ad {

/// The ad unit ids of every "applovin_pool" pool of the ad configuration, which the Java side fetches. It only grows
/// as sections are read.
class AppLovinPoolConfig {
public:
    static AppLovinPoolConfig* getInstance();

    /// Ignores an empty id and one already listed.
    void addAppLovinPoolAdId(const std::string& id);
    const std::vector<std::string>& getAppLovinPoolAdIds() const { return _ids; }
    bool hasAppLovinPoolAdIds() const { return !_ids.empty(); }
    void clear() { _ids.clear(); }
    /// The ids joined by ",".
    std::string getFormattedAdIds() const;

private:
    std::vector<std::string> _ids;
};

}  // namespace ad
