#pragma once

#include <functional>
#include <set>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

class BsBoard;
class BsBoardLayer;
class BsGameLayer;

/// Puts what the charged boosters make into play: butterflies that fly onto coloured bubbles near the bottom of the
/// board and leave a butterfly element there, and the super rainbow in the shooter's queue. Choices come from the
/// board's random source, so a replay makes the same ones.
class SkillsGenerator {
public:
    /// The element that a butterfly leaves on its bubble.
    static constexpr int kButterflyElement = 50;

    struct ButterflyInitParams {
        int targetBubble = 0;   ///< an instance id
        engine::Vec2 startPos;  ///< in the parent's space
        engine::Node* parent = nullptr;
        BsBoardLayer* boardLayer = nullptr;
        std::function<void()> done;  ///< when this butterfly has finished; may be empty
        float scale = 1;             ///< carried along, read by no step
        float scaleAtArrival = 1;
        float worldScale = 1;       ///< at take-off
        int presetTargetGrid = -1;  ///< from 1 on, a bubble on that grid is taken instead of the target
        int presetAttackGrid = -1;  ///< handed to the element
    };

    /// The coloured bubbles without a butterfly in the six lowest rows, or, if there are none, in the rows above,
    /// up to ten rows above the lowest. Ids ascend.
    static void getButterflySlot(BsBoard* board, std::set<int>& slots);
    /// Up to `count` butterflies at once on random candidates. `done` runs when the last has finished, or at once.
    static void generateButterfly(int count, engine::Vec2 start, BsBoardLayer* boardLayer, engine::Node* parent,
                                  const std::function<void()>& done);
    static void createButterfly(const ButterflyInitParams& params);

    /// The first queue slot that is empty or holds a normal bubble, or -1.
    static int getRainbowSlot(BsGameLayer* layer);
    static void createRainbow(BsGameLayer* layer, int slot);
    static void createRainbowAtTop(BsGameLayer* layer);

private:
    /// -1 when there is none.
    static int _randomCandidate(BsBoard* board);
    static void _arrive(engine::Node* butterfly, const ButterflyInitParams& params, int grid,
                        const std::shared_ptr<bool>& handedOver);
    static void _holdAim(BsGameLayer* layer);
};
