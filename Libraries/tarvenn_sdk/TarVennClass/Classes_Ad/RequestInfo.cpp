/*
 * Turns request details into compact text for logs and reports, with lists in brackets.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/RequestInfo.h"

#include <fmt/format.h>

#include <sstream>

namespace ad {

namespace {

// An empty list gives "[]".
template <typename T>
std::string join(const std::vector<T>& values) {
    std::ostringstream out;
    out << '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out << ',';
        out << values[i];
    }
    out << ']';
    return out.str();
}

}  // namespace

std::string vector2String(const std::vector<int32_t>& values) {
    return join(values);
}
std::string vector2String(const std::vector<float>& values) {
    return join(values);
}

// For example "0.5000;[1,2];[2,1];01;1;0" for two requests of which the second loaded. The
// features are not part of the text.
std::string RequestInfo::formatInfo2String() const {
    return fmt::format("{:.4f};{};{};{};{};{}", startValue, vector2String(floorIndexes),
                       vector2String(requestedIndexes), loadResults, maxFilledIndex, algorithmValue);
}

}  // namespace ad
