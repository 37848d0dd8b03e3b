/*
 * Cuts paths and table lines with plain searches that give a defined result when the separator is
 * absent.
 */
#include "audio/VWTools.h"

#include "base/Strings.h"

namespace vw::VWTools {

std::string removeExtension(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

std::string removeLastPathComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string getLastPathComponent(const std::string& path) {
    // Without a "/", `npos + 1` wraps to 0 and the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

void splitString(std::string& text, char separator, std::vector<std::string>& pieces) {
    text.resize(std::min(text.size(), text.find('\r')));
    for (std::string& piece : base::split(text, {&separator, 1})) {
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
}

}  // namespace vw::VWTools
