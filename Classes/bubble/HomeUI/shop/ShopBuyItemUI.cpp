#include "bubble/HomeUI/shop/ShopBuyItemUI.h"

#include <fmt/format.h>

#include "audio/Sound.h"
#include "base/Log.h"
#include "bubble/HomeUI/gold/GoldCoinBarUI.h"
#include "bubble/HomeUI/shop/ShopModule.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/data/ItemModule.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/scene/InputListener.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr char kScene[] = "道具_购买界面";
/// The popup leaves by it, removed at its end.
constexpr char kExitTimeline[] = "退出";

void setLabel(QCoreLayer* scene, const char* outlet, const std::string& text) {
    if (auto* label = scene->getOutletByName<Label>(outlet)) label->setString(text);
}

void setShown(QCoreLayer* scene, const char* outlet, bool shown) {
    if (Node* node = scene->getOutletByName(outlet)) node->setVisible(shown);
}

}  // namespace

ShopBuyItemUI* ShopBuyItemUI::getInstance() {
    static ShopBuyItemUI* const instance = [] {
        sandove::NodeLoaderLibrary* library = QCoreHelper::getNodeLoaderLibrary();
        library->registerNodeLoader("ShopBuyItemUI", ShopBuyItemUILoader::loader());
        auto* popup = QCoreLayer::buildOrLeaveOut([library] {
            QCoreLayer* root = QCoreLayer::Layer(kScene, library);
            auto* built = dynamic_cast<ShopBuyItemUI*>(root);
            if (!built && root) base::logError("The root of the scene '{}' is no ShopBuyItemUI", kScene);
            // Its way out: the popup swallows every touch, until it has played the timeline by which it leaves.
            if (built) built->requireControl("onCloseClick");
            if (built) built->requireTimeline(kExitTimeline);
            return built;
        });
        if (!popup) return popup;
        popup->retain();  // kept for the rest of the run
        CoreFunc::smartScaleHeightNoContentSize(popup->getOutletByName("controlNode"));
        return popup;
    }();
    return instance;
}

ItemProp ShopBuyItemUI::shopId2item(int shopId) {
    switch (shopId) {
        case 9: return static_cast<ItemProp>(6);
        case 10: return static_cast<ItemProp>(7);
        case 11: return static_cast<ItemProp>(8);
        case 18: return ItemProp_Bomb;
        case 19: return ItemProp_Rainbow;
        case 20: return ItemProp_Flash;
        case 21: return ItemProp_Rocket;
        case 25: return ItemProp_PlusThreeBalls;
        case 26: return ItemProp_Dye;
        default: return ItemProp_None;
    }
}

void ShopBuyItemUI::onNodeLoaded(Node*, sandove::NodeLoader*) {
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    addInputListener(listener);
}

// The outlets are looked up here, when the read is over and the popup knows the file that it comes from, rather than
// as the read ends: a line about a node of another kind then names that file.
void ShopBuyItemUI::setAnimManager(const sandove::AnimationManagerMap& players) {
    QCoreLayer::setAnimManager(players);
    _description = getOutletByName<Label>("lbl_item_desc");
    _price = getOutletByName<Label>("lbl_cnt");
    _icon = getOutletByName<QCoreLayer>("item_icon");
}

sandove::ControlSelector ShopBuyItemUI::onResolveVUZControlSelector(Ref* target, const std::string& name) {
    if (target != this) return nullptr;
    if (name == "onCloseClick") return sandove::asSelector(&ShopBuyItemUI::onCloseClick);
    if (name == "onClickPurchase") return sandove::asSelector(&ShopBuyItemUI::onVideoClick);
    return nullptr;
}

void ShopBuyItemUI::open(int shopId, bool hard, std::function<void()> done) {
    if (!ShopModule::getInstance()->getItemInfo(shopId)) {
        base::logWarning("商店无此商品 {}", shopId);
        return;
    }
    _hard = hard;
    Sound::shared()->playEffect("window_open.mp3", 0);
    _done = std::move(done);
    _shopId = shopId;
    // Opened again while it is still up, or on its way out: it stays where it is and comes back in.
    if (!getParent()) BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(this);
    refreshUI();
    playAnim("进入");
}

void ShopBuyItemUI::refreshUI() {
    const ShopItemInfo* entry = ShopModule::getInstance()->getItemInfo(_shopId);
    if (!entry) return;
    for (const char* title : {"title_style_normal", "title_style_red"}) setLabel(this, title, entry->name);
    setShown(this, "title_style_normal", !_hard);
    setShown(this, "title_style_red", _hard);
    setShown(this, "bg_style_nomal", !_hard);
    setShown(this, "bg_style_red", _hard);
    if (_description) _description->setString(entry->description);
    if (_price) _price->setString(fmt::format("{}", entry->goldPrice));
    // An entry without items has nothing to count or picture. An item that has no name has no icon either: the icon is
    // hidden, where it asked for a timeline of no item.
    const bool hasItem = !entry->items.empty();
    const std::string itemName = hasItem ? ItemModule::getItemPropName(entry->items.begin()->first) : std::string();
    setShown(this, "lbl_purchase_cnt", hasItem);
    if (_icon) _icon->setVisible(!itemName.empty());
    if (hasItem) setLabel(this, "lbl_purchase_cnt", fmt::format("x{}", entry->items.begin()->second));
    if (_icon && !itemName.empty()) _icon->playAnim(itemName + "_常态");
    _showGold();
}

void ShopBuyItemUI::_showGold() {
    setLabel(this, "lbl_golds", fmt::format("{}", ItemModule::getInstance()->getGoldCoins()));
}

void ShopBuyItemUI::onVideoClick(Ref*, Control::EventType) {
    auto* ads = AdsModule::getInstance();
    if (!ads->hasVideo(AdVideo::Shop)) return;
    // The popup lives for the whole run, so the reward can always reach it.
    ads->showVideo(AdVideo::Shop,
                   [this] {
                       const ShopItemInfo* entry = ShopModule::getInstance()->getItemInfo(_shopId);
                       if (!entry) return;
                       ItemModule::Amounts items;
                       for (const auto& [item, count] : entry->items) items[item] = count;
                       ItemModule::getInstance()->exchangeItems(IAPPlacement_ShopVideo, ItemProp_Gold, 0, &items, false,
                                                                0, -1);
                       use(IAPPlacement_ShopVideo);
                   },
                   {});
}

void ShopBuyItemUI::use(IAPPlacement) {
    const ItemProp item = shopId2item(_shopId);
    close();
    apply(item);
}

void ShopBuyItemUI::apply(ItemProp item) {
    const SkillType kind = SkillsModule::getInstance()->itemProp2SkillType(item);
    if (kind == SkillType_None) return;
    BsGameScene* scene = BsGameMgr::getInstance()->getGameScene();
    BsGameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    SkillsBarUI* bar = layer ? layer->getSkillsBar() : nullptr;
    if (bar) bar->useSkills(kind, SkillsTag_Owned);
}

void ShopBuyItemUI::close() {
    if (auto done = std::exchange(_done, {})) done();
    playAnim(kExitTimeline, {}, true);
}

void ShopBuyItemUI::onEnter() {
    QCoreLayer::onEnter();
    _goldListener = addCustomListener(GoldCoinBarUI::kGoldUpdatedEvent, [this](auto&&...) { _showGold(); });
}

void ShopBuyItemUI::onExit() {
    QCoreLayer::onExit();
    removeCustomListener(std::exchange(_goldListener, {}));
}
