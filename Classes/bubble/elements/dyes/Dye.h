#pragma once

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsColorUtils.h"

/// What the kinds that recolour other bubbles share.
namespace elements::dyes {

/// The colour that an element spreads; none when its index is out of range.
inline int colorOf(const BsElementObj& element) {
    return BsColorUtils::getColor(element.getAttribute(BsAttr::kDye).asInt() - 1);
}

/// Paint sets such a bubble off.
inline bool holdsDye(const BsBubbleObj& bubble) {
    return bubble.getAttribute(BsAttr::kDye).asInt() > 0;
}

inline BsEvent recolor(const BsBubbleObj& bubble, float time, int color, BsActionAnimation animation = {}) {
    return {bubble.getID(), time, BSE_ModifyAttribs_Data{std::move(animation), {{BsAttr::kColor, color}}}};
}

}  // namespace elements::dyes
