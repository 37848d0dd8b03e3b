#pragma once

#include <optional>
#include <string>

#include "bubble/board/BsElmBase.h"

/// A kind that turns into other elements on its own bubble.
class BsElmTransformer : public BsElmBase {
public:
    /// The move piece's parameter that says what it is worth.
    static constexpr char kStyle[] = "风格";

protected:
    /// A new element of kind `tid` on this element's bubble and cell, in a colour or with a style if given.
    BsElementCreateParams newElementHere(int tid, std::optional<int> color = {},
                                         std::optional<std::string> style = {}) const;
    void addElement(BsEventReturn& answer, BsElementCreateParams params) const {
        answer.add(BSR_NewElement_Data{element()->getBubble(), std::move(params)});
    }
    /// The colour that burst beside it.
    static int neighbourColor(const BsValue& data) { return data.as<BSE_NeighborMatchColor_Data>().elementColor; }
};
