/*
 * Keeps spdlog loggers in a map by name, filled from the configuration when the instance is made
 * and by `getLogger` afterwards. A message that passes its logger's level reaches PlatformSink,
 * which formats it and hands it to `base::logAt`. `_mutex` guards the map, the off flag and the
 * shared file sink. The constructor's helpers run without it, since the static in `getInstance`
 * lets one thread build the object while others wait.
 */
#include "tarvenn_sdk/TarVennClass/util/LogManager.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <algorithm>

#include "base/Log.h"
#include "engine/core/FileUtils.h"

namespace tarvenn {
namespace {

constexpr size_t kBytesPerFile = 2 * 1024 * 1024;
// Counts the older files beside the current one, so the log takes up to three files, about 6 MiB.
constexpr size_t kRotatedFiles = 2;

// Critical messages fall under Error and trace under Debug, as the platform side is given four
// levels here.
base::LogLevel platformLevel(spdlog::level::level_enum level) {
    if (level >= spdlog::level::err) return base::LogLevel::Error;
    if (level == spdlog::level::warn) return base::LogLevel::Warning;
    return level == spdlog::level::info ? base::LogLevel::Info : base::LogLevel::Debug;
}

// The base class locks `Mutex` around `sink_it_`, so the body needs no lock of its own. With
// `null_mutex` nothing is locked, and such a logger must stay on one thread.
template <class Mutex>
class PlatformSink final : public spdlog::sinks::base_sink<Mutex> {
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t buffer;
        this->formatter_->format(message, buffer);
        std::string_view line(buffer.data(), buffer.size());
        // spdlog's pattern formatter ends the text with a line end, which is not part of the
        // message.
        if (line.ends_with('\n')) line.remove_suffix(1);
        base::logAt(platformLevel(message.level), "{}: {}", message.logger_name, line);
    }

    // Each message is handed on at once, so nothing waits here to be flushed.
    void flush_() override {}
};

// The cast works because `Level` has the same order as spdlog's levels, 0 for trace to 6 for off.
// The clamp keeps other numbers valid: -3 becomes trace and 9 becomes off.
spdlog::level::level_enum toLevel(int level) {
    return static_cast<spdlog::level::level_enum>(std::clamp<int>(level, LogManager::kTrace, LogManager::kOff));
}

template <class Mutex>
std::shared_ptr<spdlog::logger> makeLogger(const std::string& name, int level) {
    auto logger = std::make_shared<spdlog::logger>(name, std::make_shared<PlatformSink<Mutex>>());
    logger->set_level(toLevel(level));
    return logger;
}

}  // namespace

// The position in the list is the level, so the list must keep the order of `LogManager::Level`:
// "warn" is at 3, which is `kWarn`. A name that is not found gives 7, which `min` lowers to
// `kOff`. Case matters.
int _str2Level(const std::string& name) {
    constexpr std::string_view kNames[] = {"trace", "debug", "info", "warn", "error", "fatal", "off"};
    const auto index = std::ranges::find(kNames, name) - std::begin(kNames);
    return std::min<int>(index, LogManager::kOff);
}

LogManager* LogManager::getInstance() {
    static auto* instance = new LogManager;
    return instance;
}

LogManager::LogManager() {
    _initLogger(base::Json::parse(engine::FileUtils::getInstance()->getStringFromFile("log.json")));
}

void LogManager::_initLogger(const base::Json& config) {
    for (const base::Json& entry : config["loggers"].asArray()) _createLogger(entry);
}

// Entries without a name are skipped, and of several with the same name the first wins.
void LogManager::_createLogger(const base::Json& entry) {
    const std::string& name = entry["name"].asString();
    if (name.empty() || _loggers.contains(name)) return;
    const int level = _str2Level(entry["level"].asString());
    auto logger = entry["multi-thread"].asBool() ? makeLogger<std::mutex>(name, level)
                                                 : makeLogger<spdlog::details::null_mutex>(name, level);
    const std::string& format = entry["format"].asString();
    // "%v" prints the bare message; PlatformSink puts the logger's name in front itself.
    logger->set_pattern(format.empty() ? "%v" : format);
    _loggers[name] = std::move(logger);
}

std::shared_ptr<spdlog::logger> LogManager::getLogger(const char* name) {
    const std::lock_guard lock(_mutex);
    // `operator[]` adds a null pointer for a new name, which the next line replaces before the
    // lock is released. Loggers made here take a real mutex, as any thread may ask for them, and
    // keep spdlog's default pattern.
    auto& logger = _loggers[name];
    if (!logger) logger = makeLogger<std::mutex>(name, _isAllOff ? kOff : kDebug);
    return logger;
}

void LogManager::setAllLogMode(int level, const std::string& /*unused*/) {
    const std::lock_guard lock(_mutex);
    // Lets loggers made later start silent too. A later call with another level clears it.
    _isAllOff = level == kOff;
    for (const auto& [name, logger] : _loggers) logger->set_level(toLevel(level));
}

void LogManager::setLogMode(int level, const std::string& name) {
    const std::lock_guard lock(_mutex);
    // An unknown name is ignored; no logger is made for it.
    if (const auto found = _loggers.find(name); found != _loggers.end()) found->second->set_level(toLevel(level));
}

void LogManager::setAllLogPattern(const std::string& pattern) {
    const std::lock_guard lock(_mutex);
    for (const auto& [name, logger] : _loggers) logger->set_pattern(pattern);
}

void LogManager::setLogPattern(const std::string& name, const std::string& pattern) {
    const std::lock_guard lock(_mutex);
    if (const auto found = _loggers.find(name); found != _loggers.end()) found->second->set_pattern(pattern);
}

std::shared_ptr<spdlog::sinks::sink> LogManager::getSharedFileSink() {
    const std::lock_guard lock(_mutex);
    // Checked and made under the lock, so that threads asking together share one sink and do not
    // open the file twice.
    if (!_sharedFileSink) _createSharedFileSink();
    return _sharedFileSink;
}

// The caller holds `_mutex`. The `_mt` sink locks itself, which lets loggers on different threads
// share it.
void LogManager::_createSharedFileSink() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "logs/logfile.txt";
    _sharedFileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kBytesPerFile, kRotatedFiles);
}

}  // namespace tarvenn
