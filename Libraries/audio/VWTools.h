#pragma once

#include <string>
#include <vector>

/// Text functions for bank paths and the lines of bank information files.
namespace vw::VWTools {

/// Cuts at the last ".", also when that stands in a folder's name.
std::string removeExtension(const std::string& path);
/// Empty when the path has no "/".
std::string removeLastPathComponent(const std::string& path);
std::string getLastPathComponent(const std::string& path);
/// Cuts `text` itself at its first "\r", then appends its non-empty pieces.
void splitString(std::string& text, char separator, std::vector<std::string>& pieces);

}  // namespace vw::VWTools
