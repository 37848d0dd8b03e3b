#pragma once

#include <vector>

#include "bubble/board/BsEvent.h"

class BsBoard;

/// The search for a group of bubbles that share a colour.
class BsMethod_MatchColor {
public:
    /// The smallest group that a shot bursts.
    static constexpr int kMinimumGroup = 3;

    /// Finds the group connected to `startGrid`, which belongs to it whatever it holds. When it has at least
    /// `minimumCount` members, appends each bubble's id and a match event, delayed so that the burst ripples outwards.
    /// In every case it tells the game how many events it made.
    static void generateSkillsEventList(const BsBoard* board, int skillId, float startTime, int startGrid, int color,
                                        int minimumCount, std::vector<BsEvent>& events, std::vector<int>& ids);

    /// The seconds per ring that a ripple takes to reach that ring. It gathers speed as it spreads.
    static double getRippleStep(int ring);
};
