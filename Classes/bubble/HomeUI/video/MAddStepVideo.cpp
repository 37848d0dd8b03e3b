/*
 * Offers extra balls for a video when a play runs short of moves. Each shot reports to `logic`,
 * which may put up the button; the button opens the panel, and the panel's second option asks for
 * the video. Success and failure of the video both end in `closeDelay` and then `close`. `_button`
 * and `_panel` are emptied as soon as their exit begins, so null means that none is there or that
 * it is already leaving.
 */
#include "bubble/HomeUI/video/MAddStepVideo.h"

#include "bubble/HomeUI/popups/PopupBalls.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/data/CoreFunc_Progress.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/level/record/ScreenRecordImpl.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

namespace {

constexpr char kButtonScene[] = "关卡内_视频按钮_加球";
constexpr char kPanelScene[] = "关卡内_视频面板_加球";
constexpr char kButtonExit[] = "退出";
constexpr char kPanelExit[] = "out";
/// The option of the panel that turns the offer down.
constexpr char kCloseOption[] = "option1Click";
constexpr int kRewardType = 2;

// The weak reference lets a video result or a delayed close arrive after the level has gone: the
// step is then skipped instead of running on a destroyed node.
std::function<void()> ifAlive(MAddStepVideo* offer, void (MAddStepVideo::*step)()) {
    return [offer = engine::WeakRef(offer), step] {
        if (const auto alive = offer.lock()) (alive.get()->*step)();
    };
}

}  // namespace

bool MAddStepVideo::init(BsGameLayer* layer) {
    if (!Node::init()) return false;
    _layer = layer;
    setContentSize(layer->getContentSize());
    // A replay asks for the balls that the recorded play was given.
    addCustomListener(ScreenRecordImpl::kAddThreeBallsEvent, [this](auto&&...) { onWatchVideoClick(nullptr, {}); });
    return true;
}

// With level index 39, two failures and a video ready, a shot that leaves 3 moves shows the
// button, while one that leaves 4 does not.
void MAddStepVideo::logic(int movesLeft) {
    const int level = _layer->getLevel();
    if (movesLeft <= kMostMovesLeft && level >= kFirstLevel && !_shown &&
        AdsModule::getInstance()->hasVideo(AdVideo::LevelInAddBalls) &&
        MPlayerData::getInstance()->getLevelFailedTimes(level) >= kLeastFailures) {
        // Set before the scene is built, so a button that cannot be built is not tried again after
        // the next shot.
        _shown = true;
        if (!_button) {
            _button = QCoreLayer::Layer(kButtonScene, getContentSize());
            if (_button) {
                addChild(_button);
                _button->buttonClickCallback = [this](engine::Ref* sender, auto) {
                    onAddClick(dynamic_cast<engine::Node*>(sender));
                };
            }
        }
    }
    if (movesLeft == 0 && _button) _removeButton();
}

void MAddStepVideo::onAddClick(engine::Node*) {
    if (_panel) return;
    _panel = MTipsUI::popUp(kPanelScene, kCloseOption, kPanelExit);
    if (!_panel) return;
    PopupBalls::follow(*_panel, *_panel);
    _panel->addTouchListener();
    const engine::WeakRef self(this);
    _panel->setOption1CallBack([self](auto* sender, auto event) {
        if (const auto alive = self.lock()) alive->onCloseClick(sender, event);
    });
    _panel->setOption2CallBack([self](auto* sender, auto event) {
        if (const auto alive = self.lock()) alive->onWatchVideoClick(sender, event);
    });
}

// A replay comes here without a panel, which is why `closeDelay` and `close` both accept a null
// `_panel`.
void MAddStepVideo::onWatchVideoClick(engine::Ref*, engine::Control::EventType) {
    if (_videoPending) return;
    AdsModule* ads = AdsModule::getInstance();
    if (!ads->hasVideo(AdVideo::LevelInAddBalls)) return closeDelay();
    // Set before `showVideo`, since both callbacks clear it: set afterwards, it would stay true if
    // a callback ran at once.
    _videoPending = true;
    _layer->getScreenRecord()->recordAction(RecordAction_ThreeBalls);
    ads->showVideo(AdVideo::LevelInAddBalls, ifAlive(this, &MAddStepVideo::onVideoRewarded),
                   ifAlive(this, &MAddStepVideo::onVideoFailed));
}

void MAddStepVideo::onVideoRewarded() {
    _videoPending = false;
    closeDelay();
    if (_button) _removeButton();
    _layer->getGamePowerController()->addBubble(kBalls, nullptr);
    // The report takes the level number, one above the index: index 39 is reported as 40.
    CoreFunc::getRewardAnalysis(kRewardType, _layer->getLevel() + 1, {});
    ItemModule* inventory = ItemModule::getInstance();
    // One in and one out leaves the owned count as it was; the balls themselves come from
    // `addBubble`.
    inventory->exchangeItems(IAPPlacement_InLevel, ItemProp_ExtraMovesVideo, 1);
    inventory->exchangeItems(IAPPlacement_InLevel, ItemProp_ExtraMovesVideo, -1);
}

// The button stays after a failure, so the player can open the panel again.
void MAddStepVideo::onVideoFailed() {
    _videoPending = false;
    closeDelay();
}

void MAddStepVideo::closeDelay() {
    // The panel is on its way out from now on: a second press would ask for a second video.
    if (_panel) _forgetOptions(_panel);
    // `_panel` stays set during the delay, which keeps `onAddClick` from opening a second panel
    // over the leaving one.
    CoreFunc::delayNodeFunction(ifAlive(this, &MAddStepVideo::close), this, kCloseDelay);
}

void MAddStepVideo::close() {
    MTipsUI* panel = std::exchange(_panel, nullptr);
    if (!panel) return;
    // A panel on its way out takes no more presses.
    _forgetOptions(panel);
    panel->playAnim(kPanelExit, {}, true);
}

void MAddStepVideo::_forgetOptions(MTipsUI* panel) {
    panel->setOption1CallBack({});
    panel->setOption2CallBack({});
}

void MAddStepVideo::_removeButton() {
    // Callers check `_button` first, as a null one would be dereferenced here.
    std::exchange(_button, nullptr)->playAnim(kButtonExit, {}, true);
}

void MAddStepVideo::onExit() {
    // The panel lies on the running scene, beyond the level: it goes with the level, and runs nothing.
    if (MTipsUI* panel = std::exchange(_panel, nullptr)) {
        _forgetOptions(panel);
        panel->removeFromParent();
    }
    Node::onExit();
}
