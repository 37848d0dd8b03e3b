/*
 * Shows one booster button from a scene whose parts are looked up by outlet name. `init` loads the
 * scene, caches the outlets that the setters use most and puts them in their starting state; the
 * setters then change one aspect each and keep no rules about when to do so. Most outlets are
 * optional and checked for null, but the icon layer itself is used unchecked, so nothing may be
 * called unless `init` succeeded. A tap goes through `_onUse` to the action stored by the owner.
 */
#include "bubble/SkillsModule/SkillsBtnIcon.h"

#include <algorithm>
#include <cmath>

#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr int kHard = 1;
/// The count label shrinks its text into this box.
constexpr Size kCountBox{320, 113};
/// The middle of the liquid line is this much wider than the circle's chord, so that its soft ends overlap the rim.
constexpr float kLineOverhang = 40;

}  // namespace

bool SkillsBtnIcon::init(const std::string& sceneName, int difficulty) {
    if (!Node::init()) return false;
    _sceneName = sceneName;
    _difficulty = difficulty;
    _iconLayer = QCoreLayer::Layer(sceneName);
    if (!_iconLayer) return false;
    addChild(_iconLayer);
    _iconLayer->bindControlSelector(this, "btn_skills_use", &SkillsBtnIcon::_onUse);
    // The colour tag wears the marks of colour-blind mode as the bubbles do, and follows a change at once.
    addCustomListener(MPlayerData::kColorBlindnessChangedEvent, [this](CustomEvent&) {
        // A colour below 1 means that no tag is set, so there is nothing to repaint.
        if (_tagColour >= 1) setColorTag(_tagColour);
    });

    _picture = _iconLayer->getOutletByName<QCoreLayer>("gamepower_icon");
    _count = _iconLayer->getOutletByName<Label>("lbl_coun");
    _add = _iconLayer->getOutletByName("lbl_add");
    _infinity = _iconLayer->getOutletByName("sp_infinity");
    _lineRoot = _iconLayer->getOutletByName("line_root");
    _progress = _iconLayer->getOutletByName<ProgressTimer>("progress");
    _progress2 = _iconLayer->getOutletByName<ProgressTimer>("progress2");
    _anchorCenter = _iconLayer->getOutletByName("anchor_center");
    if (_count) {
        _count->setOverflow(Label::Overflow::Shrink);
        _count->setDimensions(kCountBox.width, kCountBox.height);
        _count->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    }
    if (_lineRoot) _lineRoot->setVisible(false);
    if (_progress) _progress->setPercentage(0);
    // The second gauge is blended additively, so it brightens what lies beneath it. It stays
    // hidden until the first `setProgress`.
    if (_progress2) {
        _progress2->setVisible(false);
        _progress2->setPercentage(0);
        if (Sprite* sprite = _progress2->getSprite()) sprite->setBlendFunc({GL_ONE, GL_ONE});
    }
    // Any difficulty other than `kHard` gets the normal look; exactly one of the two pairs is
    // shown.
    const bool hard = difficulty == kHard;
    for (const auto& [name, shown] : {std::pair{"highlight_hard", hard}, std::pair{"sbg_hard", hard},
                                      std::pair{"highlight_normal", !hard}, std::pair{"sbg_normal", !hard}}) {
        if (Node* node = _iconLayer->getOutletByName(name)) node->setVisible(shown);
    }
    for (const char* hidden : {"qc_col_tag", "sp_bubble"}) {
        if (Node* node = _iconLayer->getOutletByName(hidden)) node->setVisible(false);
    }
    return true;
}

void SkillsBtnIcon::_onUse(Ref*, Control::EventType) {
    if (_onClick) _onClick();
}

// With a `normalStyle` of 0 only the item is stored and the picture keeps its old look, until the
// owner calls `setIconStyle`.
void SkillsBtnIcon::setIcon(int item, int normalStyle) {
    _item = item;
    if (normalStyle != 0) setIconStyle(true);
}

// The timeline's name is the item's name plus a style suffix, so `setIcon` must have stored the
// item first.
void SkillsBtnIcon::setIconStyle(bool normalStyle) {
    if (!_picture) return;
    const std::string name = ItemModule::getItemPropName(static_cast<ItemProp>(_item));
    _picture->playAnim(name + (normalStyle ? "_常态" : "_锁定"));
}

void SkillsBtnIcon::setShowMode(const std::string& mode) {
    _iconLayer->playAnim(mode);
}

void SkillsBtnIcon::setCount(int count) {
    if (_count) _count->setString(std::to_string(count));
}

void SkillsBtnIcon::setCountVisible(bool visible) {
    if (_count) _count->setVisible(visible);
    _refreshLabelBg();
}

void SkillsBtnIcon::setAddVisible(bool visible) {
    if (_add) _add->setVisible(visible);
    _refreshLabelBg();
}

void SkillsBtnIcon::setInfinityVisible(bool visible) {
    if (_infinity) _infinity->setVisible(visible);
    _refreshLabelBg();
}

// The background shows while at least one of the three signs has its own visible flag set. The
// three visibility setters call this after their change; `setCount` need not, as it alters only
// the text.
void SkillsBtnIcon::_refreshLabelBg() {
    Node* background = _iconLayer->getOutletByName("lbl_bg");
    if (!background) return;
    const auto shown = [](const Node* node) { return node && node->isVisible(); };
    background->setVisible(shown(_infinity) || shown(_count) || shown(_add));
}

// Without the main gauge nothing is updated, not even the second gauge or the line, since the
// line's height is read back from the main gauge.
void SkillsBtnIcon::setProgress(float fraction) {
    if (!_progress) return;
    _progress->setPercentage(fraction * 100);
    if (_progress2) {
        _progress2->setPercentage(fraction * 100);
        _progress2->setVisible(true);
    }
    if (!_lineRoot) return;
    _lineRoot->setVisible(true);

    // The liquid's surface: a chord of the gauge's circle at the height that the charge has reached.
    Node* centreNode = _iconLayer->getOutletByName("line_circle_center");
    Node* pointNode = _iconLayer->getOutletByName("line_circle_point");
    if (centreNode && pointNode) {
        const Vec2 centre = centreNode->getPosition();
        // The radius comes from two marker nodes in the scene, so the line follows a gauge resized
        // there. With centre height 0, radius 50 and fraction 0.2, `y` is -50 + 20 = -30 and
        // `half` is sqrt(2500 - 900) = 40: the ends sit 40 to each side of the centre.
        const float radius = glm::distance(centre, pointNode->getPosition());
        const float level = std::min(_progress->getPercentage() / 100, 1.0f);
        const float y = centre.y - radius + 2 * radius * level;
        // Clamping at 0 keeps the square root valid when `y` lies on the rim or rounding puts it
        // just outside.
        const float half = std::sqrt(std::max(0.0f, radius * radius - (y - centre.y) * (y - centre.y)));
        for (const char* name : {"line_l_star", "line_l_halo"}) {
            if (Node* node = _iconLayer->getOutletByName(name)) node->setPosition({centre.x - half, y});
        }
        for (const char* name : {"line_r_star", "line_r_halo"}) {
            if (Node* node = _iconLayer->getOutletByName(name)) node->setPosition({centre.x + half, y});
        }
        if (Node* middle = _iconLayer->getOutletByName("line_m")) {
            middle->setContentSize({2 * (2 * half) + kLineOverhang, middle->getContentSize().height});
            middle->setPosition({centre.x, y});
        }
    }
    // An empty or full gauge has no surface to show; this must come after the line was made
    // visible above.
    if (fraction <= 0 || fraction >= 1) _lineRoot->setVisible(false);
}

// Reads the gauge rather than a stored fraction, so it gives 0 when the scene has no gauge.
float SkillsBtnIcon::getProgress() const {
    return _progress ? _progress->getPercentage() / 100 : 0;
}

// Switches only the tag's node; the bubble sprite has its own visibility, set by `setColorTag`.
void SkillsBtnIcon::setColorTagVisible(bool visible) {
    if (Node* tag = _iconLayer->getOutletByName("qc_col_tag")) tag->setVisible(visible);
}

void SkillsBtnIcon::setColorTag(int colour) {
    // Stored before the sprite is looked up, because the colour-blind listener repaints from this
    // value.
    _tagColour = colour;
    auto* bubble = _iconLayer->getOutletByName<Sprite>("sp_bubble");
    if (!bubble) return;
    if (colour < 1) {
        bubble->setVisible(false);
        return;
    }
    bubble->setVisible(true);
    const std::string frame = BsGameLayer::getNormalBubbleSpriteName(colour);
    // An unknown frame name leaves the former picture in place.
    if (auto* found = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) bubble->setSpriteFrame(found);
}

// Falls back to this node's own origin when the scene has no anchor.
Vec2 SkillsBtnIcon::getAnchorCenterWorldPos() const {
    if (!_anchorCenter) return convertToWorldSpace({});
    return _anchorCenter->getParent()->convertToWorldSpace(_anchorCenter->getPosition());
}

// A missing anchor gives the zero vector, which a caller can't tell from a real position.
Vec2 SkillsBtnIcon::getColorTagWorldPos() const {
    Node* tag = _iconLayer->getOutletByName("anchor_tag_col");
    return tag ? CoreFunc::getWorldPosition(tag) : Vec2{};
}
