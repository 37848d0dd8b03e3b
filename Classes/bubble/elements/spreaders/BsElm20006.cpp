/*
 * Replaces a hit splitter with up to two copies on adjacent bubbles: the hit destroys it and goes
 * no further, and _split draws hosts at random until two copies are placed or no candidate is
 * left.
 */
#include "bubble/elements/spreaders/BsElm20006.h"

#include "bubble/board/BsKind.h"

using enum BsEventType;

BsEventReturn BsElm20006::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    if (type == Explode || type == MatchColor) _split(answer);
    processCoverDefaults(type, time, data, answer);
    return answer;
}

void BsElm20006::_split(BsEventReturn& answer) const {
    constexpr int kCopies = 2;
    answer.destroy = true;
    answer.stop = true;
    std::vector<int> candidates = BsGrid::getAroundBubblesSpecific(board(), grid(), 1);
    // A rejected host does not count: with three neighbours of which one is plain, one copy is
    // made.
    for (int placed = 0; placed < kCopies && !candidates.empty();) {
        const auto drawn = candidates.begin() + static_cast<std::ptrdiff_t>(randomIndex(candidates.size()));
        const BsBubbleObj* host = board()->getBubble(*drawn);
        // The host is looked up first because erasing invalidates the iterator. Erasing also keeps
        // a neighbour from being drawn twice.
        candidates.erase(drawn);
        if (!host->isExistsElementByTid(BsKind::kNormal) ||
            board()->isExistsEventForBubble(host->getID(), {Explode, Drop, MatchColor, Dead}))
            continue;

        BSR_NewElement_Data copy{host->getID(), newElement(element()->getTid(), host->randomBubbleGrid())};
        copy.element.initParams.initialParams["anim"] = true;
        answer.add(copy);
        ++placed;
    }
}
