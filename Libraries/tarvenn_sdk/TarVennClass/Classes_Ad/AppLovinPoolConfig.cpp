#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"

#include <algorithm>

namespace ad {

AppLovinPoolConfig* AppLovinPoolConfig::getInstance() {
    static AppLovinPoolConfig instance;
    return &instance;
}

void AppLovinPoolConfig::addAppLovinPoolAdId(const std::string& id) {
    if (id.empty() || std::ranges::find(_ids, id) != _ids.end()) return;
    _ids.push_back(id);
}

std::string AppLovinPoolConfig::getFormattedAdIds() const {
    std::string joined;
    for (const auto& id : _ids) {
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    return joined;
}

}  // namespace ad
