#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennTableViewLayer.h"

#include "base/Numbers.h"
#include "engine/render/SpriteFrameCache.h"
#include "sandove/loaders/LayerLoaders.h"
#include "sandove/reader/OutletReport.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/HouseAdScene.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/TarvennTableViewCell.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzAdLayerController.h"

TarvennTableViewLayer* TarvennTableViewLayer::Layer() {
    engine::RefPtr<sandove::VUZAnimationManager> player;
    auto* layer =
        house_ad::readRoot<TarvennTableViewLayer, TarvennTableViewLayerLoader>(kClassName, kClassName, player);
    if (!layer) return nullptr;
    layer->_player = std::move(player);
    // Told once the read is over, when the strip knows its file, as every scene's missing outlets are.
    if (!layer->_nodeSlide) sandove::reportMissingOutlet(layer->_player->getVUZFileName(), "nodeSlide");
    layer->setContent();
    return layer;
}

TarvennTableViewLayer::~TarvennTableViewLayer() {
    if (_player) _player->setDelegate(nullptr);
}

bool TarvennTableViewLayer::onAssignVUZMemberVariable(engine::Ref* target, const std::string& name,
                                                      engine::Node* node) {
    if (target != this || name != "nodeSlide") return false;
    _nodeSlide = node;
    return true;
}

void TarvennTableViewLayer::setContent() {
    _cells.clear();
    auto* controller = VuzAdLayerController::getInstance();
    TarvennAd* ad = controller->getTarvennAd();
    _entries.clear();
    if (ad) {
        ad->updateIconScenePathArray();
        _entries = ad->getIconScenePathArray();
    }
    if (_entries.size() < 2) {
        setVisible(false);
        return;
    }
    setVisible(true);
    // The ad on screen is not offered again.
    const auto shown = std::ranges::find(_entries, controller->getCurAdIndex(), &IconScenePathData::adIndex);
    if (shown != _entries.end()) _entries.erase(shown);

    for (const IconScenePathData& entry : _entries) {
        TarvennTableViewCell* cell = TarvennTableViewCell::Layer();
        if (!cell) continue;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry.plistPath);
        cell->setContent(entry.iconScenePath);
        _cells.emplace_back(cell);
    }
    // A slide holder without size would show nothing, and a table of no width would divide by it.
    if (_cells.empty() || !_nodeSlide) {
        setVisible(false);
        return;
    }
    _cellSize = _cells.front()->getContentSize();
    _cellCount = static_cast<int>(_cells.size());

    _table = engine::TableView::create(this, _nodeSlide->getContentSize());
    _table->setDirection(engine::ScrollView::Direction::Horizontal);
    _table->setDelegate(this);
    _nodeSlide->addChild(_table);
    _table->reloadData();
    // The strip starts a whole list to the right, in whole points; a damaged creative's cell may be wider than an int
    // can count, and then starts at its end.
    _table->setContentOffset({-static_cast<float>(base::truncate(_cellSize.width * _cellCount)), 0});
    _table->setContentOffsetInDuration({0, 0}, _cellCount * (kSlideTime / _cellCount));
}

engine::TableViewCell* TarvennTableViewLayer::tableCellAtIndex(engine::TableView*, std::ptrdiff_t index) {
    if (index < 0 || index >= std::ssize(_cells)) return nullptr;
    return _cells[index].get();
}

void TarvennTableViewLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    const std::ptrdiff_t index = cell->getIdx();
    if (index < 0 || index >= std::ssize(_entries)) return;
    VuzAdLayerController::getInstance()->changeInterstitialAdIndexLayer(_entries[index].adIndex);
}

void TarvennTableViewLayer::onEnter() {
    engine::Layer::onEnter();
    house_ad::playAutoPlay(_player.get());
}

void TarvennTableViewLayer::onExit() {
    engine::Layer::onExit();
    if (_player) _player->setDelegate(nullptr);
}
