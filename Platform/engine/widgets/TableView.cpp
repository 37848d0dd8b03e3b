#include "engine/widgets/TableView.h"

#include <algorithm>

#include "engine/scene/Touch.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = autoreleased(new TableView);
    if (!table->initWithViewSize(viewSize)) return nullptr;
    table->_dataSource = dataSource;
    table->setDirection(Direction::Vertical);
    return table;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (std::exchange(_fillOrder, order) != order) showStart();
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    showStart();
}

void TableView::setViewSize(const Size& size) {
    const float growth = size.height - getViewSize().height;
    ScrollView::setViewSize(size);
    const Size content = getContentSize();
    setContentSize(isHorizontal() ? Size(content.width, size.height) : Size(size.width, content.height));
    // The cell at the start of the view stays there.
    if (isTopDown()) getContainer()->setPositionY(getContentOffset().y + growth);
    updateCells();
}

void TableView::showStart() {
    measure();
    getContainer()->setPosition(0, isTopDown() ? minContainerOffset().y : 0);
    updateCells();
}

void TableView::reloadData() {
    measure();
    if (!isDragging()) {
        // Short content that is filled bottom-up stays at the bottom.
        const Vec2 offset = clampOffset(getContentOffset());
        getContainer()->setPosition(offset.x, isTopDown() ? offset.y : std::min(offset.y, 0.0f));
    }
    updateCells();
}

void TableView::measure() {
    recycleOutside(0, -1);
    _cellStarts = {0};
    const std::ptrdiff_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    for (std::ptrdiff_t index = 0; index < count; ++index) {
        const Size size = _dataSource->tableCellSizeForIndex(this, index);
        _cellStarts.push_back(_cellStarts.back() + std::max(isHorizontal() ? size.width : size.height, 0.0f));
    }
    const float length = _cellStarts.back();
    setContentSize(isHorizontal() ? Size(length, getViewSize().height) : Size(getViewSize().width, length));
}

TableViewCell* TableView::dequeueCell() {
    if (_freeCells.empty()) return nullptr;
    TableViewCell* cell = _freeCells.front();
    cell->retain();
    _freeCells.pop_front();
    return autoreleased(cell);
}

TableViewCell* TableView::cellAtIndex(std::ptrdiff_t index) const {
    const auto found = _shownCells.find(index);
    return found == _shownCells.end() ? nullptr : found->second.get();
}

float TableView::distanceFromStart(Vec2 pointInContainer) const {
    if (isHorizontal()) return pointInContainer.x;
    return isTopDown() ? _cellStarts.back() - pointInContainer.y : pointInContainer.y;
}

// -1 before the first cell, and the cell count after the last.
std::ptrdiff_t TableView::indexAt(float distance) const {
    return std::ranges::upper_bound(_cellStarts, distance) - _cellStarts.begin() - 1;
}

void TableView::recycleOutside(std::ptrdiff_t first, std::ptrdiff_t last) {
    while (!_shownCells.empty()) {
        const auto entry = _shownCells.begin()->first < first ? _shownCells.begin() : std::prev(_shownCells.end());
        if (entry->first >= first && entry->first <= last) return;
        const RefPtr<TableViewCell> cell = entry->second;
        _shownCells.erase(entry);
        if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
        cell->setIdx(TableViewCell::kNoIndex);
        cell->removeFromParentAndCleanup(false);
        _freeCells.push_back(cell);
    }
}

void TableView::showCell(std::ptrdiff_t index) {
    const float start = _cellStarts[index];
    const float bottom = isTopDown() ? _cellStarts.back() - _cellStarts[index + 1] : start;
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, index);
    if (!cell) return;
    cell->setIdx(index);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(isHorizontal() ? Vec2(start, 0) : Vec2(0, bottom));
    _shownCells[index] = cell;
    if (!cell->getParent()) getContainer()->addChild(cell);
}

void TableView::updateCells() {
    // A data source may scroll or reload from within its answers.
    if (!_dataSource || std::exchange(_updatingCells, true)) return;
    const Mat4 viewToContainer = getContainer()->getParentToNodeTransform();
    const auto [near, far] = std::minmax({distanceFromStart(transformPoint(viewToContainer, Vec2(0))),
                                          distanceFromStart(transformPoint(viewToContainer, getViewSize().toVec2()))});
    const std::ptrdiff_t first = std::max<std::ptrdiff_t>(indexAt(near), 0);
    const std::ptrdiff_t last = indexAt(std::nextafter(far, near));
    recycleOutside(first, last);
    for (std::ptrdiff_t index = first; index <= last && index < cellCount(); ++index) {
        if (!_shownCells.contains(index)) showCell(index);
    }
    _updatingCells = false;
}

void TableView::didScroll() {
    updateCells();
    ScrollView::didScroll();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    const bool tapped = isDragging() && !isTouchMoved() && isInView(touch);
    ScrollView::onTouchEnded(touch, event);
    if (!tapped || !_tableDelegate) return;
    const float distance = distanceFromStart(getContainer()->convertToNodeSpace(touch->getLocation()));
    if (const RefPtr<TableViewCell> cell = cellAtIndex(indexAt(distance))) _tableDelegate->tableCellTouched(this, cell);
}

}  // namespace engine
