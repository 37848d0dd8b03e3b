/*
 * Hands out marker layers in order from a list that only grows, so a later highlight reuses what
 * an earlier one made. The used count parts the markers given out from the free ones behind it;
 * cleaning hides them all and sets it back to zero.
 */
#include "bubble/level/widgets/GamePowerSelectHighlight.h"

#include "bubble/board/BsGrid.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

GamePowerSelectHighlight* GamePowerSelectHighlight::create(BsBoardLayer* boardLayer, Mode mode) {
    return autoreleased(new GamePowerSelectHighlight(boardLayer, mode));
}

QCoreLayer* GamePowerSelectHighlight::getUnused() {
    // With three markers made and three in use, a fourth is created. After a clean, the next call
    // returns the first again.
    if (_usedCount == _allHighlights.size()) {
        const std::string scene = _mode == kAimHint ? "关卡内_瞄准提示_高亮" : "道具_通用提示_瞄准";
        auto* marker = QCoreLayer::Layer(scene);
        // Without its scene a marker is an empty layer, which the callers place and hide all the same.
        if (!marker) marker = QCoreLayer::standIn(scene);
        addChild(marker);
        if (_mode != kAimHint) marker->playAnim(_mode == kCanFire ? "可发射提示_常态" : "不可发射提示_常态");
        _allHighlights.push_back(marker);
    }
    return _allHighlights[_usedCount++];
}

void GamePowerSelectHighlight::highlightClean() {
    for (QCoreLayer* marker : _allHighlights) marker->setVisible(false);
    _usedCount = 0;
}

void GamePowerSelectHighlight::highlightSet(const std::set<int>& grids) {
    for (int index : grids) {
        QCoreLayer* marker = getUnused();
        marker->setVisible(true);
        // The cell is taken to the screen first, and from there into this node's own space.
        marker->setPosition(convertToNodeSpace(_boardLayer->gridToScreen(BsGrid::indexToGrid(index))));
    }
}

void GamePowerSelectHighlight::highlightSet(const std::vector<int>& grids) {
    // The set drops duplicates, so a cell listed twice takes one marker.
    highlightSet(std::set<int>(grids.begin(), grids.end()));
}

void GamePowerSelectHighlight::highlightSet(const std::vector<Vec2>& grids) {
    std::set<int> indices;
    for (const Vec2& grid : grids) indices.insert(BsGrid::gridToIndex(grid));
    highlightSet(indices);
}
