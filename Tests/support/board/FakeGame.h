#pragma once

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bubble/board/BsGameInterface.h"

namespace support {

/// The game as a test wants it: it writes down what it is asked, and gives the answers and random numbers it was told.
class FakeGame : public BsGameInterface {
public:
    struct Effect {
        engine::Vec2 position;
        std::string name;
        std::string timeline;
    };

    std::deque<int> randoms;  ///< drawn first
    std::mt19937 generator;   ///< drawn once those are used up
    int randomsDrawn = 0;
    BsValueMap answers;                         ///< what `invokeMethod` returns, by method
    std::map<std::string, BsValueArray> calls;  ///< the argument of each call, by method
    BsValueMap values;
    std::vector<std::string> sounds;
    std::vector<std::string> logs;
    std::vector<Effect> effects;

    BsValue getValue(const std::string& name) override { return optionalValue(values, name); }
    void setValue(const std::string& name, const BsValue& value) override { values[name] = value; }
    BsValue invokeMethod(const std::string& name, const BsValue& args) override {
        calls[name].push_back(args);
        return optionalValue(answers, name);
    }
    int getRandom() override {
        ++randomsDrawn;
        if (randoms.empty()) return static_cast<int>(generator() >> 1);
        const int number = randoms.front();
        randoms.pop_front();
        return number;
    }
    void playSoundEffect(const std::string& name) override { sounds.push_back(name); }
    void printLog(const std::string& text, const std::string&, int) override { logs.push_back(text); }
    std::string getNormalBubSpriteName(int color) override { return "bubble_" + std::to_string(color) + ".png"; }
    std::string getBubbleMarkSpriteName(int, bool) override { return {}; }
    void playEffect(const engine::Vec2& position, const std::string& name, const std::string& timeline) override {
        effects.push_back({position, name, timeline});
    }
};

}  // namespace support
