#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennTableViewCell.h"

#include "sandove/loaders/NodeLoader.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/HouseAdScene.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennIconLayer.h"

TarvennTableViewCell* TarvennTableViewCell::Layer() {
    engine::RefPtr<sandove::VUZAnimationManager> player;
    auto* cell = house_ad::readRoot<TarvennTableViewCell, TarvennTableViewCellLoader>(kClassName, kClassName, player);
    if (cell) cell->_player = std::move(player);
    return cell;
}

TarvennTableViewCell::~TarvennTableViewCell() {
    if (_player) _player->setDelegate(nullptr);
}

bool TarvennTableViewCell::onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != this || name != "nodeIconAd") return false;
    _nodeIconAd = node;
    return true;
}

void TarvennTableViewCell::setContent(const std::string& iconScenePath) {
    // A holder without width could not scale the icon to it.
    if (!_nodeIconAd || _nodeIconAd->getContentSize().width <= 0) return;
    if (auto* icon = TarvennIconLayer::Layer(iconScenePath)) icon->toParentLayer(_nodeIconAd);
}

void TarvennTableViewCell::onEnter() {
    engine::TableViewCell::onEnter();
    house_ad::playAutoPlay(_player.get());
}

void TarvennTableViewCell::onExit() {
    engine::TableViewCell::onExit();
    if (_player) _player->setDelegate(nullptr);
}
