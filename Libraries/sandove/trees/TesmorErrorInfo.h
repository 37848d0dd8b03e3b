#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace sandove {

/// The error of one tree step or manager service. Services write it only when they fail; the tree reports it after the
/// step (VuzTesmorTree::processError).
struct TesmorErrorInfo {
    /// Found by the tree itself.
    static constexpr int32_t kTree = 1;
    /// Found by the manager or the tree clock.
    static constexpr int32_t kManager = 2;

    int32_t code = 0;
    std::string text;

    template <typename... Args>
    void set(int32_t errorCode, fmt::format_string<Args...> format, Args&&... args) {
        code = errorCode;
        text = fmt::format(format, std::forward<Args>(args)...);
    }
};

}  // namespace sandove
