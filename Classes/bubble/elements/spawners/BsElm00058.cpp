#include "bubble/elements/spawners/BsElm00058.h"

#include <algorithm>
#include "bubble/board/BsKind.h"
#include "bubble/board/BsUtils.h"

using enum BsEventType;

namespace {

constexpr char kTimer[] = "colorcc_start";
/// The placeholders make room this long before the bubbles arrive.
constexpr float kHandOver = 0.05f;

}  // namespace

BsEventReturn BsElm00058::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Collision) answer.add(newSkill(explodeCollider(time, data)));
    answer.destroy = type == Explode || type == Collision;
    if (type == Round) _actInRound(time, data, answer);
    if (type == Timer) _createBubbles(data.as<BSE_Timer_Data>(), answer);
    processCoverDefaults(type, time, data, answer);
    return answer;
}

void BsElm00058::_actInRound(float time, const BsValue& data, BsEventReturn& answer) {
    // Drawn before any check: replays rely on the order of draws.
    const int color = _randomColor();
    if (color < 1 || !isOwnRound(data)) return;
    _ready = !_ready;
    if (_ready) {
        answer.customAnimation.params["round"] = 1;
    } else if (isVisible()) {
        if (const std::vector<int> cells = _chooseCells(); !cells.empty()) _spit(time, color, cells, answer);
    }
}

int BsElm00058::_randomColor() const {
    const auto colors = BsColorUtils::getColors(BsUtils::getBoardVisibleRowsColor(board()));
    return colors.empty() ? -1 : colors[randomIndex(colors.size())];
}

std::vector<int> BsElm00058::_chooseCells() const {
    const auto isFree = [this](int cell) {
        return board()->getLayout()->isGridValid(cell) && !board()->findBubble(cell);
    };
    std::vector<int> candidates;
    board()->getLayout()->getValidGrids(static_cast<int>(grid().y), -board()->getRowCount() - 1, candidates);
    std::erase_if(candidates, [&](int cell) {
        return !isFree(cell) || BsGrid::getAroundBubblesSpecific(board(), BsGrid::indexToGrid(cell), 1).empty();
    });
    if (candidates.empty()) return {};

    const int first = candidates[randomIndex(candidates.size())];
    std::erase(candidates, first);
    std::vector<int> neighbors;
    BsGrid::getAroundGrids(BsGrid::indexToGrid(first), 1, neighbors);
    if (const auto second = std::ranges::find_if(neighbors, isFree); second != neighbors.end()) return {first, *second};
    if (candidates.empty()) return {first};
    return {first, candidates[randomIndex(candidates.size())]};
}

void BsElm00058::_spit(float time, int color, const std::vector<int>& cells, BsEventReturn& answer) const {
    const float landing = (time + kStepTime) + kStepTime;
    const BsValueMap order{{"grids", BsValueArray(cells.begin(), cells.end())}, {"color", color}};
    answer.add(BSR_Timer_Data{kTimer, landing, order});
    answer.customAnimation = {kStepTime, order};

    // The record goes out empty first, and again after each placeholder with every drop so far, so the first
    // placeholder's drop is queued twice: its second delivery finds it gone. Every chosen cell is a board cell and
    // gets its placeholder, the top left one too, whose index is 0.
    BSR_NewSkills_Data release = newSkill();
    answer.add(release);
    for (int cell : cells) {
        const int bubbleId = board()->createInstanceId();
        const BsElementCreateParams placeholder{
            BsKind::kPlaceholder, board()->createInstanceId(), cell, {.occupiedGrid = {{0, 0}}}};
        answer.add(BSR_NewBubble_Data{bubbleId, {placeholder}});
        release.events.emplace_back(bubbleId, (time + 2 * kStepTime) - kHandOver, BSE_Drop_Data{});
        answer.add(release);
    }
}

void BsElm00058::_createBubbles(const BSE_Timer_Data& timer, BsEventReturn& answer) const {
    if (timer.name != kTimer) return;
    const int color = requiredValue(timer.params, "color").asInt();
    for (const BsValue& cell : requiredValue(timer.params, "grids").asValueArray()) {
        if (!board()->findBubble(cell.asInt())) answer.add(newColoredBubble(color, cell.asInt()));
    }
}
