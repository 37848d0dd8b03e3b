#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The skins of "元素皮肤配置.csv": what an element looks like, and its body when it falls.
class BubbleSkinConfig {
public:
    struct Item {
        std::string sprite;
        std::vector<std::string> rollFrames;
        std::string shadow;
        int shape = 0;
        float radius = 0;
    };

    static BubbleSkinConfig* getInstance();

    /// A roll in the pack has ten frames. Each name is built up front, so a damaged count would exhaust memory.
    static constexpr int kMaxRollFrames = 1000;

    /// `format` filled with `count` numbers from `first`, at most `kMaxRollFrames`. None unless it holds exactly one
    /// integer conversion. A log line names `table` for a format or a count that it refuses.
    static std::vector<std::string> rollFrameNames(const std::string& format, int count, int first,
                                                   std::string_view table);

    /// Whether a printf pattern takes exactly one int and nothing else: one integer conversion with at most two
    /// digits of width and of precision, and "%%" for a percent sign.
    static bool holdsOneInteger(const std::string& format);

    /// Null for an unknown skin.
    const Item* getItem(int skinId) const;

private:
    BubbleSkinConfig();

    std::map<int, Item> _items;
};
