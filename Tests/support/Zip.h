#pragma once

#include <string>
#include <utility>
#include <vector>

namespace support {

/// The bytes of an uncompressed zip archive of these (name, content) entries. Names are not checked, so that tests can
/// make hostile archives; one that ends in "/" is a folder.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& password = {});

}  // namespace support
