#pragma once

#include <map>
#include <string>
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

    /// `format` filled with `count` numbers from `first`. None unless it holds exactly one integer conversion.
    static std::vector<std::string> rollFrameNames(const std::string& format, int count, int first = 0);

    /// Null for an unknown skin.
    const Item* getItem(int skinId) const;

private:
    BubbleSkinConfig();

    std::map<int, Item> _items;
};
