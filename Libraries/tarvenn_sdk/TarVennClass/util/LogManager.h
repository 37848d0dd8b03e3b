#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/Json.h"

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace tarvenn {

/// The SDK's named loggers, which write to the platform's log with their name as the tag. Those of "log.json" are made
/// at first use, others on demand. Safe on any thread.
class LogManager {
public:
    enum Level { kTrace, kDebug, kInfo, kWarn, kError, kFatal, kOff };

    static LogManager* getInstance();

    std::shared_ptr<spdlog::logger> getLogger(const char* name);

    /// Loggers made later start at `kDebug`, unless the level given here was `kOff`.
    void setAllLogMode(int level, const std::string& /*unused*/ = {});
    void setLogMode(int level, const std::string& name);
    void setAllLogPattern(const std::string& pattern);
    void setLogPattern(const std::string& name, const std::string& pattern);

    /// A rotating file under the writable path that any logger may add to its sinks. Made on first use.
    std::shared_ptr<spdlog::sinks::sink> getSharedFileSink();

private:
    LogManager();

    void _initLogger(const base::Json& config);
    void _createLogger(const base::Json& entry);
    void _createSharedFileSink();

    std::mutex _mutex;
    bool _isAllOff = false;
    std::map<std::string, std::shared_ptr<spdlog::logger>> _loggers;
    std::shared_ptr<spdlog::sinks::sink> _sharedFileSink;
};

/// The level of that name; `kOff` for an unknown one.
int _str2Level(const std::string& name);

}  // namespace tarvenn
