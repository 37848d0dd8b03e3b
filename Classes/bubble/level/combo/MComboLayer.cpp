#include "bubble/level/combo/MComboLayer.h"

#include <algorithm>

#include "audio/Sound.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/view/SceneEffect.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kTextScenes[] = {"关卡内_文字_good", "关卡内_文字_nice", "关卡内_文字_great",
                                       "关卡内_文字_excellent", "关卡内_文字_amazing"};
constexpr const char* kAtmosphereScenes[] = {"关卡内_氛围_一级", "关卡内_氛围_二级", "关卡内_氛围_三级"};
constexpr const char* kCounterScene = "关卡内_文字_combo";
constexpr const char* kAllComboScene = "关卡内_allcombo氛围";
constexpr int kLeastCountWithSound = 3;
constexpr float kAllComboDelay = 1;

/// Indices into the two lists above; -1 shows nothing.
struct Praise {
    int text;
    int atmosphere;
};

/// What a round earns by its size, short of a big one.
struct PraiseBySize {
    int leastText;
    Praise medium;
    int smallAtmosphere;
    int quietAtmosphere;
};

constexpr PraiseBySize kUsualPraise = {-1, {2, 1}, 0, -1};
/// For the round that reaches a combo level, from the top level down.
constexpr PraiseBySize kNewLevelPraise[] = {
    {4, {4, 2}, 2, 2}, {3, {3, 2}, 2, 2}, {2, {2, 2}, 2, 2}, {1, {2, 1}, 1, 1}, {0, {2, 1}, 0, 0},
};

/// The place of the highest threshold reached, counting from the top one; -1 for none.
int rankAmong(int constantId, int value) {
    const std::vector<int> thresholds = GameConfig::getInstance()->getInts(
        constantId, ',', GameConstant::kLeastThreshold, GameConstant::kMostThreshold);
    const auto above = std::ranges::count_if(thresholds, [value](int threshold) { return threshold > value; });
    return above < std::ssize(thresholds) ? static_cast<int>(above) : -1;
}

Praise choosePraise(int cleared, const PraiseBySize& praise) {
    // These make the words alternate, from one level to the next too.
    static int bigClearToggle = 0;
    static int smallClearToggle = 0;
    switch (rankAmong(GameConstant::kClearSizeThresholds, cleared)) {
        case 0: return {std::max(praise.leastText, 3 + ++bigClearToggle % 2), 2};
        case 1: return praise.medium;
        case 2: return {std::max(praise.leastText, ++smallClearToggle % 2), praise.smallAtmosphere};
        default: return {praise.leastText, praise.quietAtmosphere};
    }
}

QCoreLayer* show(const char* scene, const Vec2& position = Vec2(0)) {
    return playSceneOnce(scene, "进入", Director::getInstance()->getRunningScene(), position);
}

/// Keeps a word whole on the screen when the shot landed by a wall, and off the top bar when it landed in the top row.
Vec2 awayFromEdges(const Vec2& position) {
    constexpr float kHalfWordWidth = 170;
    // The top bar's height and the word's reach above its point.
    constexpr float kTopClearance = 80 + 70;
    const Size window = Director::getInstance()->getWinSize();
    return {std::max(kHalfWordWidth, std::min(position.x, window.width - kHalfWordWidth)),
            std::min(position.y, window.height - kTopClearance)};
}

}  // namespace

bool MComboLayer::init() {
    if (!Layer::init()) return false;
    addChild(QCoreLayer::Layer("关卡内_combo界面"));
    Sound::shared()->postEvent("Ball_Drop_Combo_restart", false);
    _readAheadScenes();
    return true;
}

// The words are drawn in large bitmap fonts. Read at the first combo, their pictures would stop the play for a
// moment; read here, the level is still behind the cover. Fonts and pictures stay cached, so later levels pay little.
void MComboLayer::_readAheadScenes() {
    for (const char* scene : {kCounterScene, kAllComboScene}) QCoreLayer::Layer(scene);
    for (const char* scene : kTextScenes) QCoreLayer::Layer(scene);
    for (const char* scene : kAtmosphereScenes) QCoreLayer::Layer(scene);
}

MComboLayer::Result MComboLayer::comboLogic(int cleared, bool levelWon, const Vec2& position) {
    const int previousLevel = std::exchange(_comboLevel, -1);
    if (cleared < 1) {
        ++_missCount;
        _comboCount = 0;
        Sound::shared()->postEvent("Ball_Drop_Combo_restart", false);
        return {};
    }

    _comboLevel = rankAmong(GameConstant::kComboThresholds, ++_comboCount);
    if (QCoreLayer* counter = _comboLevel >= 0 ? show(kCounterScene, awayFromEdges(position)) : nullptr) {
        counter->setOutletText("lbl", std::to_string(_comboCount));
    }
    if (_comboCount >= kLeastCountWithSound) {
        Sound::shared()->postEvent("Ball_Drop_Combo", false);
    }

    const bool newLevel = _comboLevel > previousLevel && _comboLevel < std::ssize(kNewLevelPraise);
    const Praise praise = choosePraise(cleared, newLevel ? kNewLevelPraise[_comboLevel] : kUsualPraise);
    if (praise.text >= 0) show(kTextScenes[praise.text], awayFromEdges(position));
    if (praise.atmosphere >= 0) show(kAtmosphereScenes[praise.atmosphere]);
    if (levelWon && _missCount == 0) CoreFunc::delayNodeFunction([] { show(kAllComboScene); }, this, kAllComboDelay);
    return {_comboCount, _comboLevel, praise.atmosphere};
}
