/*
 * Deals the preset colours in order, without a random draw, and after them draws from weights that
 * the board gives. Algorithm 0 weighs the colours by nearness and by the lowest bubbles of the
 * columns, and holds back the waiting colour and those it has lately dealt. Any other algorithm
 * looks at nearness alone, and only once `processAfterRound` has counted enough poor rounds. Both
 * end in `_draw`, which walks an ordered map, so the same board, state and random number give the
 * same colour.
 */
#include "bubble/shooter/ShootColorGenerator.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "bubble/app/config/AbTestMgr.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsGameInterface.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsValue.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/shooter/MShooterUI.h"

namespace {

constexpr int kFallbackColor = BsBubColor_Red;
constexpr int kRowsInReach = 11;
constexpr int kFrontColumns = 10;
constexpr int kWaitingPenalty = -200;
constexpr int kDealtPenalty = -30;
constexpr int kFrontPairWeight = 15;
constexpr int kFrontSingleWeight = 6;
constexpr int kGoodRound = 4;
constexpr float kStrugglingScore = 2;

}  // namespace

// The waiting colour is asked for at each draw of algorithm 0, not now, so the layer must outlive
// the generator.
ShootColorGenerator::ShootColorGenerator(BsGameLayer* layer, const std::vector<BsBubColor>& presets)
    : ShootColorGenerator(
          layer->getBoard(), [layer] { return layer->getShooterUI()->commonBubbleGetColor(1); }, presets) {}

ShootColorGenerator::ShootColorGenerator(BsBoard* board, std::function<int()> waitingColor,
                                         const std::vector<BsBubColor>& presets)
    : _board(board), _waitingColor(std::move(waitingColor)) {
    // A shot without a colour would never land.
    std::ranges::copy_if(presets, std::back_inserter(_presets), [](int color) { return color >= 1; });
}

int ShootColorGenerator::getShootingColor() {
    return getShootingColor(AbTestMgr::getInstance()->getShootColorAlgo());
}

int ShootColorGenerator::getShootingColor(int algorithm) {
    if (_presets.empty()) return algorithm != 0 ? _getColor2() : _getColor();
    const int color = _presets.front();
    _presets.pop_front();
    return color;
}

void ShootColorGenerator::processAfterRound(int cleared) {
    // A round that clears nothing adds 1, one that clears 1 to 3 adds 0.5, and 4 or more start
    // again from 0. Rounds of 0, 2 and 2 thus give 1, 1.5 and 2, which reaches `kStrugglingScore`.
    _missScore = cleared >= kGoodRound ? 0 : _missScore + (cleared == 0 ? 1.0f : 0.5f);
}

void ShootColorGenerator::mergeWeight(const Weights& from, Weights& into) {
    for (const auto& [color, weight] : from) into[color] += weight;
}

int ShootColorGenerator::_getColor() {
    Weights weights;
    _forEachCellColor([&](int color, int distance) {
        // A cell in rows 1 to 8 adds 3, in rows 9 to 11 it adds 1. One further up adds 0 but still
        // enters its colour, which the minimum below then makes drawable.
        weights[color] += distance <= 8 ? 3 : distance <= kRowsInReach ? 1 : 0;
    });
    for (const int color : BsColorUtils::getColors(std::max(_waitingColor(), 0))) weights[color] += kWaitingPenalty;
    // Has to run before the merge, or outdated penalties would still count in this draw.
    _forgetStalePenalties();
    mergeWeight(_carriedWeights, weights);
    mergeWeight(_frontWeights(), weights);
    if (weights.empty()) return kFallbackColor;
    // Penalties make a colour rare, not impossible, and the draw needs positive ratios. A waiting
    // colour with 60 from the board falls to -140 and is raised to 1; beside another colour of 60
    // it comes up once in 61 draws.
    for (auto& [color, weight] : weights) weight = std::max(weight, 1);

    const int color = _draw(weights);
    // Adds up over draws, so a colour drawn twice carries -60. It goes to the colour drawn, even
    // when the check below deals the fallback instead.
    _carriedWeights[color] += kDealtPenalty;
    const int dealable = BsColorUtils::getInstance()->getValidColor() & ~BsBubColor_Orange;
    return (color & dealable) != 0 ? color : kFallbackColor;
}

int ShootColorGenerator::_getColor2() {
    Weights weights;
    _forEachCellColor([&](int color, int distance) {
        // Unlike in algorithm 0, a colour found only beyond row 11 gets no entry and cannot be
        // drawn. A colour with one cell in row 1 and one in row 4 weighs 5 + 3 = 8.
        if (distance <= kRowsInReach) weights[color] += distance == 1 ? 5 : distance <= 5 ? 3 : 1;
    });
    if (weights.empty()) return kFallbackColor;
    // Until the score reaches 2, the colours within reach all have the same chance, however many
    // cells they have.
    if (_missScore < kStrugglingScore) {
        for (auto& [color, weight] : weights) weight = 1;
    }
    return _draw(weights);
}

int ShootColorGenerator::_getBubColor(const BsBubbleObj* bubble) {
    if (!bubble || bubble->isExistsElementByTid(BsKind::kRock)) return 0;
    int color = 0;
    // The colours of the elements are joined into one set. A negative attribute keeps the sign bit
    // through the OR, so the bubble then counts as having no colour.
    for (const BsElementObj* element : bubble->getElements()) color |= element->getAttribute(BsAttr::kColor).asInt();
    return std::max(color, 0);
}

int ShootColorGenerator::_bottomRow() const {
    // Rows count upwards from a negative bottom: with 12 rows the lowest is -12, and row -10 is at
    // distance 3.
    return -_board->getRowCount();
}

void ShootColorGenerator::_forEachCellColor(const std::function<void(int, int)>& visit) const {
    const int bottom = _bottomRow();
    for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
        for (const int color : BsColorUtils::getColors(_getBubColor(bubble))) {
            // A bubble over several cells counts once for each cell, and for each of its colours.
            for (const int grid : bubble->getOccAreas())
                visit(color, std::abs(static_cast<int>(BsGrid::indexToGrid(grid).y) - bottom) + 1);
        }
    }
}

void ShootColorGenerator::_forgetStalePenalties() {
    std::vector<int> grids;
    _board->getLayout()->getValidGrids(_bottomRow(), _bottomRow() + kRowsInReach - 1, grids);
    int present = 0;
    for (const int grid : grids) present |= _getBubColor(_board->findBubble(grid));

    // Every carried weight is a penalty.
    std::erase_if(_carriedWeights, [present](const auto& entry) { return (entry.first & present) == 0; });
    // Only colours that are present remain here, so this holds once all of them carry a penalty.
    // Holding all back would favour none, so the count starts afresh.
    if (std::ssize(_carriedWeights) >= BsColorUtils::getColorCount(present)) _carriedWeights.clear();
}

ShootColorGenerator::Weights ShootColorGenerator::_frontWeights() const {
    Weights weights;
    const int bottom = _bottomRow();
    for (int column = 0; column < kFrontColumns; ++column) {
        const BsBubbleObj* front = nullptr;
        // Stops at the lowest bubble of the column. One that is lowest in two columns counts for
        // both.
        for (int row = bottom; row < bottom + kRowsInReach && !front; ++row)
            front = _board->findBubble(_board->getLayout()->offsetToAxial({column, row}));
        if (!front) continue;

        int colorsAround = 0;
        for (const int id : BsGrid::getAroundBubblesSpecific(_board, front->getGrid(), 1))
            colorsAround |= _getBubColor(_board->getBubble(id));
        // A front bubble with a neighbour of its colour adds 15, one without adds 6, so a red pair
        // and a lone red in two columns give red 21.
        for (const int color : BsColorUtils::getColors(_getBubColor(front)))
            weights[color] += (color & colorsAround) != 0 ? kFrontPairWeight : kFrontSingleWeight;
    }
    return weights;
}

int ShootColorGenerator::_draw(const Weights& weights) const {
    std::vector<int> colors, ratios;
    for (const auto& [color, weight] : weights) {
        colors.push_back(color);
        ratios.push_back(weight);
    }
    const int index = _getRandomIndexForRatioArray(ratios);
    return index < 0 ? kFallbackColor : colors[static_cast<size_t>(index)];
}

int ShootColorGenerator::_getRandomIndexForRatioArray(std::span<const int> ratios) const {
    // Summed in 64 bits, so that large ratios cannot wrap the sum below 0.
    int64_t total = 0;
    for (const int ratio : ratios) total += ratio;
    if (total <= 0) return -1;
    int64_t ticket = _board->getGameDelegate()->getRandom() % total;
    // The ticket is below the total, so it falls below 0 at the last ratio at the latest. For
    // ratios 3 and 1, tickets 0 to 2 give index 0 and ticket 3 gives index 1.
    for (size_t index = 0; index < ratios.size(); ++index) {
        if ((ticket -= ratios[index]) < 0) return static_cast<int>(index);
    }
    return -1;
}

std::string ShootColorGenerator::weightPrint(const Weights& weights) {
    // The log's own names: orange (64) is told as "黄", as yellow is.
    static const std::map<int, const char*> kLogNames = {
        {BsBubColor_Blue, "蓝"}, {BsBubColor_Red, "红"},    {BsBubColor_Yellow, "黄"}, {BsBubColor_Green, "绿"},
        {BsBubColor_Pink, "粉"}, {BsBubColor_Purple, "紫"}, {BsBubColor_Orange, "黄"}, {BsBubColor_LightBlue, "青"},
    };
    std::string text;
    for (const auto& [color, weight] : weights) {
        const auto name = kLogNames.find(color);
        if (name == kLogNames.end()) throwKeyNotFound();
        text += fmt::format("{}: {} | ", name->second, weight);
    }
    return text;
}
