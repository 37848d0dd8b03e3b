#pragma once

#include "bubble/HomeUI/settings/SettingsPanel.h"

/// The settings panel of the home screen. Its creator adds it to the screen.
class MSettingViewUI : public SettingsPanel {
public:
    /// The tap on the device id, counted over the whole run, that flips the log console's switch.
    static constexpr int kDebugUnlockTaps = 20;

    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static MSettingViewUI* create() {
        return QCoreLayer::buildOrLeaveOut([] { return engine::create<MSettingViewUI>(); });
    }
    bool init() override;

    /// `done` runs when the panel starts to leave.
    void open(const Action& done);
    void close() override;
    void refreshState() override;

    void onEvaluateClick(engine::Ref*, EventType);
    void onEmailClick(engine::Ref*, EventType);
    void onPrivacyClick(engine::Ref*, EventType);
    void onClickDebug(engine::Ref*, EventType);
};
