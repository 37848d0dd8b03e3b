#pragma once

#include <functional>

#include "bubble/data/ItemProp.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace engine {
class Label;
}

/// The popup for a booster of which the player owns none: it shows the shop entry and the player's gold, and grants
/// the entry for a rewarded video, after which a running level's booster bar puts the booster to use at once. It
/// takes no gold itself. One instance serves the whole run.
class ShopBuyItemUI : public QCoreLayer {
public:
    /// Null, after a log line, when its scene cannot be built or has no control bound to "onCloseClick", its way out.
    static ShopBuyItemUI* getInstance();
    static ItemProp shopId2item(int shopId);

    /// An id that the catalogue lacks is logged and opens nothing. Opening it while it is up shows it again in place.
    void open(int shopId, bool hard, std::function<void()> done);
    void refreshUI();
    void close();
    void use(IAPPlacement placement);
    void apply(ItemProp item);

    int getShopId() const { return _shopId; }

    void onEnter() override;
    void onExit() override;
    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    void onNodeLoaded(engine::Node* root, sandove::NodeLoader* loader) override;
    void setAnimManager(const sandove::AnimationManagerMap& players) override;

    void onCloseClick(engine::Ref*, engine::Control::EventType) { close(); }
    void onVideoClick(engine::Ref*, engine::Control::EventType);

private:
    void _showGold();

    int _shopId = -1;
    engine::Label* _description = nullptr;
    engine::Label* _price = nullptr;
    QCoreLayer* _icon = nullptr;
    std::function<void()> _done;
    bool _hard = false;
    engine::ListenerId _goldListener{};
};

using ShopBuyItemUILoader = sandove::LoaderOf<ShopBuyItemUI>;
