#pragma once

#include <deque>
#include <map>
#include <utility>

#include "bubble/HomeUI/map/MapLayerCell.h"
#include "engine/actions/ActionGroup.h"
#include "engine/widgets/TableView.h"

/// The scrolling map of levels, from level 0 at the bottom: a first route and then the others in turn, for ever. In the
/// new style, clouds hide what lies beyond the current block of levels. A negative level throws std::out_of_range.
class MapLayer : public engine::Node, public engine::TableViewDelegate, public engine::TableViewDataSource {
public:
    static MapLayer* create(engine::Size viewSize, int allowedLevels) {
        return engine::create<MapLayer>(viewSize, allowedLevels);
    }
    bool init(engine::Size viewSize, int allowedLevels);

    /// Scrolls the level to the middle, as far as the map's ends allow.
    void moveToLevel(int level, bool animated);
    /// Makes it the current level. Returns the seconds that the animation takes.
    float unlockToLevel(int level, bool immediate);
    /// The level's height on the map, and in its cell.
    std::pair<float, float> getLevelNodeHeight(int level) const;
    /// Null while the level's cell is out of sight.
    MapLayerCell* getCellOfLevel(int level) const { return _shownCell(_getCellIndexByLevel(level)); }
    engine::TableView* getTableView() const { return _table; }

    /// -1 beyond the last cell.
    int _getCellIndexByLevel(int level) const;
    int _getRealMetaIndex(int cell) const;
    /// Makes as many cells as fill that height.
    void _setContentSize(const engine::Size& size);
    void _setContainerHeight(float height);
    void _cloud_Appear();
    /// Returns the seconds that the clouds take to part.
    float _cloud_Disappear();

    std::ptrdiff_t numberOfCellsInTableView(engine::TableView*) override { return _cellCount; }
    engine::Size tableCellSizeForIndex(engine::TableView*, std::ptrdiff_t index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::ptrdiff_t index) override;
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell* tableCell) override;

private:
    using Node::init;
    using Steps = engine::ActionList;

    struct _CellMetaInfo {
        engine::Size size;
        std::vector<engine::Vec2> levelPositions;
        std::string sceneName;
    };
    /// Where a cell begins.
    struct CellStart {
        int index = 0;
        int level = 0;
        float height = 0;
    };

    const _CellMetaInfo& _metaOf(std::ptrdiff_t cell) const { return _metas[_getRealMetaIndex(cell)]; }
    CellStart _next(const CellStart& cell) const;
    int _levelsIn(int cell) const;
    /// The cell whose levels begin at or below the level, and that holds it if any cell does. A negative level gives
    /// the first cell.
    CellStart _cellHolding(int level) const;
    /// Where the second cell lies after that many whole rounds of the routes that repeat.
    CellStart _afterRounds(int rounds) const;
    void _setAllowLevelTo(int levelCount);
    engine::RefPtr<MapLayerCell> _createCell(const std::string& sceneName);
    MapLayerCell* _shownCell(int index) const;
    std::vector<MapLayerCell*> _shownCells() const;
    void _listenForTaps();
    void _onTap(engine::Vec2 point);

    float _unlockToLevel_Normal(int level, bool immediate);
    float _unlockToLevel_Animate(int level, bool immediate);
    void _addAdvance(Steps& steps, int from, int to);
    float _showLevelNode(int from, int to);
    float _run(Steps steps);
    void _setLevelState(int level, MapLayerCell::State state);
    void _icon_SetToLevel(int level, bool jump, float duration);
    void _cloud_SetToLevel(int level);

    std::vector<_CellMetaInfo> _metas;
    std::map<std::string, std::deque<engine::RefPtr<MapLayerCell>>> _pool;
    engine::TableView* _table = nullptr;
    QCoreLayer* _clouds = nullptr;
    engine::Node* _avatar = nullptr;
    int _cellCount = 0;
    /// The level that the avatar stands on; those below it are passed.
    int _unlockedLevel = 0;
    int _visibleLimit = 0;
};
