/*
 * Sends each debug line to the log event's listeners, provided the switch was on when the first
 * line was logged.
 */
#include "bubble_sdk/Utils/CoreFunc_Log.h"

#include <vector>

#include "engine/core/Device.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"

void CoreFunc::bubLog(const std::string& text, const std::string& tag, int level) {
    static const bool isOn = engine::Device::getTargetPlatform() == engine::PlatformCode::Mac ||
                             engine::UserDefault::getInstance()->getBoolForKey(kLogSwitchKey);
    if (!isOn) return;
    std::vector<std::string> line{text, tag, std::to_string(level)};
    // Listeners get a pointer to this local vector, so they must copy what they keep.
    engine::EventDispatcher::getInstance()->dispatch(kLogEvent, &line);
}
