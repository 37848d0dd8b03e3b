#include "bubble/elements/countdowns/BsElm10019.h"

using enum BsEventType;

BsEventReturn BsElm10019::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (type == Round && _life > 0 && isVisible() && isOwnRound(data)) _countDown(time, answer);
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10019::_countDown(float time, BsEventReturn& answer) {
    answer.customAnimation.params = {{"life_old", _life}, {"life_new", _life - 1}};
    if (--_life > 0) return;
    const int cell = BsGrid::step(element()->getGridIndex(), randomIndex(2) == 0 ? Grid_LeftBottom : Grid_RightBottom);
    // The board makes a new bubble wherever it is told, so an egg named beyond the wall would stand there, drawn
    // outside the play area and out of reach of every shot: one laid off the layout is not laid at all.
    if (!board()->getLayout()->isGridValid(cell)) return;
    // Every occupant of the cell dies, not only the newest: one that was left there would share it with the egg.
    std::vector<int> victims;
    board()->findBubbles(cell, victims);
    for (int victim : victims) answer.add(newSkill({victim, time, BSE_Dead_Data{}}));
    answer.add(newBubble(element()->getTid(), cell));
}
