/*
 * Shows a normal bubble from binding to the bucket: it dresses a sprite in the skin of its colour,
 * answers board events with animation, sound and effects, and turns the sprite as it moves.
 * `_refreshUI` is the one place that changes the skin, and the collision radius, shadow picture
 * and roll frames follow from it. The landing and bucket callbacks may come repeatedly, but each
 * takes effect once per bubble.
 */
#include "bubble/level/physics/BsElmPhysic_00001_Anim.h"

#include "audio/Sound.h"
#include "bubble/app/config/ColorBubbleConfig.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsRecords.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

/// Per second.
constexpr float kShakeDamping = 8;
/// A heap that lands together makes one sound.
constexpr uint64_t kFramesBetweenLandingSounds = 2;

// The last frame is shared by all bubbles. After a sound in frame 100, a landing in frame 101 is
// silent and one in frame 102 sounds again.
bool mayPlayLandingSound() {
    static uint64_t lastFrame = 0;
    const uint64_t frame = Director::getInstance()->getTotalFrames();
    if (frame - lastFrame < kFramesBetweenLandingSounds) return false;
    lastFrame = frame;
    return true;
}

}  // namespace

BsElmPhysic_00001_Anim::BsElmPhysic_00001_Anim() {
    setShakeDamping(kShakeDamping);
}

void BsElmPhysic_00001_Anim::onElementBinded(BsElementObj* element) {
    _sprite = Sprite::createWithSpriteFrameName("物理_00001_0+0.png");
    // A damaged sheet lacks the frame; the bubble still plays, unseen, and takes a skin's frame if it finds one.
    if (!_sprite) _sprite = Sprite::create();
    addChild(_sprite);
    faceCamera(_sprite);

    const BsValueMap& params = element->getInitParams().initialParams;
    if (params.contains("金球")) {
        // A skin given with the element wins over the configured one. Once set, the gold skin also
        // wins over the bubble's colour in `_skinId`.
        _goldSkin = params.contains("skin")
                        ? params.at("skin").asInt()
                        : GameConfig::getInstance()->getInt(GameConstant::kGoldSkin, 0, GameConstant::kMostGoldSkin);
    }
    _negative = optionalValue(params, "negative").asInt() > 0;
    _bubbleColor = element->getColor();
    _refreshUI();
    if (params.contains("c-scale")) CoreFunc::setWorldScale(_sprite, params.at("c-scale").asFloat());

    addCustomListener(MPlayerData::kColorBlindnessChangedEvent, [this](CustomEvent&) { _refreshUI(); });
}

// The table is looked up by a pair of colours, so a single colour is doubled: A becomes A, A. For
// a two-coloured bubble, `_negative` turns A, B into B, A. Without a colour the id is 0.
int BsElmPhysic_00001_Anim::_skinId() const {
    if (_goldSkin) return *_goldSkin;
    std::vector<BsBubColor> colors = BsColorUtils::getColors(_bubbleColor);
    if (colors.empty()) return 0;
    if (colors.size() == 1) colors.push_back(colors[0]);
    if (_negative) std::swap(colors[0], colors[1]);
    return ColorBubbleConfig::getInstance()->getSkinId(colors[0], colors[1]);
}

void BsElmPhysic_00001_Anim::_refreshUI() {
    const BubbleSkinConfig::Item* skin = BubbleSkinConfig::getInstance()->getItem(_skinId());
    // With no entry for the id, the bubble keeps the look it already has.
    if (!skin) return;
    _skin = skin;
    _sprite->setSpriteFrame(skin->sprite);
    _roll.load(skin->rollFrames, board()->getLayout()->getBubbleRadius());
    // The shadow may not exist yet. `createShadow` then takes its frame from `_skin`, so both
    // orders end with the same picture.
    if (shadow() && !skin->shadow.empty()) shadow()->setSpriteFrame(skin->shadow);
}

float BsElmPhysic_00001_Anim::getCollisionSphereRadius() const {
    return _skin ? _skin->radius : board()->getLayout()->getBubbleRadius();
}

void BsElmPhysic_00001_Anim::onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                                              const BsEventReturn& answer) {
    playResultAnimation(type, time, data, answer, element);
    // The exchange stores the new colour and compares the old one, so the skin is looked up again
    // only on a change. It comes before the burst, which picks its timeline by `_bubbleColor`.
    if (const int color = element->getColor(); std::exchange(_bubbleColor, color) != color) _refreshUI();

    if (type == BsEventType::Timer && data.as<BSE_Timer_Data>().name == "AfterMatchColor") {
        board()->getGameDelegate()->playSoundEffect("Sound_Bubble_Stick");
    } else if (type == BsEventType::ShotLanded) {
        _onShotLanded();
    } else if (answer.destroy && (type == BsEventType::MatchColor || type == BsEventType::Explode)) {
        _playBurst();
    }
}

void BsElmPhysic_00001_Anim::_onShotLanded() {
    const BsBoardLayout& layout = *board()->getLayout();
    // The pan is the bubble's share of the board's width. With a radius of 20 and 10 columns the
    // width is 400, so x = 100 gives 0.25.
    const float width = 2 * layout.getBubbleRadius() * static_cast<float>(layout.getColumnCount());
    Sound::shared()->postEvent("Ball_hit_v3", true, {{"Pan", getPositionX() / width}});
    createShadow();
}

void BsElmPhysic_00001_Anim::_playBurst() {
    const std::string timeline = BsColorUtils::colorToName(BsColorUtils::getFirstColor(_bubbleColor));
    board()->getGameDelegate()->playEffect(getPosition(), "bubble_burst", timeline);
}

void BsElmPhysic_00001_Anim::setPosition(float x, float y) {
    Node::setPosition(x, y);
    _roll.rollTo(y, _sprite);
}

void BsElmPhysic_00001_Anim::onCollisionGround() {
    // The flag is set before the sound check, so a bubble whose first contact was muted stays
    // silent on later ones. Those later contacts never reach the check and so cannot use up the
    // gap that another bubble needs.
    if (std::exchange(_onGround, true) || !mayPlayLandingSound()) return;
    Sound::shared()->postEvent("Ball_drop_v3", true);
    Sound::shared()->postEvent("Roll_v3", false);
}

void BsElmPhysic_00001_Anim::onEnterBucket() {
    if (std::exchange(_inBucket, true)) return;
    Sound::shared()->postEvent(isGold() ? "Ball_gold_bucket_drop_sgl" : "Ball_bucket_drop_sgl", false);
}
