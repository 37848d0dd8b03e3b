/*
 * Opens the surprise box when a group matches beside it, drawing one entry of a fixed table with
 * equal odds. The replacement goes on the box's own bubble and the box is destroyed. An explosion
 * destroys the box without drawing anything.
 */
#include "bubble/elements/transformers/BsElm10037.h"

#include <array>

#include "bubble/board/BsKind.h"
#include "bubble/board/BsUtils.h"
#include "bubble/elements/moves/BsElm10020.h"

using enum BsEventType;

namespace {

struct Surprise {
    int tid;
    const char* style;  ///< for a move piece
};
constexpr std::array<Surprise, 7> kSurprises = {{{BsElm10020::kKind, BsElm10020::kPlusThree},
                                                 {BsElm10020::kKind, BsElm10020::kMinusThree},
                                                 {BsKind::kFlash, nullptr},
                                                 {10008, nullptr},
                                                 {BsKind::kStone, nullptr},
                                                 {10019, nullptr},
                                                 {10016, nullptr}}};

}  // namespace

BsEventReturn BsElm10037::processEvent(BsEventType type, float time, const BsValue& data) {
    BsEventReturn answer;
    answer.destroy = type == Explode;
    if (type == NeighborMatchColor) _surprise(answer);
    processDefaults({Drop, Dead, SetGrid}, type, time, data, answer);
    return answer;
}

void BsElm10037::_surprise(BsEventReturn& answer) const {
    const Surprise& picked = kSurprises[randomIndex(kSurprises.size())];
    // A null style must not reach the optional string, which would be built from a null pointer;
    // such kinds are created without a style.
    BsElementCreateParams surprise =
        picked.style ? newElementHere(picked.tid, {}, picked.style) : newElementHere(picked.tid);
    if (picked.tid == BsElm10020::kKind) {
        // The piece rides on a plain bubble of a colour in view.
        const auto colors = BsColorUtils::getColors(BsUtils::getBoardVisibleRowsColor(board()));
        // The plain bubble is added before the move piece. With no colour in view it is left out,
        // and the piece is added alone.
        if (!colors.empty())
            addElement(answer, newElementHere(BsKind::kNormal, static_cast<int>(colors[randomIndex(colors.size())])));
    }
    addElement(answer, std::move(surprise));
    answer.destroy = true;
}
