#pragma once

#include <string>
#include <string_view>
#include <utility>

/// Message lines that wait for someone to take them. Nobody may, so the oldest are dropped past a size.
class VWLog {
public:
    void add(std::string_view line) {
        if (_text.size() > kMostBytes) _text.erase(0, _text.find('\n', _text.size() - kMostBytes / 2) + 1);
        _text.append(line).push_back('\n');
    }
    std::string take() { return std::exchange(_text, {}); }
    const std::string& text() const { return _text; }

private:
    static constexpr size_t kMostBytes = 32 * 1024;

    std::string _text;
};
