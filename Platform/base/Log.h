#pragma once

#include <fmt/format.h>

#include <functional>
#include <string_view>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Writes one line. Safe on any thread.
void log(LogLevel level, std::string_view line);

/// Lines below the threshold are dropped. It starts at Warning, or at the level that $BUBBLE_LOG names.
void setLogThreshold(LogLevel level);
bool isLogged(LogLevel level);

/// Sends the lines somewhere other than standard error; an empty sink restores that.
void setLogSink(LogSink sink);

template <typename... Args>
void logAt(LogLevel level, fmt::format_string<Args...> text, Args&&... args) {
    if (isLogged(level)) log(level, fmt::format(text, std::forward<Args>(args)...));
}

template <typename... Args>
void logDebug(fmt::format_string<Args...> text, Args&&... args) {
    logAt(LogLevel::Debug, text, std::forward<Args>(args)...);
}

template <typename... Args>
void logInfo(fmt::format_string<Args...> text, Args&&... args) {
    logAt(LogLevel::Info, text, std::forward<Args>(args)...);
}

template <typename... Args>
void logWarning(fmt::format_string<Args...> text, Args&&... args) {
    logAt(LogLevel::Warning, text, std::forward<Args>(args)...);
}

template <typename... Args>
void logError(fmt::format_string<Args...> text, Args&&... args) {
    logAt(LogLevel::Error, text, std::forward<Args>(args)...);
}

/// Logs a broken expectation and carries on. Returns the condition.
bool expect(bool condition, std::string_view what);

}  // namespace base
