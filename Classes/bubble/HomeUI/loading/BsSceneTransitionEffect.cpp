/*
 * Covers the screen during a scene change: it blocks touches, shows a random picture with its tip,
 * and plays one timeline to come in and another to leave. init builds the scene and picks the tip
 * once; fadeIn and fadeOut then return the length of their timeline, so that a caller can time the
 * swap. Without the scene the cover still blocks touches, and both take 0 seconds.
 */
#include "bubble/HomeUI/loading/BsSceneTransitionEffect.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/Files.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace {

constexpr std::string_view kMarkedSuffix = "_marked";
/// The tips with their marks, which only that mode loads, so that they take no memory otherwise.
constexpr char kMarkedSheet[] = "tips_marked.plist";

/// In colour-blind mode the balls of a tip wear their marks, as the board's bubbles do, where the pack has the tip's
/// picture with them: "tip_bank.png" is then "tip_bank_marked.png".
std::string tipPicture(const std::string& plain) {
    // Returns before the marked sheet is touched, so the sheet loads only in colour-blind mode.
    if (!MPlayerData::getInstance()->isColorBlindnessMode()) return plain;
    auto& frames = *engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kMarkedSheet);
    std::string marked = plain;
    marked.insert(base::withoutExtension(plain).size(), kMarkedSuffix);
    return frames.findSpriteFrame(marked) ? marked : plain;
}

}  // namespace

bool BsSceneTransitionEffect::init() {
    if (!Layer::init()) return false;
    // Added before the scene is built, so that touches are blocked even when it fails.
    addChild(BsBlockTouch::create());
    _scene = QCoreLayer::Layer("通用_加载界面");
    if (!_scene) return true;
    addChild(_scene);
    CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName("controlNode1"));
    _pickTip();
    return true;
}

void BsSceneTransitionEffect::_pickTip() {
    auto* picture = _scene->getOutletByName<engine::Sprite>("bg_pic");
    auto* tip = _scene->getOutletByName<engine::Label>("lb_intro");
    const ConfigData& table = *BsConfigCache::getInstance()->getConfig("过场图片配置.csv");
    std::vector<int> ids;
    table.getAllIds(ids);
    // An empty table must stop here, since the pick below divides by its size. The scene then
    // keeps the picture and text it came with.
    if (ids.empty() || !picture || !tip) return;

    // Picture and text are read from the same row, so they belong together.
    const int id = ids[std::rand() % ids.size()];
    picture->setSpriteFrame(tipPicture(table.getStr(id, "pic")));
    tip->setString(GetText::shared()->getStrByID(table.getInt(id, "txt_key")));
}

float BsSceneTransitionEffect::fadeIn() {
    return std::exchange(_fadedIn, true) ? 0 : _play("进入");
}

float BsSceneTransitionEffect::fadeOut(bool remove) {
    const float seconds = _play("退出");
    // The removal waits as long as the timeline lasts; without remove, the cover stays in place
    // for its owner to take away.
    if (remove) CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, seconds);
    return seconds;
}

float BsSceneTransitionEffect::_play(const char* timeline) {
    if (!_scene) return 0;
    _scene->playAnim(timeline);
    return _scene->getAnimTime(timeline);
}
