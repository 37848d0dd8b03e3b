/*
 * Keeps five buttons and the home pager in step, in both directions. A click turns the pager and
 * marks the button; update, scheduled while the bar is on stage, slides the highlight to the
 * pager's position and marks the button of a new target page. The pager is looked up at each use,
 * as there may be none. The guild guide borrows the guild button's group from the bar while it is
 * open, and guideGuildClose gives it back.
 */
#include "bubble/HomeUI/nav/NavgationBar.h"

#include "bubble/HomeUI/home/HomePages.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"

namespace {

constexpr char kScene[] = "BottomBar";
constexpr char kGuideScene[] = "guide_team";
// The index is the page number, so the order must agree with kHomePage and kGuildPage.
constexpr const char* kButtonOutlets[NavgationBar::kPages] = {"btn_shop", "btn_lives", "btn_home", "btn_guild",
                                                              "btn_ranklist"};
constexpr int kHomePage = 2;
// Child tags, by which showLook finds the two looks.
constexpr int kNormalLook = 0;
constexpr int kSelectedLook = 1;

/// The target page that the last update of any bar saw.
int lastTargetPage = -1;

HomePages* pager() {
    BsGameScene* scene = BsGameMgr::getInstance()->getGameScene();
    return scene ? scene->getHomePage() : nullptr;
}

void showLook(engine::Node* holder, bool selected) {
    if (!holder) return;
    if (engine::Node* normal = holder->getChildByTag(kNormalLook)) normal->setVisible(!selected);
    if (engine::Node* chosen = holder->getChildByTag(kSelectedLook)) chosen->setVisible(selected);
}

}  // namespace

bool NavgationBar::init() {
    if (!QCoreLayer::init()) return false;
    _bar = QCoreLayer::Layer(kScene);
    if (!_bar) return false;
    setContentSize(_bar->getContentSize());
    // Its lower left corner at the bar's origin, wherever its anchor is.
    const engine::Vec2 anchor = _bar->isIgnoreAnchorPointForPosition() ? engine::Vec2(0) : _bar->getAnchorPoint();
    // An anchor of (0.5, 0.5) on a bar of 640 by 100 puts the position at (320, 50).
    _bar->setPosition({anchor.x * getContentSize().width, anchor.y * getContentSize().height});
    addChild(_bar);

    for (int page = 0; page < kPages; ++page) {
        // A missing button leaves a null slot, which the loops over the buttons have to allow for.
        _buttons[page] = _bar->getOutletByName<engine::Control>(kButtonOutlets[page]);
        _bar->bindControlSelector(this, kButtonOutlets[page], &NavgationBar::onClickButton);
    }
    _highlight = _bar->getOutletByName("sp_highlight");
    _giftLives = _bar->getOutletByName<QCoreLayer>("tips_giftlife");
    _shopTip = _bar->getOutletByName<QCoreLayer>("tips_shop");
    setHighlightButton(_buttons[kHomePage]);
    if (_giftLives) _giftLives->setVisible(false);
    if (engine::Node* guild = _bar->getOutletByName("tips_guild")) guild->setVisible(false);
    return true;
}

void NavgationBar::onEnter() {
    QCoreLayer::onEnter();
    scheduleUpdate();
}

void NavgationBar::onExit() {
    unscheduleUpdate();
    QCoreLayer::onExit();
}

int NavgationBar::_pageOf(const engine::Ref* sender) const {
    for (int page = 0; page < kPages; ++page) {
        // The test of the sender keeps null from matching the slot of a missing button.
        if (sender && _buttons[page] == sender) return page;
    }
    return -1;
}

void NavgationBar::onClickButton(engine::Ref* sender, engine::Control::EventType) {
    const int page = _pageOf(sender);
    if (page < 0) return;
    // The home screen of this game has no pager: the button only changes its look.
    if (HomePages* pages = pager()) pages->turn2page(page, false);
    setHighlightButton(_buttons[page]);
}

void NavgationBar::setHighlightButton(engine::Node* button) {
    for (engine::Control* each : _buttons) {
        if (!each) continue;
        const bool selected = each == button;
        // The looks may hang under the button or beside it under its parent, so both are tried;
        // showLook passes over what it does not find.
        showLook(each, selected);
        showLook(each->getParent(), selected);
    }
    // Both a click and a page turn come through here, so either way of reaching the guild closes
    // the guide. The null test keeps a missing guild button from matching.
    if (_guide && button && button == _buttons[kGuildPage]) guideGuildClose();
}

void NavgationBar::update(float) {
    HomePages* pages = pager();
    if (!pages || !_highlight || !_highlight->getParent()) return;
    const engine::Size frame = _highlight->getParent()->getContentSize();
    const float position = pages->getNormalPosX();
    // The position is a fraction of the frame's width, and half a page is added to reach the
    // middle: 0.4 in a frame 1000 wide gives 400 + 100 = 500.
    _highlight->setPosition({frame.width * position + frame.width / kPages * 0.5f, frame.height * 0.5f});

    const int target = pages->getTargetPageIndex();
    // The looks change only when the target does, so the button marked by a click is not
    // overwritten on each frame.
    if (target == lastTargetPage) return;
    lastTargetPage = target;
    if (target >= 0 && target < kPages) setHighlightButton(_buttons[target]);
}

void NavgationBar::setGiftLifeCnt(int count) {
    if (!_giftLives) return;
    if (count < 1) return _giftLives->setVisible(false);
    _giftLives->setVisible(true);
    _giftLives->playAnim("进入");
    if (auto* label = _giftLives->getOutletByName<engine::Label>("lbl_cnt")) label->setString(std::to_string(count));
}

void NavgationBar::setGuildTag(bool mark, int count) {
    auto* tag = _bar->getOutletByName<QCoreLayer>("tips_guild");
    if (!tag) return;
    auto* label = tag->getOutletByName<engine::Label>("lbl_cnt");
    // The mark wins over the count: (true, 0) shows "!", (false, 3) shows "3" and (false, 0) hides
    // the tag.
    if (!mark && count < 1) return tag->setVisible(false);
    tag->setVisible(true);
    if (label) label->setString(mark ? "!" : std::to_string(count));
}

void NavgationBar::setShopRedTag(bool shown) {
    if (_shopTip) _shopTip->setVisible(shown);
}

void NavgationBar::guideGuildShow(std::function<void()> callback) {
    // Stored before the check below, so a call while the guide is open replaces the callback and
    // leaves the guide as it is.
    _guideCallback = std::move(callback);
    if (_guide) return;
    engine::Node* group = nullptr;
    engine::Node* box = nullptr;
    // Its only way out is the guild's button, lifted into the guide's box above the shade: without the box or the
    // button the guide would hold every touch for good, so it is left out, and what waits for it goes on at once.
    _guide = QCoreLayer::buildOrLeaveOut([&] {
        QCoreLayer* guide = QCoreLayer::Layer(kGuideScene);
        if (!guide) return guide;
        box = guide->requireOutlet("box");
        group = _bar->requireOutlet("gp_guild");
        // The result is not needed; the call is here so that a bar without the button fails inside
        // the builder.
        _bar->requireOutlet<engine::Control>(kButtonOutlets[kGuildPage]);
        return guide;
    });
    if (!_guide) {
        // The member is emptied before the callback runs, so a callback that opens the guide again
        // keeps the new one it stores.
        if (const auto done = std::exchange(_guideCallback, nullptr)) done();
        return;
    }
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(_guide);
    _guide->addTouchListener();
    // The group is lifted into the guide's box, and goes back when the guide closes.
    CoreFunc::toOtherLayer(group, box, 0);
    if (engine::Node* hand = _guide->getOutletByName("shou"))
        CoreFunc::setWorldPosition(hand, CoreFunc::getWorldPosition(group));
    _guide->playAnim("进入");
}

void NavgationBar::guideGuildClose() {
    // Both members are cleared before the exit animation, so isGuideOpen is false at once and a
    // second call during the animation returns without closing twice.
    const auto callback = std::exchange(_guideCallback, nullptr);
    QCoreLayer* guide = std::exchange(_guide, nullptr);
    if (!guide) return;
    const float seconds = guide->getAnimTime("退出");
    guide->playAnim("退出");
    // The RefPtr keeps the guide alive until the delayed call, even if something else removes it
    // from the scene first.
    CoreFunc::delayNodeFunction(
        [this, guide = engine::RefPtr<QCoreLayer>(guide), callback] {
            engine::Node* group = _bar->findOutlet("gp_guild");
            if (engine::Node* home = group ? _bar->getOutletByName("controll_node") : nullptr) {
                // The group must go back to the bar before the guide is removed, or it would leave
                // the screen with the guide's box.
                CoreFunc::toOtherLayer(group, home, 0);
            }
            guide->removeFromParent();
            if (callback) callback();
        },
        this, seconds);
}
