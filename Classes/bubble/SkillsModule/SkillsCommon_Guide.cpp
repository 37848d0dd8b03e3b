/*
 * Runs a booster tutorial by moving the real button, not a copy, into the guide and later back to
 * its old parent. `init` records the button's parent, place and scale, and everything the guide
 * shows hangs under `_root`. `showTips` comes first, then `showNext` or `closeAndRemove`.
 * `showNext` leaves the guide in the tree, so `closeAndRemove` is still needed to take it away.
 * The one-shot flags and the parent check in `_makeBtnBack` let these calls follow each other
 * without moving the button twice.
 */
#include "bubble/SkillsModule/SkillsCommon_Guide.h"

#include <map>
#include <memory>

#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/BlankButton.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr GLubyte kDimOpacity = 160;
constexpr float kFade = 0.3f;

// Text ids, resolved through `GetText` when a label is filled. The first is the name and the
// second the short text of step one, the third the explanation of step two.
struct GuideTexts {
    int name, brief, usage;
};

/// Null for an item that has no guide.
const GuideTexts* findTexts(ItemProp item) {
    static const std::map<int, GuideTexts> table{
        {ItemProp_Flash, {113, 267, 86}},           {ItemProp_Bomb, {111, 267, 269}},
        {ItemProp_Rocket, {114, 267, 270}},         {ItemProp_Rainbow, {112, 267, 84}},
        {ItemProp_PlusThreeBalls, {262, 266, 268}}, {ItemProp_Dye, {265, 267, 271}},
    };
    const auto found = table.find(item);
    return found == table.end() ? nullptr : &found->second;
}

/// For the guide's own item, which `init` checked.
const GuideTexts& textsOf(ItemProp item) {
    return *findTexts(item);
}

void setText(QCoreLayer* scene, const char* outlet, int textId) {
    if (auto* label = scene->getOutletByName<Label>(outlet)) label->setString(GetText::shared()->getStrByID(textId));
}

/// Moves the node under another parent, keeping its place and size on screen, its actions and its listeners.
void lift(Node* node, Node* parent, Vec2 worldPos, float worldScale) {
    // Holds a reference across the move: between the two parents nothing else may own the node,
    // and it would be freed.
    const RefPtr keep(node);
    node->removeFromParentAndCleanup(false);
    parent->addChild(node);
    CoreFunc::setWorldPosition(node, worldPos);
    CoreFunc::setWorldScale(node, worldScale);
}

}  // namespace

bool SkillsCommon_Guide::init(Node* button, ItemProp item) {
    // An item without texts has no guide, which its button goes without as it does when no tutorial runs.
    if (!button || !findTexts(item) || !Layer::init()) return false;
    _item = item;
    _button = button;
    _home = button->getParent();
    // Measured before any move. Both the lift and the return use these values, so the button goes
    // back to where it stood when the guide was made.
    _worldPos = CoreFunc::getWorldPosition(button);
    _worldScale = CoreFunc::getWorldScale(button);

    _root = Node::create();
    addChild(_root);
    _blocker = BsBlockTouch::create();
    _root->addChild(_blocker);
    const Size window = Director::getInstance()->getWinSize();
    _dim = LayerColor::create({0, 0, 0, kDimOpacity}, window.width, window.height);
    _dim->setCascadeColorEnabled(true);
    _dim->setCascadeOpacityEnabled(true);
    // Child order is drawing order here: the dim layer comes first, then the button that
    // `_makeBtnTop` appends, then the tips. Adding the dim layer later would darken the button.
    _root->addChild(_dim);
    return true;
}

void SkillsCommon_Guide::_makeBtnTop() {
    if (_button) lift(_button, _root, _worldPos, _worldScale);
}

void SkillsCommon_Guide::_makeBtnBack() {
    // Does nothing when the button is already home, which is the case when `closeAndRemove`
    // follows `showNext` or when `showTips` never ran.
    if (_button && _home && _button->getParent() != _home) lift(_button, _home, _worldPos, _worldScale);
}

bool SkillsCommon_Guide::isBlocking() const {
    return _blocker && _blocker->isEnabled();
}

void SkillsCommon_Guide::showTips(Vec2 arrowWorldPos, Action onShown) {
    _makeBtnTop();
    _tips = QCoreLayer::Layer("道具_通用提示_点击使用");
    // Without its tips the guide is shown at once: what waits for that goes on.
    if (!_tips) {
        if (onShown) onShown();
        return;
    }
    _tips->setCascadeOpacityEnabled(true);
    _root->addChild(_tips);
    _tips->setPosition({0, 0});
    CoreFunc::smartScaleHeightNoContentSize(_tips->getOutletByName("node_for_fit"));
    if (auto* icon = _tips->getOutletByName<QCoreLayer>("item_prop")) {
        icon->setCascadeOpacityEnabled(true);
        icon->playAnim(ItemModule::getItemPropName(_item) + "_常态");
    }
    setText(_tips, "lbl_name", textsOf(_item).name);
    setText(_tips, "lbl_desc", textsOf(_item).brief);
    if (Node* arrow = _tips->getOutletByName("arrow")) CoreFunc::setWorldPosition(arrow, arrowWorldPos);
    _tips->playAnim("进入");
    // Waits for the length of the entry animation. The delay runs on the guide, not on the tips,
    // which `showNext` may remove earlier.
    CoreFunc::delayNodeFunction(
        [onShown = std::move(onShown)] {
            if (onShown) onShown();
        },
        this, _tips->getAnimTime("进入"));
}

void SkillsCommon_Guide::showNext(Action onDone) {
    // `exchange` returns the old flag, so the first call sees false and goes on, and a later call
    // returns without running its `onDone`.
    if (std::exchange(_nextShown, true)) return;
    if (_tips) _tips->removeFromParent();
    _tips = nullptr;
    // From here on touches get past the guide and `isBlocking` reports false, although the dim
    // layer is still fading for 0.3 s.
    _blocker->setEnabled(false);
    _dim->runAction(FadeOut::create(kFade));
    _makeBtnBack();

    auto* holder = Node::create();
    holder->setCascadeOpacityEnabled(true);
    _root->addChild(holder);
    if (QCoreLayer* usage = QCoreLayer::Layer("道具_通用提示_功能说明")) {
        holder->addChild(usage);
        usage->playAnim("进入");
        CoreFunc::smartScaleHeightNoContentSize(usage->getOutletByName("node_for_fit"));
        if (Node* longText = usage->getOutletByName("long")) longText->setVisible(true);
        if (Node* shortText = usage->getOutletByName("short")) shortText->setVisible(false);
        setText(usage, "lbl_long", textsOf(_item).usage);
        setText(usage, "lbl_short", textsOf(_item).usage);
    }

    // Created even when the usage scene could not be loaded, so a touch still leads to `onDone`
    // and the caller is not left waiting.
    auto* closer = BlankButton::create();
    closer->setSwallowTouches(false);
    _root->addChild(closer);
    // The flag is held by a shared pointer because the lambda is not mutable and `std::function`
    // may copy it; all copies then see the same first touch.
    closer->setActionOnTouchBegan(
        [this, holder, onDone = std::move(onDone), ended = std::make_shared<bool>(false)](Node*) {
            // Only the first touch ends the text; the touch goes on to the game all the same.
            if (std::exchange(*ended, true)) return true;
            holder->runAction(FadeOut::create(kFade));
            CoreFunc::delayNodeFunction(
                [onDone] {
                    if (onDone) onDone();
                },
                this, kFade);
            return true;
        });
}

void SkillsCommon_Guide::closeAndRemove() {
    if (std::exchange(_closed, true)) return;
    _makeBtnBack();
    // Without the cascade the fade would change only `_root`, which draws nothing itself, and its
    // children would stay visible until the removal.
    _root->setCascadeOpacityEnabled(true);
    _root->runAction(FadeOut::create(kFade));
    CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, kFade);
}
