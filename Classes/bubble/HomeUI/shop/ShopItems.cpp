#include "bubble/HomeUI/shop/ShopItems.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "bubble/app/config/TimeModule.h"
#include "bubble/data/ItemModule.h"

void ShopItems::setItemInfo(ItemProp item, int seconds) const {
    setOutletText(kNameLabel, ItemModule::getItemPropName(item));
    setOutletText(kTimeLabel, timeText(seconds));
}

std::string ShopItems::timeText(int seconds) {
    // Up to the next whole minute, in 64 bits, where the largest int of seconds would pass an int on its way there.
    const int64_t counted = (std::max<int64_t>(seconds, 0) + TimeModule::kMinute - 1) / TimeModule::kMinute;
    int hours = 0;
    int minutes = 0;
    int rest = 0;
    TimeModule::formatTime(static_cast<long>(counted * TimeModule::kMinute), hours, minutes, rest);
    if (hours == 0) return fmt::format("{}m", minutes);
    return fmt::format("{}h{:02}m", hours, minutes);
}
