/*
 * Shows the level map as a table of route scenes: the first route once, then the other four in
 * turn for as many cells as the levels need. init builds each route once to record its size and
 * level positions, and all later sums on levels, cells and heights use those records. Levels count
 * from 0, and heights run up from the bottom of the map. Route scenes move between the table and a
 * pool by scene name, so scrolling reuses them. A tap finds its level through the cells on screen.
 */
#include "bubble/HomeUI/map/MapLayer.h"

#include <algorithm>
#include <limits>

#include "bubble/HomeUI/popups/MLevelUI.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

namespace {

constexpr int kRouteCount = 5;
/// The routes after the first, which come in turn.
constexpr int kRoundCells = kRouteCount - 1;
constexpr int kMapCellTag = 746;
// Both lie in the table's container and scroll with the map, the avatar above the clouds.
constexpr int kCloudZ = 1;
constexpr int kAvatarZ = 2;

}  // namespace

bool MapLayer::init(Size viewSize, int allowedLevels) {
    addChild(BsBlockTouch::create());
    for (int route = 1; route <= kRouteCount; ++route) {
        const std::string name = "地图_路线" + std::to_string(route);
        auto* cell = MapLayerCell::create(name);
        if (!cell) return false;
        _metas.push_back({cell->getContentSize(), cell->getLevelPositions(), name});
        // The cell built for measuring is not wasted: it waits in the pool until the table first
        // asks for its route.
        _pool[name].push_back(cell);
    }

    _table = TableView::create(this, viewSize);
    addChild(_table);
    _table->setDelegate(this);
    // Lets a touch on the table also reach the tap listener.
    _table->setSwallowsTouches(false);
    _table->setBounceable(false);
    _listenForTaps();

    if (AbTestMgr::getInstance()->isNewMapStyle()) {
        _clouds = QCoreLayer::Layer("地图_遮罩_云层");
        _table->getContainer()->addChild(_clouds, kCloudZ);
    }
    _avatar = Node::create();
    _avatar->addChild(QCoreLayer::Layer("地图_当前进度头像框"));
    _table->getContainer()->addChild(_avatar, kAvatarZ);

    // Needs the table and the records of all routes, so it comes after both.
    _setAllowLevelTo(allowedLevels);
    _table->setContentOffset({0, 0});
    return true;
}

int MapLayer::_getRealMetaIndex(int cell) const {
    // Cells 0 to 5 give the records 0, 2, 3, 4, 1 and 2. Any four cells in a row after the first
    // hold each of the records 1 to 4 once, which is what lets _afterRounds skip whole rounds.
    return cell <= 0 ? 0 : cell % kRoundCells + 1;
}

MapLayer::CellStart MapLayer::_next(const CellStart& cell) const {
    const _CellMetaInfo& meta = _metaOf(cell.index);
    return {cell.index + 1, cell.level + static_cast<int>(meta.levelPositions.size()), cell.height + meta.size.height};
}

int MapLayer::_levelsIn(int cell) const {
    return static_cast<int>(_metaOf(cell).levelPositions.size());
}

// Say the first route holds 10 levels and each other 20, a round thus 80. For level 95, (95 - 10)
// / 80 skips one round, to cell 5, which starts at level 90 and holds it. A level below 0 gives
// the first cell.
MapLayer::CellStart MapLayer::_cellHolding(int level) const {
    CellStart cell;
    if (level - cell.level < _levelsIn(cell.index)) return cell;
    const CellStart second = _afterRounds(0);
    const int roundLevels = _afterRounds(1).level - second.level;
    cell = _afterRounds(roundLevels > 0 ? (level - second.level) / roundLevels : 0);
    // Within a round; routes that hold no level are passed over, and a round that holds none ends the search.
    for (int step = 0; step < kRoundCells && level - cell.level >= _levelsIn(cell.index); ++step) cell = _next(cell);
    return cell;
}

MapLayer::CellStart MapLayer::_afterRounds(int rounds) const {
    // The routes after the first repeat for ever, so whole rounds of them are skipped at once: any level or cell, up
    // to the largest int, is found in a few steps, where a walk through every cell below it took half a minute. The
    // rounds stop where a cell's index would pass the largest int, beyond every cell that the map can show.
    constexpr int kMostRounds = (std::numeric_limits<int>::max() - 2 * kRoundCells) / kRoundCells;
    // With this limit the index stays at least 7 below the largest int, which leaves room for the
    // steps that callers take within a round.
    rounds = std::min(rounds, kMostRounds);
    CellStart start = _next({});
    int roundLevels = 0;
    float roundHeight = 0;
    for (int i = 0; i < kRoundCells; ++i) {
        roundLevels += _levelsIn(start.index + i);
        roundHeight += _metaOf(start.index + i).size.height;
    }
    // A level past the largest int lies in no cell; so does every level when no route after the first holds one.
    const int most = roundLevels > 0 ? (std::numeric_limits<int>::max() - start.level) / roundLevels : kMostRounds;
    rounds = std::min(rounds, most);
    return {start.index + rounds * kRoundCells, start.level + rounds * roundLevels,
            start.height + static_cast<float>(rounds) * roundHeight};
}

int MapLayer::_getCellIndexByLevel(int level) const {
    const int index = _cellHolding(level).index;
    // A level below 0 has to be refused here, because _cellHolding answers it with cell 0.
    return level >= 0 && index < _cellCount ? index : -1;
}

// Returns the height in the whole map and the height within the cell. The level must lie in the
// cell found, so it must not be negative.
std::pair<float, float> MapLayer::getLevelNodeHeight(int level) const {
    const CellStart cell = _cellHolding(level);
    const float y = _metaOf(cell.index).levelPositions.at(level - cell.level).y;
    return {cell.height + y, y};
}

void MapLayer::_setAllowLevelTo(int levelCount) {
    // The last level is levelCount - 1. For a count of 0 that is -1, which falls in cell 0, so one
    // cell remains. The count is set before the reload, which lays the cells out anew.
    _cellCount = _cellHolding(levelCount - 1).index + 1;
    _table->reloadData();
}

void MapLayer::_setContentSize(const Size& size) {
    // The end is the start of the first cell not counted, so its index is the number of cells and
    // its height their sum. With cells 1000 high, a size of 2500 gives 3 cells.
    CellStart end = _next({});
    while (end.height < size.height) end = _next(end);
    _cellCount = end.index;
    _table->reloadData();
}

void MapLayer::_setContainerHeight(float height) {
    Node* container = _table->getContainer();
    container->setContentSize({container->getContentSize().width, height});
}

void MapLayer::moveToLevel(int level, bool animated) {
    constexpr float kScrollSeconds = 0.3f;
    // The offset is negative once the map is scrolled up. In a view 1000 high, a level at 3000
    // gives -2500; one at 200 gives 300, which is cut to 0 so that nothing shows below the map's
    // start.
    const float centred = _table->getViewSize().height / 2 - getLevelNodeHeight(level).first;
    const Vec2 offset(0, std::max(std::min(centred, 0.0f), _table->minContainerOffset().y));
    if (animated) {
        _table->setContentOffsetInDuration(offset, kScrollSeconds);
    } else {
        _table->setContentOffset(offset);
    }
}

Size MapLayer::tableCellSizeForIndex(TableView*, std::ptrdiff_t index) {
    return _metaOf(index).size;
}

TableViewCell* MapLayer::tableCellAtIndex(TableView* table, std::ptrdiff_t index) {
    TableViewCell* tableCell = table->dequeueCell();
    if (!tableCell) tableCell = TableViewCell::create();
    const auto cell = _createCell(_metaOf(index).sceneName);
    tableCell->addChild(cell, 0, kMapCellTag);

    // Skips whole rounds, then walks at most three cells: index 11 skips 2 rounds to cell 9 and
    // takes two steps. This gives the first level of the cell, from which refresh numbers its
    // nodes.
    CellStart start = index > 0 ? _afterRounds(static_cast<int>((index - 1) / kRoundCells)) : CellStart{};
    while (start.index < index) start = _next(start);
    cell->refresh(start.level, _unlockedLevel, _visibleLimit);
    return tableCell;
}

engine::RefPtr<MapLayerCell> MapLayer::_createCell(const std::string& sceneName) {
    auto& idle = _pool[sceneName];
    if (idle.empty()) return MapLayerCell::create(sceneName);
    // Taken before the pop, so that the cell is still held once the pool lets it go.
    const auto cell = idle.front();
    idle.pop_front();
    return cell;
}

void MapLayer::tableCellWillRecycle(TableView*, TableViewCell* tableCell) {
    auto* cell = static_cast<MapLayerCell*>(tableCell->getChildByTag(kMapCellTag));
    if (!cell) return;
    // Into the pool before it leaves its parent, whose reference could otherwise be the last. This
    // also empties the table cell for its next use.
    _pool[cell->getSceneName()].push_back(cell);
    cell->removeFromParent();
}

MapLayerCell* MapLayer::_shownCell(int index) const {
    const TableViewCell* tableCell = _table->cellAtIndex(index);
    // Null for a cell that is not on screen, which _shownCells relies on to filter the whole
    // range.
    return tableCell ? static_cast<MapLayerCell*>(tableCell->getChildByTag(kMapCellTag)) : nullptr;
}

std::vector<MapLayerCell*> MapLayer::_shownCells() const {
    std::vector<MapLayerCell*> cells;
    for (int index = 0; index < _cellCount; ++index) {
        if (MapLayerCell* cell = _shownCell(index)) cells.push_back(cell);
    }
    return cells;
}

void MapLayer::_listenForTaps() {
    constexpr float kDragDistance = 10;
    auto* listener = engine::TouchListener::create();
    // Has to accept every touch, since the end of a touch is reported only to a listener that
    // claimed its beginning.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // The same touch may be scrolling the table, so one that ends 10 or more away from its
        // start is a drag and opens nothing.
        if (glm::distance(touch->getLocation(), touch->getStartLocation()) < kDragDistance)
            _onTap(touch->getLocation());
    };
    Node* touchNode = Node::create();
    touchNode->addInputListener(listener);
    addChild(touchNode);
}

void MapLayer::_onTap(Vec2 point) {
    for (const MapLayerCell* cell : _shownCells()) {
        const int level = cell->checkClickLevelNode(point);
        if (level < 0) continue;
        // A level beyond the player's last one opens nothing, but the search still ends, as the
        // tap has found its node.
        if (level <= MPlayerData::getInstance()->getLastLevel()) MLevelUI::popUp(level);
        return;
    }
}
