/*
 * Builds creation parameters for an element on this one's cell, writing a colour or style only
 * when given, so otherwise newElement's own values stay.
 */
#include "bubble/elements/transformers/BsElmTransformer.h"

BsElementCreateParams BsElmTransformer::newElementHere(int tid, std::optional<int> color,
                                                       std::optional<std::string> style) const {
    BsElementCreateParams params = newElement(tid, element()->getGridIndex());
    if (color) params.initParams.attributes[BsAttr::kColor] = {true, *color};
    if (style) params.initParams.initialParams[kStyle] = *style;
    return params;
}
