#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace ad {

/// The ad unit ids of every "applovin_pool" pool of the ad configuration, which the Java side fetches from its own
/// thread while the main thread may still be reading sections: the list is guarded.
class AppLovinPoolConfig {
public:
    static AppLovinPoolConfig* getInstance();

    /// Ignores an empty id and one already listed.
    void addAppLovinPoolAdId(const std::string& id);
    std::vector<std::string> getAppLovinPoolAdIds() const;
    bool hasAppLovinPoolAdIds() const;
    void clear();
    /// The ids joined by ","; any thread.
    std::string getFormattedAdIds() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _ids;
};

}  // namespace ad
