#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual Size tableCellSizeForIndex(TableView* table, std::ptrdiff_t) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return {}; }
    /// A cell from TableView::dequeueCell(), or a new one, filled for the index.
    virtual TableViewCell* tableCellAtIndex(TableView* table, std::ptrdiff_t index) = 0;
    virtual std::ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap: a touch that ended without scrolling.
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

/// A scroll view over a row or column of cells, of which only those in sight exist. It is vertical at first.
class TableView : public ScrollView {
public:
    /// Scene files store these by number.
    enum class VerticalFillOrder { TopDown, BottomUp };

    /// The data source is not owned, and is asked for the first cells at once.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    /// The delegate is not owned.
    void setDelegate(TableViewDelegate* delegate);

    /// Bottom-up at first. Changing the order or the direction reloads the table and shows its start.
    void setVerticalFillOrder(VerticalFillOrder order);
    void setDirection(Direction direction) override;
    void setViewSize(const Size& size) override;

    /// Recycles every cell, measures the content again and asks for the cells in sight.
    void reloadData();
    /// A cell that has gone out of sight, or null.
    TableViewCell* dequeueCell();
    /// Null when that cell is out of sight.
    TableViewCell* cellAtIndex(std::ptrdiff_t index) const;

    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void didScroll() override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    bool isTopDown() const { return !isHorizontal() && _fillOrder == VerticalFillOrder::TopDown; }
    std::ptrdiff_t cellCount() const { return std::ssize(_cellStarts) - 1; }
    float distanceFromStart(Vec2 pointInContainer) const;
    std::ptrdiff_t indexAt(float distance) const;
    void measure();
    void showStart();
    void recycleOutside(std::ptrdiff_t first, std::ptrdiff_t last);
    void showCell(std::ptrdiff_t index);
    void updateCells();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BottomUp;
    std::vector<float> _cellStarts = {0};  ///< Distances from the table's start; the last is its length.
    std::map<std::ptrdiff_t, RefPtr<TableViewCell>> _shownCells;
    std::deque<RefPtr<TableViewCell>> _freeCells;
    bool _updatingCells = false;
};

}  // namespace engine
