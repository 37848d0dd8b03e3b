/*
 * Shows a short-lived tip that a touch or a timer closes, whichever comes first, and looks up
 * marks in a scene.
 */
#include "bubble/SkillsModule/SkillsChargedTip.h"

#include "bubble_sdk/Utils/ui/BlankButton.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

namespace {

constexpr Vec2 kRaise{0, 50};
constexpr float kShownFor = 2;
/// Marks a tip that is on its way out.
constexpr int kClosingTag = 666;

// Both the touch and the timer end up here. The tag makes the later call do nothing, so the exit
// animation is not started twice.
void close(QCoreLayer* tip) {
    if (tip->getTag() == kClosingTag) return;
    tip->setTag(kClosingTag);
    tip->playAnim("提示_退出", {}, true);
}

}  // namespace

void SkillsChargedTip::show(const char* scene, Node* parent, Vec2 anchorWorldPos) {
    QCoreLayer* tip = QCoreLayer::Layer(scene);
    if (!tip || !parent) return;
    parent->addChild(tip);
    tip->playAnim("提示_进入");
    // Placed only after `addChild`, since a world position is converted through the parent.
    CoreFunc::setWorldPosition(tip, anchorWorldPos + kRaise);
    auto* closer = BlankButton::create();
    closer->setActionOnTouchBegan([tip](Node*) {
        close(tip);
        return false;
    });
    tip->addChild(closer);
    CoreFunc::delayNodeFunction([tip] { close(tip); }, tip, kShownFor);
}

Vec2 SkillsChargedTip::outletWorldPos(const QCoreLayer* scene, const char* outlet) {
    const Node* node = scene ? scene->getOutletByName(outlet) : nullptr;
    return node ? CoreFunc::getWorldPosition(node) : Vec2{};
}
