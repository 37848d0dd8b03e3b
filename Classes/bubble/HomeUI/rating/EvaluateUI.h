#pragma once

#include <array>

#include "bubble/HomeUI/popups/PopupLayer.h"

/// The rating prompt. Five stars lead to the platform's rating flow, and fewer to the feedback e-mail.
class EvaluateUI : public PopupLayer {
public:
    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static EvaluateUI* create() {
        return QCoreLayer::buildOrLeaveOut([] { return engine::create<EvaluateUI>(); });
    }
    bool init() override;

    void show(const Action& closeAction);
    void hide();

private:
    static constexpr int kStars = 5;

    void _onCloseClick(engine::Ref*, EventType) { hide(); }
    void _onClickEmail(engine::Ref*, EventType);
    void _onClickRate(engine::Ref*, EventType);
    void _onClickStar(engine::Ref* sender, EventType);
    void _refreshStart(int stars);
    void _answer(void (*open)());

    std::array<engine::Ref*, kStars> _starButtons{};
};
