#include "bubble_sdk/Utils/ui/ToastUI.h"

#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kTimeline = "进入";
/// As a part of the window.
constexpr Vec2 kPlace(0.5f, 0.4f);

void putOnTop(Node* node) {
    const RefPtr keepAlive(node);
    node->removeFromParent();
    if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(node);
    node->setPosition(Director::getInstance()->getWinSize().toVec2() * kPlace);
}

}  // namespace

ToastUI* ToastUI::getInstance() {
    static auto* instance = new RefPtr(create());
    return *instance;
}

bool ToastUI::init() {
    _layer = createUI();
    if (_layer) addChild(_layer);
    putOnTop(this);
    return true;
}

void ToastUI::show(const std::string& text) {
    putOnTop(this);
    setUp(_layer, text);
}

void ToastUI::showMutable(const std::string& text) {
    QCoreLayer* layer = createUI();
    if (!layer) return;
    putOnTop(layer);
    setUp(layer, text);
    CoreFunc::delayNodeFunction([layer] { layer->removeFromParent(); }, layer, layer->getAnimTime(kTimeline));
}

QCoreLayer* ToastUI::createUI() {
    return QCoreLayer::Layer("通用_文字提示");
}

void ToastUI::setUp(QCoreLayer* layer, const std::string& text) {
    auto* label = layer ? layer->getOutletByName<Label>("lbl") : nullptr;
    if (!label) return;
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setString(text);
    layer->playAnim(kTimeline);
}
