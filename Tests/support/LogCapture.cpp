/*
 * Swaps the log's sink for one that appends to a list, and on destruction sets an empty sink and
 * the Warning threshold; a mutex guards the list, and count() searches a copy of it.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace support {

LogCapture::LogCapture(base::LogLevel threshold) {
    base::setLogThreshold(threshold);
    base::setLogSink([this](base::LogLevel, std::string_view line) {
        const std::lock_guard lock(_mutex);
        _lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    base::setLogSink({});
    base::setLogThreshold(base::LogLevel::Warning);
}

std::vector<std::string> LogCapture::lines() const {
    const std::lock_guard lock(_mutex);
    return _lines;
}

int LogCapture::count(std::string_view text) const {
    return std::ranges::count_if(lines(), [&](const std::string& line) { return line.find(text) != line.npos; });
}

}  // namespace support
