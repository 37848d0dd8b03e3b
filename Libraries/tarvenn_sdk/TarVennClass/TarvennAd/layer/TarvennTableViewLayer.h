#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/widgets/TableView.h"
#include "sandove/loaders/LayerLoaders.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"
#include "sandove/reader/VUZSelectorResolver.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/timeline/VUZAnimationManagerDelegate.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"

class TarvennTableViewCell;

/// The strip of the house interstitial, read from the creative's scene "TarvennTableViewLayer": the icons of the
/// other house ads of the same list, sliding in from the left. Touching one switches the interstitial to that ad. It
/// hides itself when there is no other ad to offer.
class TarvennTableViewLayer : public engine::Layer,
                              public sandove::VUZMemberVariableAssigner,
                              public sandove::VUZSelectorResolver,
                              public sandove::VUZAnimationManagerDelegate,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate {
public:
    static constexpr const char* kClassName = "TarvennTableViewLayer";
    /// How long the strip takes to slide in, in seconds.
    static constexpr float kSlideTime = 0.3f;

    /// Null when the file is missing or broken.
    static TarvennTableViewLayer* Layer();
    ~TarvennTableViewLayer() override;

    /// Builds a cell for each icon of the house ad on screen but that ad.
    void setContent();
    engine::TableView* getTableView() const { return _table; }
    const std::vector<IconScenePathData>& getEntries() const { return _entries; }

    void onEnter() override;
    void onExit() override;
    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool onAssignVUZCustomProperty(engine::Ref*, const std::string&, const engine::Value&) override { return false; }
    void completedAnimationSequenceNamed(const std::string&, int, int) override {}

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView*, std::ptrdiff_t) override { return _cellSize; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::ptrdiff_t index) override;
    std::ptrdiff_t numberOfCellsInTableView(engine::TableView*) override { return _cellCount; }

private:
    engine::RefPtr<sandove::VUZAnimationManager> _player;
    engine::Node* _nodeSlide = nullptr;
    engine::TableView* _table = nullptr;
    engine::Size _cellSize;
    int _cellCount = 0;
    std::vector<engine::RefPtr<TarvennTableViewCell>> _cells;
    std::vector<IconScenePathData> _entries;
};

/// Makes the TarvennTableViewLayer at the root of its scene file.
using TarvennTableViewLayerLoader = sandove::LoaderOf<TarvennTableViewLayer, sandove::LayerLoader>;
