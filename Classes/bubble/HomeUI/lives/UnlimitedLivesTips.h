#pragma once

#include <functional>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace engine {
class Label;
}

/// The one panel that tells how long infinite life lasts. It is loaded once and lives for the whole run.
class UnlimitedLivesTips : public QCoreLayer {
public:
    static constexpr char kScene[] = "tips_unlimitedLives";

    static UnlimitedLivesTips* create() { return engine::create<UnlimitedLivesTips>(); }
    /// Null, after a log line, when its scene cannot be built or has no control bound to "onButtonClick", its way out:
    /// the panel is then left out for the whole run.
    static UnlimitedLivesTips* getInstance();
    /// Shows the panel, or, when it is left out, runs `onClose` at once, so that what waits for it goes on.
    static void popUp(std::function<void()> onClose);

    /// Puts the panel on the running scene. `onClose` runs once it has gone; it may be empty.
    void show(std::function<void()> onClose);
    /// Shows the time left while the panel is shown and infinite life runs.
    void timerTick();
    bool isShown() const { return _shown; }

    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    /// Any control bound to "onButtonClick" closes the panel.
    void onButtonClick(engine::Ref* sender, engine::Control::EventType event) override;

private:
    void setContent();

    engine::Label* _hour = nullptr;
    engine::Label* _minute = nullptr;
    engine::Label* _second = nullptr;
    bool _shown = false;
    bool _closing = false;
    std::function<void()> _onClose;
};

using UnlimitedLivesTipsLoader = sandove::LoaderOf<UnlimitedLivesTips>;
