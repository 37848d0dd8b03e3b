#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace ad::event {

/// The elements as a stream writes them (floats with six significant digits), with the separator between them.
template <typename T>
std::string vector2StringNoParen(const std::vector<T>& items, const std::string& separator) {
    std::ostringstream stream;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) stream << separator;
        stream << items[i];
    }
    return stream.str();
}

}  // namespace ad::event
