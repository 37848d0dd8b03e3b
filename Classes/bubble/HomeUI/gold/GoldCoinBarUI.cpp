/*
 * Keeps a gold label in step with the inventory, sends pictures of coins flying to it and switches
 * the tip on the navigation bar's shop. onEnter() subscribes to the events and onExit()
 * unsubscribes, so the bar follows them only while it is on stage. The label is written through
 * _showGold(), whose stored number is the base for the next addGold(). The coin flights touch
 * neither that number nor the inventory.
 */
#include "bubble/HomeUI/gold/GoldCoinBarUI.h"

#include "audio/Sound.h"
#include "base/Numbers.h"
#include "bubble/HomeUI/gold/CoinFlight.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/settings/SettingModule.h"
#include "bubble/HomeUI/shop/ShopModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/data/ItemModule.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"

using engine::Label;
using engine::Vec2;

namespace {

constexpr char kFlyInTimeline[] = "1";

}  // namespace

engine::Node* GoldCoinBarUI::loadFromScene() {
    return QCoreLayer::Layer("关卡外_金币栏", Loaders{{"GoldCoinBarUI", GoldCoinBarUILoader::loader()}});
}

// Decided once here; afterwards only the two redpoint methods change it.
GoldCoinBarUI::GoldCoinBarUI()
    : _videoBadge(SettingModule::getInstance()->getVideoAdEnable() && ShopModule::getInstance()->isShopAdCDFinished()) {
}

void GoldCoinBarUI::onEnter() {
    QCoreLayer::onEnter();
    refreshUI();
    // The ids are kept because onExit() needs them to take these same listeners off again.
    _listenerIds = {
        addCustomListener(kGoldUpdatedEvent, [this](auto&&...) { refreshUI(); }),
        addCustomListener(kVideoSwitchEvent,
                          [this](auto&&...) {
                              // Only switching off is handled here; the badge comes back through
                              // redpointAddForVideoAd().
                              if (!SettingModule::getInstance()->getVideoAdEnable()) redpointRemoveForVideoAd();
                          }),
    };
    if (QCoreLayer* tip = _shopTip()) {
        // The tip belongs to the navigation bar, so its state is set anew from _videoBadge
        // whenever this bar enters.
        tip->setVisible(_videoBadge);
        if (_videoBadge) tip->playAnim("进入");
    }
}

void GoldCoinBarUI::onExit() {
    QCoreLayer::onExit();
    for (const engine::ListenerId id : std::exchange(_listenerIds, {})) removeCustomListener(id);
}

// The names are matched letter by letter, so changing a string here leaves its control without a
// handler.
sandove::ControlSelector GoldCoinBarUI::onResolveVUZControlSelector(engine::Ref* target, const std::string& name) {
    if (target != this) return nullptr;
    if (name == "onCloseUI") return sandove::asSelector(&GoldCoinBarUI::onCloseUI);
    return name == "onAddConis" ? sandove::asSelector(&GoldCoinBarUI::onAddConis) : nullptr;
}

void GoldCoinBarUI::onAddConis(engine::Ref*, engine::Control::EventType) {
    if (Node* sign = getOutletByName("spAdd")) {
        sign->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.08f, 0.85f), engine::ScaleTo::create(0.06f, 1)));
    }
    Sound::shared()->playEffect("sg_shop_1.mp3", 0);
}

void GoldCoinBarUI::refreshUI() {
    _showGold(ItemModule::getInstance()->getGoldCoins());
}

void GoldCoinBarUI::addGold(int amount) {
    // With 90 shown and 100 in the inventory, adding 20 shows 100. subGold() comes through here
    // too, with a negative amount.
    _showGold(std::min(base::addSaturated(_shownGold, amount), ItemModule::getInstance()->getGoldCoins()));
}

void GoldCoinBarUI::_showGold(int gold) {
    _shownGold = gold;
    if (auto* label = getOutletByName<Label>("lbl_cnt")) label->setString(std::to_string(gold));
}

void GoldCoinBarUI::updateGoldNum() {
    engine::EventDispatcher::getInstance()->dispatch(kGoldUpdatedEvent);
}

void GoldCoinBarUI::addGoldAnim(int amount, Vec2 from) {
    const Node* icon = getOutletByName("coin");
    if (!icon) return;
    Sound::shared()->playEffect("sg_a_14.mp3", 0);
    auto* coins = QCoreLayer::Layer("通用_金币收集_9");
    // Only a picture: the gold is counted already.
    if (!coins) return;
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(coins);
    coins->setPosition(from);
    // Each call from the timeline reveals the next coin, and calls beyond the last are ignored.
    // The counter is shared so that copies of the callback go on from the same number. The scene
    // holds this callback, so a RefPtr to the scene in it would keep the scene alive for good.
    coins->callFuncCallback = [coins, shown = std::make_shared<size_t>()](Node*, int) {
        if (*shown >= coins->getChildrenCount()) return;
        Node* coin = coins->getChildren()[(*shown)++];
        if (QCoreLayer* spinner = CoinFlight::spinner(coin)) spinner->playAnim("fly");
        CoinFlight::popIn(coin);
    };
    coins->playAnim(kFlyInTimeline);

    const Vec2 target = CoreFunc::getWorldPosition(icon);
    // The target is measured now, so the coins head for where the icon was at the start. The
    // RefPtr keeps the burst alive until the delay is over.
    const auto flyIn = [=, this, burst = engine::RefPtr(coins)] { _flyIn(burst, amount, target); };
    CoreFunc::delayFunction(flyIn, this, coins->getAnimTime(kFlyInTimeline));
}

void GoldCoinBarUI::_flyIn(QCoreLayer* coins, int amount, Vec2 target) {
    constexpr float kSpeed = 600;
    constexpr float kInterval = 1.0f / 15;
    const Vec2 from = CoreFunc::getWorldPosition(coins);
    const size_t count = coins->getChildrenCount();
    for (size_t i = 0; i < count; ++i) {
        // Coins start a fifteenth of a second apart: the first at 0, the ninth at about 0.53
        // seconds. They lie on the prompt layer, not on the bar, so the bar may be gone when they
        // land; hence the weak reference.
        CoinFlight::fly(coins->getChildren()[i], i * kInterval, from, target, kSpeed, [=, bar = engine::WeakRef(this)] {
            if (bar) {
                if (auto* label = bar->getOutletByName<Label>("lbAnim")) label->setString("+" + std::to_string(amount));
                bar->playAnim("add");
            }
            // All flights take equally long, so the last to start is the last to land, and the
            // scene can go then.
            if (i + 1 == count) coins->removeFromParent();
        });
    }
}

void GoldCoinBarUI::playUseCoins(int, const std::function<void()>& done) {
    constexpr float kSeconds = 0.5f;
    // The amount plays no part: `done` simply follows after half a second.
    CoreFunc::delayFunction(done, this, kSeconds);
}

void GoldCoinBarUI::fade2Node(Node* parent, float seconds) {
    if (parent == getParent()) return;
    const float half = seconds / 2;
    runAction(engine::FadeOut::create(half));
    // The new parent may vanish during the fade. The bar then stays where it is and still fades
    // back in.
    const auto move = [this, half, newParent = engine::WeakRef(parent)] {
        if (newParent) {
            // Taken before the removal, since a world position depends on the parent.
            const Vec2 place = CoreFunc::getWorldPosition(this);
            removeFromParent();
            newParent->addChild(this);
            setPosition(newParent->convertToNodeSpace(place));
        }
        runAction(engine::FadeIn::create(half));
    };
    CoreFunc::delayFunction(move, this, half);
}

QCoreLayer* GoldCoinBarUI::_shopTip() {
    const BsGameScene* scene = BsGameMgr::getInstance()->getGameScene();
    const NavgationBar* bar = scene ? scene->getNavBar() : nullptr;
    return bar ? bar->getRedTagShop() : nullptr;
}

void GoldCoinBarUI::redpointAddForVideoAd() {
    // Stored even when there is no tip yet, so that the next onEnter() can show it.
    _videoBadge = true;
    QCoreLayer* tip = _shopTip();
    // A tip that is already visible is left alone, so its entry does not play again.
    if (!tip || tip->isVisible()) return;
    tip->playAnim("进入");
    tip->setVisible(true);
}

void GoldCoinBarUI::redpointRemoveForVideoAd() {
    _videoBadge = false;
    if (QCoreLayer* tip = _shopTip()) tip->setVisible(false);
}
