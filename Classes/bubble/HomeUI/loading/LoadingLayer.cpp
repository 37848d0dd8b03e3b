/*
 * Runs the launch screen: it reads the list of resources, loads them through BsResourcesLoader
 * with a label and a bar for progress, then hands over to the next screen and fades away. init
 * prepares the list and the scene, start begins the loading, and _onResLoaded calls _finish at the
 * last report. The loading does not depend on the scene: if that cannot be built, the callback
 * still runs.
 */
#include "bubble/HomeUI/loading/LoadingLayer.h"

#include <utility>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/actions/Actions.h"
#include "engine/core/Device.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

using namespace engine;

namespace {

constexpr const char* kSheet = "游戏启动界面.plist";
constexpr const char* kTexture = "游戏启动界面.webp";
constexpr const char* kDotKey = "UserData_MainLayer_Dot";
constexpr float kFadeSeconds = 0.3f;

// Gives the paths in loading order: images first, then sheets, then the rest. _onResLoaded later
// names a path by its place in this list.
std::vector<std::string> readResourceList() {
    constexpr const char* kFileName = "res.json";
    const auto text = FileUtils::getInstance()->getContents(kFileName);
    std::string error;
    // A missing file is parsed as empty text, which may set an error too, so the check for a
    // missing file comes first and the log tells the two cases apart.
    const auto json = base::Json::parse(text.value_or(""), &error);
    // Nothing is loaded ahead then; each sheet loads when it is first asked for.
    if (!text) {
        base::logError("The list of sheets to load, {}, is missing", kFileName);
    } else if (!error.empty()) {
        base::logError("The list of sheets to load, {}, is damaged: {}", kFileName, error);
    }
    std::vector<std::string> paths;
    for (const char* group : {"image", "plist", "others"}) {
        for (const base::Json& path : json[group].asArray()) paths.push_back(path.asString());
    }
    return paths;
}

bool storedDot() {
    // Without a stored value this is true, which _updateDot draws as not selected.
    return UserDefault::getInstance()->getBoolForKey(kDotKey, true);
}

}  // namespace

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    _resources = readResourceList();
    // The sheet's frames are added before the scene is built; _finish takes them out again.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    _scene = QCoreLayer::Layer("关卡外_启动界面");
    if (!_scene) return true;

    addChild(_scene);
    _label = _scene->getOutletByName<Label>("lbl_loading");
    _progress = _scene->getOutletByName<ProgressTimer>("progress");
    if (_progress) _progress->setPercentage(0);
    _scene->bindControlSelector(this, "btn_dot", &LoadingLayer::_onDotClick);
    _scene->bindControlSelector(this, "btn_privacy", &LoadingLayer::_onPrivacyClick);
    _dot = _scene->getOutletByName<QCoreLayer>("dot");
    _updateDot();
    _scene->playAnim("进入");
    return true;
}

void LoadingLayer::start(std::function<void()> callback) {
    // The loader doubles as the mark that loading has begun. A later call returns here, and its
    // callback is dropped.
    if (_loader) return;
    _callback = std::move(callback);
    _loader = std::make_unique<BsResourcesLoader>(_resources, std::bind_front(&LoadingLayer::_onResLoaded, this));
    _loader->startup();
}

void LoadingLayer::_onResLoaded(int loaded, int total) {
    // The count starts at 1 while the list starts at 0: the report 3 of 12 names entry 2 and sets
    // the bar to 25. A report of 0 has no path to name.
    if (loaded > 0 && _label)
        _label->setString(base::format("%d/%d,%s", loaded, total, _resources[loaded - 1].c_str()));
    // An empty list would divide by zero; it counts as full instead, and since 0 >= 0 it finishes
    // at once.
    if (_progress) _progress->setPercentage(total > 0 ? 100.0f * loaded / total : 100);
    if (loaded >= total) _finish();
}

void LoadingLayer::_finish() {
    if (_scene) {
        // Without the cascade the fade would change only the root's own opacity and leave its
        // children solid.
        _scene->setCascadeOpacityEnabled(true);
        _scene->runAction(FadeOut::create(kFadeSeconds));
    }
    const auto handOver = [this] {
        // What the next screen does not draw at once was read ahead for nothing; it goes before a covered screen comes.
        TextureCache::getInstance()->screenChanged();
        // The member is emptied before the call, so the callback runs at most once and what it
        // captured is freed afterwards.
        if (const auto callback = std::exchange(_callback, nullptr)) callback();
    };
    const auto leave = [this] {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
        TextureCache::getInstance()->removeTextureForKey(kTexture);
        // Comes last, because leaving the parent may destroy this layer.
        removeFromParent();
    };
    // The hand-over has no delay, so the next screen already lies beneath while this one fades;
    // the layer leaves when the 0.3 s are over.
    CoreFunc::delayNodeFunction(handOver, this, 0);
    CoreFunc::delayNodeFunction(leave, this, kFadeSeconds);
}

void LoadingLayer::_onDotClick(Ref*, Control::EventType) {
    // Stored before the redraw, because _updateDot reads the look back from the stored value.
    UserDefault::getInstance()->setBoolForKey(kDotKey, !storedDot());
    _updateDot();
}

void LoadingLayer::_onPrivacyClick(Ref*, Control::EventType) {
    Device::openURL(TarvennAppConfig::getInstance()->getServiceAddress("privacy_policy"));
}

// The stored value is the opposite of the look, and installs already hold it that way.
void LoadingLayer::_updateDot() {
    if (_dot) _dot->playAnim(storedDot() ? "未选中_常态" : "选中_常态");
}
