/*
 * Translates step names to grid vectors and back, gathers colours, chains and line crossings from
 * a board, and turns parsed JSON into BsValue trees. No state is kept between calls. The two list
 * builders append to the caller's vector without clearing it, so results of several calls can be
 * collected in one.
 */
#include "bubble/board/BsUtils.h"

#include <unordered_set>

#include "base/Json.h"
#include "bubble/board/BsBoard.h"

using engine::Vec2;

namespace {

constexpr std::pair<std::string_view, Vec2> kDirectionNames[] = {
    {"l", Grid_Left},      {"r", Grid_Right},       {"lt", Grid_LeftTop},
    {"rt", Grid_RightTop}, {"lb", Grid_LeftBottom}, {"rb", Grid_RightBottom},
};

constexpr float kLineSampleDistance = 10;

}  // namespace

Vec2 BsUtils::stringToDirection(std::string_view name) {
    for (const auto& [known, direction] : kDirectionNames) {
        if (known == name) return direction;
    }
    return {0, 0};
}

std::string BsUtils::directionToString(const Vec2& direction) {
    for (const auto& [name, known] : kDirectionNames) {
        if (known == direction) return std::string(name);
    }
    return {};
}

int BsUtils::getBoardVisibleRowsColor(const BsBoard* board) {
    const int lowestRow = -board->getRowCount();
    std::vector<int> grids;
    board->getLayout()->getValidGrids(lowestRow, lowestRow + board->getLayout()->getMaxVisibleRow(), grids);
    int colors = 0;
    for (int grid : grids) {
        // Colours are bits, so a bubble met again in another cell leaves the mask unchanged.
        if (const BsBubbleObj* bubble = board->findBubble(grid)) colors |= bubble->getColor();
    }
    return colors;
}

void BsUtils::getChainBubbleList(const BsBoard* board, const Vec2& grid, int colorMask, std::vector<int>& ids) {
    std::vector<int> queue = BsGrid::getAroundBubblesSpecific(board, grid, 1);
    std::unordered_set<int> visited;
    // The queue grows inside the loop and may reallocate, hence the index. A bubble of another
    // colour ends the chain there, because its neighbours are not queued.
    for (size_t next = 0; next < queue.size(); ++next) {
        const BsBubbleObj* bubble = board->getBubble(queue[next]);
        if (!visited.insert(queue[next]).second || !bubble || (bubble->getColor() & colorMask) == 0) continue;
        ids.push_back(bubble->getID());
        BsGrid::getAroundBubblesSpecific(board, bubble->getGrid(), 1, queue);
    }
}

void BsUtils::findIntersectGrids(const Vec2& from, const Vec2& to, std::vector<Vec2>& grids,
                                 const BsBoardLayout* layout) {
    const float steps = glm::distance(from, to) / kLineSampleDistance;
    if (!std::isfinite(steps)) return;
    std::unordered_set<int> met;
    // A distance of 25 gives 2.5 steps, so the samples lie 0, 10 and 20 units from `from`.
    for (int i = 0; static_cast<float>(i) <= steps; ++i) {
        // When both points coincide, `steps` is 0 and the division would be 0/0; the fixed 0 still
        // yields the starting cell.
        const float t = i == 0 ? 0 : static_cast<float>(i) / steps;
        const Vec2 grid = layout->boardToGrid(from * (1 - t) + to * t);
        if (met.insert(BsGrid::gridToIndex(grid)).second) grids.push_back(grid);
    }
}

BsValue BsUtils::jsonToBsValue(const base::Json& json) {
    BsValue value;
    switch (json.type()) {
        case base::Json::Type::Null: break;
        case base::Json::Type::Bool: return json.asBool();
        case base::Json::Type::Number: return json.asDouble();
        case base::Json::Type::String: return json.asString();
        case base::Json::Type::Array:
            // Setting the type first keeps an empty JSON array an Array instead of None.
            value.reset(BsValue::Type::Array);
            for (const base::Json& item : json.asArray()) value.asValueArray().push_back(jsonToBsValue(item));
            break;
        case base::Json::Type::Object:
            value.reset(BsValue::Type::Map);
            for (const auto& [key, item] : json.asObject()) value.asValueMap().emplace(key, jsonToBsValue(item));
            break;
    }
    return value;
}
