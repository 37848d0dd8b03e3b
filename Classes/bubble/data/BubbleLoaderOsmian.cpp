#include "bubble/data/BubbleLoaderOsmian.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/BsGrid.h"
#include "bubble/data/UnlimitedLevel.h"
#include "bubble_sdk/Utils/BsStrUtils.h"

namespace {

constexpr char kTileTable[] = "rt_tiled_to_element_osmian.csv";

}  // namespace

BubbleLoaderOsmian::BubbleLoaderOsmian(BsBoard* board, int level, int group)
    : _board(board), _tiles(kTileTable), _levelFile(UnlimitedLevel::getInstance()->getLevelFile(group, level)) {
    UnlimitedLevel* levels = UnlimitedLevel::getInstance();
    const std::vector<MLevelBubInfo> cells = levels->getBubbleList(group, level);
    _pool = _colorsOfBriefList(levels->getRandomColorsList(group, level));
    _shotColors = _colorsOfBriefList(levels->getShootBubbleList(group, level));

    if (const std::string charge = levels->getProperty(group, level, "充能颜色").asString(); !charge.empty()) {
        std::vector<int> pair(2);
        BsStrUtils::parseTo(charge, pair[0], pair[1], ',');
        _chargeColors = _colorsOfBriefList(pair);
    }

    const int secondColorPercent = levels->getProperty(group, level, "第二颜色数量").asInt();
    const std::vector<int> drawn = _drawCellColors(cells.size(), secondColorPercent);
    for (size_t i = 0; i < cells.size(); ++i) _prepareCell(cells[i], drawn[i]);
}

void BubbleLoaderOsmian::createBubble(int first, int last) {
    for (int index = first; index <= last; ++index) {
        _board->createBubble(_board->createInstanceId(), _prepared.at(index));
    }
}

void BubbleLoaderOsmian::getShootColorList(Colors& out) const {
    out.insert(out.end(), _shotColors.begin(), _shotColors.end());
}

void BubbleLoaderOsmian::getEnergyColorArray(Colors& out) const {
    out.insert(out.end(), _chargeColors.begin(), _chargeColors.end());
}

BsBubColor BubbleLoaderOsmian::getColorByTid(int tileId) const {
    BsElementInitParams params;
    _tiles.getInitParams(tileId, params);
    return BsBubColor{params.attributes[BsAttr::kColor].value.asInt()};
}

// The brief's lists hold tile ids minus one, unlike the cells.
BubbleLoaderOsmian::Colors BubbleLoaderOsmian::_colorsOfBriefList(const std::vector<int>& list) const {
    Colors colors;
    // No tile has an id past the highest int, and one more than it would overflow.
    for (const int entry : list)
        colors.push_back(entry < std::numeric_limits<int>::max() ? getColorByTid(entry + 1) : BsBubColor_None);
    return colors;
}

int BubbleLoaderOsmian::_random() const {
    return _board->getGameDelegate()->getRandom();
}

BsBubColor BubbleLoaderOsmian::_drawColor() const {
    return _pool.empty() ? BsBubColor_None : _pool[_random() % _pool.size()];
}

std::vector<int> BubbleLoaderOsmian::_drawCellColors(size_t cellCount, int secondColorPercent) const {
    std::vector<int> colors(cellCount);
    for (int& color : colors) color = _drawColor();
    if (_pool.size() < 2) return colors;

    const double picks = secondColorPercent * static_cast<double>(cellCount) / 100;
    for (int pick = 0; pick < picks; ++pick) {
        int& color = colors[_random() % cellCount];
        const bool poolHasAnother = std::ranges::count(_pool, color) < std::ssize(_pool);
        if (BsColorUtils::getColorCount(color) != 1 || !poolHasAnother) continue;
        int second = color;
        while (second == color) second = _drawColor();
        color |= second;
    }
    return colors;
}

void BubbleLoaderOsmian::_prepareCell(const MLevelBubInfo& cell, int drawn) {
    std::vector<BsElementCreateParams> elements;
    const engine::Vec2 grid = BsGrid::indexToGrid(cell.gridIndex);
    for (const int tileId : cell.tileIds) {
        // A tile that the table lacks would leave its element out of the board, a bubble less or a cover lost, and the
        // level would play as it was not made: it stops instead of skipping the tile.
        if (!_tiles.exists(tileId)) {
            throw std::runtime_error(fmt::format("{} lays tile {} at cell {},{}, which {} has no row for", _levelFile,
                                                 tileId, grid.x, grid.y, kTileTable));
        }
        BsElementInitParams params;
        const int kind = _tiles.getInitParams(tileId, params);
        if (kind < 1) continue;
        if (const auto recipe = params.initialParams.find("rand_color"); recipe != params.initialParams.end()) {
            params.attributes[BsAttr::kColor] = {true, BsValue(_tileColor(recipe->second.asString(), drawn))};
            // Which of its two pictures a two-coloured bubble shows.
            params.initialParams["negative"] = BsValue(_random() % 2 == 0 ? 1 : 0);
        }
        elements.push_back({kind, _board->createInstanceId(), cell.gridIndex, std::move(params)});
    }
    // Tiles of kind 0 or less only lay their values over the element of another tile: alone, the bubble of the cell
    // would be left out, as for a tile that the table lacks.
    if (elements.empty() && !cell.tileIds.empty()) {
        throw std::runtime_error(fmt::format("{} lays at cell {},{} only tiles of no kind ({}), which {} gives no kind",
                                             _levelFile, grid.x, grid.y, fmt::join(cell.tileIds, ", "), kTileTable));
    }
    if (!elements.empty()) _prepared.push_back(std::move(elements));
}

// A recipe of two numbers names two colours, counted from 1, where 0 stands for the cell's drawn colour at that place.
// A shorter one takes all that were drawn.
int BubbleLoaderOsmian::_tileColor(const std::string& recipe, int drawn) const {
    std::vector<int> items;
    BsStrUtils::parseTo(recipe, items, ',');
    if (items.size() < 2) return drawn;

    const Colors drawnColors = BsColorUtils::getColors(drawn);
    int color = 0;
    for (size_t place = 0; place < 2; ++place) {
        if (items[place] != 0) {
            color |= BsColorUtils::getColor(items[place] - 1);
        } else {
            color |= place < drawnColors.size() ? drawnColors[place] : _drawColor();
        }
    }
    return color;
}
