/*
 * Searches outwards from a start cell over neighbours whose colour shares a bit with the wanted
 * one, then turns the group into match events. findGroup gives each bubble its ring, the number of
 * steps from the start, and getRippleStep turns that ring into a delay.
 */
#include "bubble/board/BsMethod_MatchColor.h"

#include <algorithm>
#include <unordered_set>

#include "bubble/board/BsBoard.h"

namespace {

constexpr float kFirstRippleStep = 0.085f;
constexpr float kRippleStepDecrease = 0.002f;
constexpr double kShortestRippleStep = 0.03;

struct Member {
    int grid;
    int ring;
    const BsBubbleObj* bubble;  ///< null only for an empty start cell
};

/// Breadth first; a bubble that covers several cells is listed at the first of them.
std::vector<Member> findGroup(const BsBoard& board, int startGrid, int color) {
    std::vector<Member> group{{startGrid, 0, board.findBubble(startGrid)}};
    std::unordered_set<int> reached{startGrid};
    // Indexed, since push_back can move the vector's storage while the loop runs.
    for (size_t next = 0; next < group.size(); ++next) {
        for (const engine::Vec2& direction : BsGrid::kDirections) {
            const int grid = BsGrid::step(group[next].grid, direction);
            const BsBubbleObj* bubble = board.findBubble(grid);
            if (bubble && (bubble->getColor() & color) != 0 && reached.insert(grid).second) {
                group.push_back({grid, group[next].ring + 1, bubble});
            }
        }
    }
    std::vector<Member> distinct;
    std::unordered_set<const BsBubbleObj*> taken;
    // The list is in order of ring, so a bubble over several cells keeps its smallest ring.
    for (const Member& member : group) {
        if (taken.insert(member.bubble).second) distinct.push_back(member);
    }
    return distinct;
}

}  // namespace

double BsMethod_MatchColor::getRippleStep(int ring) {
    // Ring 10 gives 0.085 - 0.02 = 0.065 seconds; from ring 28 on, where the formula falls to
    // 0.029, the floor of 0.03 holds.
    return std::max<double>(kFirstRippleStep - kRippleStepDecrease * static_cast<float>(ring), kShortestRippleStep);
}

void BsMethod_MatchColor::generateSkillsEventList(const BsBoard* board, int skillId, float startTime, int startGrid,
                                                  int color, int minimumCount, std::vector<BsEvent>& events,
                                                  std::vector<int>& ids) {
    const std::vector<Member> group = findGroup(*board, startGrid, color);
    const size_t earlierEvents = events.size();
    // An empty start cell counts here but makes no event: with two matching neighbours and a
    // minimum of 3, two events result.
    if (std::ssize(group) >= minimumCount) {
        events.reserve(events.size() + group.size());
        ids.reserve(ids.size() + group.size());
        for (const auto& [grid, ring, bubble] : group) {
            if (!bubble) continue;
            const auto time = static_cast<float>(startTime + ring * getRippleStep(ring));
            ids.push_back(bubble->getID());
            events.emplace_back(bubble->getID(), time, BSE_MatchColor_Data{color, skillId});
        }
    }
    board->getGameDelegate()->invokeMethod("func_onMatchColorStart", static_cast<int>(events.size() - earlierEvents));
}
