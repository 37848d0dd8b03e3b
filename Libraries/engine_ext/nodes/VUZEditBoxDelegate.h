#pragma once

#include <functional>

#include "engine/widgets/EditBox.h"

/// Turns an edit box's notices into two callbacks, either of which may be empty.
class VUZEditBoxDelegate : public engine::EditBoxDelegate {
public:
    using Callback = std::function<void(engine::Ref* box)>;

    void setTextChangeEvent(Callback callback) { _onTextChanged = std::move(callback); }
    void setReturnEvent(Callback callback) { _onReturn = std::move(callback); }

    void editBoxTextChanged(engine::EditBox* box, const std::string&) override {
        if (_onTextChanged) _onTextChanged(box);
    }
    void editBoxReturn(engine::EditBox* box) override {
        if (_onReturn) _onReturn(box);
    }

private:
    Callback _onTextChanged;
    Callback _onReturn;
};
