#include "bubble/app/config/BubbleSkinConfig.h"

#include <fmt/printf.h>

#include <mutex>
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

/// Whether the format holds exactly one integer conversion ("%", flags of "-+ #0", up to two digits of width, a
/// precision of "." and one or two digits, one of "diuoxX") and otherwise only text and "%%". The format comes from a
/// table that a hot update may replace: this scan takes one step per character, where a regular expression's matcher
/// would go one call deeper for each of them.
bool holdsOneIntegerConversion(std::string_view format) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    int conversions = 0;
    for (size_t at = 0; at < format.size();) {
        if (format[at] != '%') {
            ++at;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '%') {
            at += 2;
            continue;
        }
        // A "%" that no "%" follows begins a conversion: the text around one has its own "%" in pairs.
        if (++conversions > 1) return false;
        ++at;
        while (at < format.size() && std::string_view("-+ #0").find(format[at]) != std::string_view::npos) ++at;
        for (int width = 0; width < 2 && at < format.size() && isDigit(format[at]); ++width) ++at;
        if (at < format.size() && format[at] == '.') {
            ++at;
            int precision = 0;
            for (; precision < 2 && at < format.size() && isDigit(format[at]); ++precision) ++at;
            if (precision == 0) return false;
        }
        if (at == format.size() || std::string_view("diuoxX").find(format[at]) == std::string_view::npos) return false;
        ++at;
    }
    return conversions == 1;
}

}  // namespace

std::vector<std::string> BubbleSkinConfig::rollFrameNames(const std::string& format, int count, int first,
                                                          std::string_view table) {
    if (format.empty()) return {};
    if (!holdsOneInteger(format)) {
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

bool BubbleSkinConfig::holdsOneInteger(const std::string& format) {
    return holdsOneIntegerConversion(format);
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
