#pragma once

#include "bubble/HomeUI/popups/PopupLayer.h"

/// The notice that there is no network. Its creator adds it to the screen, or `popUp` does.
class NoNetworkUI : public PopupLayer {
public:
    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static NoNetworkUI* create() {
        return QCoreLayer::buildOrLeaveOut([] { return engine::create<NoNetworkUI>(); });
    }
    bool init() override;
    /// Puts the notice over the screen, or leaves it out when it cannot be built.
    static void popUp();

private:
    void _onCloseClick(engine::Ref*, EventType) { leave("退出"); }
};
