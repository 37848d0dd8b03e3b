#include "bubble/app/config/BubbleSkinConfig.h"

#include <fmt/printf.h>

#include <mutex>
#include <regex>
#include <set>
#include <tuple>

#include "base/Log.h"
#include "bubble_sdk/Utils/ConfigData.h"

namespace {

constexpr char kSkinTable[] = "元素皮肤配置.csv";

// A fruit's roll is built each time the fruit is, so a refused roll is reported the first time only.
bool firstReport(std::string_view table, const std::string& format, int count) {
    static std::mutex mutex;
    static std::set<std::tuple<std::string, std::string, int>> reported;
    const std::scoped_lock lock(mutex);
    return reported.emplace(table, format, count).second;
}

}  // namespace

std::vector<std::string> BubbleSkinConfig::rollFrameNames(const std::string& format, int count, int first,
                                                          std::string_view table) {
    if (format.empty()) return {};
    static const std::regex kOneInteger(R"(([^%]|%%)*%[-+ #0]*\d{0,2}(\.\d{1,2})?[diuoxX]([^%]|%%)*)");
    if (!std::regex_match(format, kOneInteger)) {
        if (firstReport(table, format, 0))
            base::logWarning("{}: the roll format \"{}\" must hold exactly one integer conversion", table, format);
        return {};
    }
    if (count > kMaxRollFrames) {
        if (firstReport(table, format, count))
            base::logWarning("{}: the roll \"{}\" counts {} frames; it keeps the first {}", table, format, count,
                             kMaxRollFrames);
        count = kMaxRollFrames;
    }
    std::vector<std::string> names;
    for (int frame = 0; frame < count; ++frame) names.push_back(fmt::sprintf(format, first + frame));
    return names;
}

BubbleSkinConfig* BubbleSkinConfig::getInstance() {
    static auto* instance = new BubbleSkinConfig;
    return instance;
}

BubbleSkinConfig::BubbleSkinConfig() {
    const ConfigData table(kSkinTable);
    table.foreachRows([&](int id) {
        _items[id] = {.sprite = table.getStr(id, "sprite"),
                      .rollFrames = rollFrameNames(table.getStr(id, "roll_format"), table.getInt(id, "roll_count"), 0,
                                                   kSkinTable),
                      .shadow = table.getStr(id, "shadow"),
                      .shape = table.getInt(id, "p_shape"),
                      .radius = table.getFloat(id, "p_radius")};
    });
}

const BubbleSkinConfig::Item* BubbleSkinConfig::getItem(int skinId) const {
    const auto item = _items.find(skinId);
    return item == _items.end() ? nullptr : &item->second;
}
