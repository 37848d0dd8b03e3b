/*
 * Drops lines below an atomic threshold and passes the rest, one at a time under a mutex, to the
 * sink or to standard error.
 */
#include "base/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace base {
namespace {

// Indexed by LogLevel, so the order must match the enum.
constexpr std::array<std::string_view, 4> kLevelNames{"debug", "info", "warning", "error"};

// The match is exact; an unset variable or an unknown name gives Warning.
LogLevel thresholdFromEnvironment() {
    const char* wanted = std::getenv("BUBBLE_LOG");
    for (size_t i = 0; wanted && i < kLevelNames.size(); ++i) {
        if (kLevelNames[i] == wanted) return static_cast<LogLevel>(i);
    }
    return LogLevel::Warning;
}

struct LogState {
    std::atomic<LogLevel> threshold = thresholdFromEnvironment();
    // Recursive, so that a sink may itself log without deadlocking its thread.
    std::recursive_mutex mutex;
    LogSink sink;
};

// Made on first use and never destroyed, so static constructors and destructors can log.
LogState& state() {
    static auto* instance = new LogState;
    return *instance;
}

}  // namespace

void log(LogLevel level, std::string_view line) {
    if (!isLogged(level)) return;
    const std::lock_guard lock(state().mutex);
    if (state().sink) return state().sink(level, line);
    const std::string text = fmt::format("{}: {}\n", kLevelNames[static_cast<size_t>(level)], line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void setLogThreshold(LogLevel level) {
    state().threshold = level;
}

bool isLogged(LogLevel level) {
    return level >= state().threshold;
}

void setLogSink(LogSink sink) {
    const std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

bool expect(bool condition, std::string_view what) {
    if (!condition) logError("assertion failed: {}", what);
    return condition;
}

}  // namespace base
