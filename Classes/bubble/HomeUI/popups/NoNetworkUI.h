#pragma once

#include "bubble/HomeUI/popups/PopupLayer.h"

/// The notice that there is no network. Its creator adds it to the screen.
class NoNetworkUI : public PopupLayer {
public:
    static NoNetworkUI* create() { return engine::create<NoNetworkUI>(); }
    bool init() override;

private:
    void _onCloseClick(engine::Ref*, EventType) { leave("退出"); }
};
