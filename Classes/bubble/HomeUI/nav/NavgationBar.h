#pragma once

#include <array>
#include <functional>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// The bottom bar of a five-page home pager: shop, lives, home, guild and ranking. A highlight follows the pages, the
/// button of the page in view shows its selected look, and small tags tell of gifts, the guild and the shop. Without a
/// pager the buttons only change their looks.
class NavgationBar : public QCoreLayer {
public:
    static constexpr int kPages = 5;
    static constexpr int kGuildPage = 3;

    static NavgationBar* create() { return engine::create<NavgationBar>(); }
    bool init() override;

    void onClickButton(engine::Ref* sender, engine::Control::EventType event);
    /// The selected look for that button, the normal one for the others.
    void setHighlightButton(engine::Node* button);

    void setGiftLifeCnt(int count);
    /// A mark shows "!", else a count above 0.
    void setGuildTag(bool mark, int count);
    void setShopRedTag(bool shown);
    QCoreLayer* getRedTagShop() const { return _shopTip; }

    /// Points at the guild button over a shade, until the guild button is selected; then the callback runs. A guide
    /// whose scene has no box to lift the button into, or a bar without the button, is left out, and the callback runs
    /// at once.
    void guideGuildShow(std::function<void()> callback);
    void guideGuildClose();
    bool isGuideOpen() const { return _guide != nullptr; }

    QCoreLayer* getBarLayer() const { return _bar; }
    engine::Control* getButton(int page) const { return _buttons[page]; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    /// -1 for a sender that is none of the buttons.
    int _pageOf(const engine::Ref* sender) const;

    QCoreLayer* _bar = nullptr;
    std::array<engine::Control*, kPages> _buttons{};
    engine::Node* _highlight = nullptr;
    QCoreLayer* _giftLives = nullptr;
    QCoreLayer* _shopTip = nullptr;
    QCoreLayer* _guide = nullptr;
    std::function<void()> _guideCallback;
};

using NavgationBarLoader = sandove::LoaderOf<NavgationBar>;
