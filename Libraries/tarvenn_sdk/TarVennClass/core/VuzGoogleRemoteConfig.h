#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vuzgoogle {

/// The remote configuration that the Java side fetches and keeps. Its first use starts a fetch. Main thread only.
class VuzGoogleRemoteConfig {
public:
    static VuzGoogleRemoteConfig* getInstance();

    /// Runs the callback once the current fetch has completed, or at once when it already has.
    void registeFetchCallBack(std::function<void()> callback);
    /// Starts a new fetch, and runs the callback when that completes.
    void forchFetchAndActive(std::function<void()> callback);
    void callbackWithFetchActiveFinished();

    std::string getString(const std::string& key) const;
    bool getBool(const std::string& key) const;
    long getLong(const std::string& key) const;
    double getDouble(const std::string& key) const;
    /// Returns the parser's complaint, which is empty on success.
    std::string getJson(const std::string& key, base::Json& out) const;

private:
    VuzGoogleRemoteConfig() { _init(); }

    void _init();

    bool _isFetched = false;
    std::vector<std::function<void()>> _pending;
};

}  // namespace vuzgoogle
