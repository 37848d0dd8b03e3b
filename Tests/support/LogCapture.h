#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"

namespace support {

/// Collects the log's lines, in place of printing them, for as long as it lives.
class LogCapture {
public:
    explicit LogCapture(base::LogLevel threshold = base::LogLevel::Warning);
    ~LogCapture();

    std::vector<std::string> lines() const;
    /// How many lines hold the text.
    int count(std::string_view text) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace support
