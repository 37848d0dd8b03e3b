#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Utf8.h"
#include "bubble/HomeUI/gold/GoldButton.h"
#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/render/ProgressTimer.h"
#include "engine/text/Label.h"

namespace {

constexpr char kMainScene[] = "ac_freecoins_2";
constexpr char kPromptScene[] = "关卡内_视频提示_重试";
/// Space between the "Left today:" label and its count, in the panel's units.
constexpr float kRetainsGap = 10;

/// Hebrew, Arabic and the scripts written like them, their shaped presentation forms included.
bool isRightToLeftLetter(char32_t code) {
    return (code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) ||
           (code >= 0xFE70 && code <= 0xFEFE);
}

/// Whether the text reads from the right, going by its first letter as a paragraph does.
bool readsRightToLeft(const std::string& text) {
    for (const char32_t code : base::utf8::toUtf32Lossy(text)) {
        if (isRightToLeftLetter(code)) return true;
        if ((code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z') || code >= 0x00C0) return false;
    }
    return false;
}

float shownWidth(const engine::Node* node) {
    return node->getContentSize().width * std::abs(node->getScaleX());
}

/// Local seconds of the last accepted tap on a video button, for the whole run.
int64_t lastAcceptedTap = 0;

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

MHomeLayer* homeLayer() {
    BsGameScene* scene = BsGameMgr::getInstance()->getGameScene();
    return scene ? scene->getHomeLayer() : nullptr;
}

}  // namespace

std::string FreeGoldUI::today() {
    TimeModule::Date date;
    TimeModule::getLocalTime(&date);
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

int FreeGoldUI::storedTimes() {
    // Only a video watched adds one, up to the day's; a count beyond those is damage. Left so, one below zero would
    // offer more than the day's videos, and one above would show fewer than none left.
    const int stored = settings()->getIntegerForKey(kTimesKey, 0);
    const int times = std::clamp(stored, 0, kVideosPerDay);
    if (times != stored)
        base::logWarning("Today's free gold videos are stored as {}, which is read as {}", stored, times);
    return times;
}

void FreeGoldUI::forgetLastTap() {
    lastAcceptedTap = 0;
}

bool FreeGoldUI::init() {
    if (!Node::init()) return false;
    _main = QCoreLayer::Layer(kMainScene);
    _prompt = QCoreLayer::Layer(kPromptScene);
    if (!_main || !_prompt) return false;
    // The ways out of the panel and of its prompt.
    _main->requireOutlet<engine::Control>("btn_close");
    _prompt->requireOutlet<engine::Control>("btn_close");
    addChild(_main);
    addChild(_prompt);
    _prompt->setVisible(false);
    // A long translation of the prompt's title shrinks onto its ribbon rather than running under the close button.
    if (auto* title = _prompt->getOutletByName<engine::Label>("lbl_title")) {
        title->setOverflow(engine::Label::Overflow::Shrink);
    }
    CoreFunc::smartScaleHeightNoContentSize(_main->getOutletByName("control"));

    _main->bindControlSelector(this, "btn_purchase", &FreeGoldUI::onClickPurchase);
    _main->bindControlSelector(this, "btn_close", &FreeGoldUI::onClickClose);
    _main->bindControlSelector(this, "btn_open_box", &FreeGoldUI::onClickGetReward);
    _prompt->bindControlSelector(this, "btn_ok", &FreeGoldUI::onClickPromptOK);
    _prompt->bindControlSelector(this, "btn_close", &FreeGoldUI::onClickPromptClose);
    _progress = _main->getOutletByName<engine::ProgressTimer>("progress");
    return true;
}

void FreeGoldUI::popup(std::function<void()> done) {
    _done = std::move(done);
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(this);
    _main->playAnim("进入");
    checkData();
    refreshUI();
}

void FreeGoldUI::checkData() {
    const std::string day = today();
    if (day != settings()->getStringForKey(kDayKey)) {
        settings()->setStringForKey(kDayKey, day);
        settings()->setIntegerForKey(kTimesKey, 0);
    }
    _times = storedTimes();
}

void FreeGoldUI::refreshUI() {
    if (_progress) _progress->setPercentage(100.0f * _times / kVideosPerDay);
    _main->setOutletText("btn_label_retains", std::to_string(kVideosPerDay - _times));
    _main->setOutletText("progress_cur", std::to_string(_times));
    _placeRetains();
}

void FreeGoldUI::_placeRetains() {
    auto* title = _main->getOutletByName<engine::Label>("lbl_retains_title");
    auto* count = _main->getOutletByName<engine::Label>("btn_label_retains");
    if (!title || !count) return;
    // The count follows the label in reading order: on its left in a language that reads from the right. The pair is
    // centred as one line, so that a longer label never runs into its count.
    const bool mirrored = readsRightToLeft(title->getString());
    engine::Label* first = mirrored ? count : title;
    engine::Label* second = mirrored ? title : count;
    const float left = -(shownWidth(first) + kRetainsGap + shownWidth(second)) / 2;
    const auto place = [](engine::Label* label, float from) {
        label->setPositionX(from + label->getAnchorPoint().x * shownWidth(label));
    };
    place(first, left);
    place(second, left + shownWidth(first) + kRetainsGap);
}

void FreeGoldUI::onClickPurchase(engine::Ref*, engine::Control::EventType) {
    if (_closing) return;
    const int64_t now = TimeModule::getLocalTime();
    if (now - lastAcceptedTap < kTapInterval) return _showPrompt();
    lastAcceptedTap = now;
    checkData();
    if (_times >= kVideosPerDay) return;

    AdsModule* ads = AdsModule::getInstance();
    if (!ads->hasVideo(AdVideo::MapAddCoins)) return _showPrompt();
    // One grant for one video, however often the ad layer answers.
    auto answered = std::make_shared<bool>(false);
    ads->showVideo(
        AdVideo::MapAddCoins,
        [panel = engine::WeakRef(this), answered] {
            if (!std::exchange(*answered, true)) grantVideoReward(panel);
        },
        [answered] {
            if (!std::exchange(*answered, true)) AdsModule::getInstance()->hasVideo(AdVideo::LevelFailRevival);
        });
}

void FreeGoldUI::grantVideoReward(engine::WeakRef<FreeGoldUI> panel) {
    const int times = storedTimes() + 1;
    settings()->setIntegerForKey(kTimesKey, times);
    if (const auto alive = panel.lock()) {
        alive->_times = times;
        alive->refreshUI();
    }
    ItemModule::getInstance()->exchangeItems(IAPPlacement_FreeGold, ItemProp_Gold, kGoldPerVideo);
    engine::EventDispatcher::getInstance()->dispatch(kPurchasedEvent);
    if (MHomeLayer* home = homeLayer(); home && home->getGoldButton()) home->getGoldButton()->refreshForce();
}

void FreeGoldUI::onClickGetReward(engine::Ref*, engine::Control::EventType) {
    if (_closing) return;
    // Item 0 is no item: the box has nothing to give until it is given a reward.
    if (_rewardItem != ItemProp_None) {
        ItemModule::getInstance()->exchangeItems(IAPPlacement_FreeGold, static_cast<ItemProp>(_rewardItem), 1);
    }
    if (MHomeLayer* home = homeLayer()) home->relocateIcons();
    close();
}

void FreeGoldUI::_showPrompt() {
    _prompt->setVisible(true);
    _prompt->playAnim("进入");
}

void FreeGoldUI::_hidePrompt() {
    _prompt->playAnim("退出");
    _prompt->setVisible(false);
}

void FreeGoldUI::close() {
    if (std::exchange(_closing, true)) return;
    if (const auto done = std::exchange(_done, nullptr)) done();
    _main->playAnim("退出");
    CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, _main->getAnimTime("退出"));
}
