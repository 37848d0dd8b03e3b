#pragma once

#include "bubble/board/BsElmBase.h"

/// The paint bomb. Set off, it turns its own bubble and the six around it into plain bubbles of one colour, and sets
/// off the paint bombs among them.
class BsElm10015 : public BsElmBase {
public:
    /// The colour that an explosion asks the bomb to paint with, in its options.
    static constexpr char kColorOption[] = "爆炸颜色";
    /// The view parameter: the cells whose bubbles were replaced.
    static constexpr char kNeighbourCells[] = "nei_grids";

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    /// `passColour`: the bombs that it sets off paint with the same colour, rather than each choosing its own.
    void _applySkill(int color, float time, BsEventReturn& answer, bool passColour) const;
    void _generateSkillsEventList(int color, float time, int grid, std::vector<BsEvent>& events, BsEventReturn& answer,
                                  bool passColour) const;
    void _onExplode(float time, const BsValue& data, BsEventReturn& answer) const;
    void _onCollision(float time, const BsValue& data, BsEventReturn& answer) const;
    /// The first bubble found on the cell that is not already on its way out; none when all are.
    const BsBubbleObj* _standingBubble(int cell) const;
};
