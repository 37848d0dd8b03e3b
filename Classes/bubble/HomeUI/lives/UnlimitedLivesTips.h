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
    static UnlimitedLivesTips* getInstance();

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
