#include "bubble_sdk/Utils/CoreFunc_Log.h"

#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"

void CoreFunc::bubLog(const std::string& text, const std::string& tag, int level) {
#ifdef __APPLE__
    constexpr bool kAlwaysOn = true;
#else
    constexpr bool kAlwaysOn = false;
#endif
    static const bool isOn = kAlwaysOn || engine::UserDefault::getInstance()->getBoolForKey(kLogSwitchKey);
    if (!isOn) return;
    std::vector<std::string> line{text, tag, std::to_string(level)};
    engine::EventDispatcher::getInstance()->dispatch(kLogEvent, &line);
}
