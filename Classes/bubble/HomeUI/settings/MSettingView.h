#pragma once

#include "bubble/HomeUI/settings/SettingsPanel.h"

class BsGameLayer;

/// The pause panel of a level. Its creator adds it to the screen.
class MSettingView : public SettingsPanel {
public:
    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static MSettingView* create(BsGameLayer* layer) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<MSettingView>(layer); });
    }
    bool init(BsGameLayer* layer);

    /// `done` runs when the panel has left.
    void show(const Action& done);
    void close() override;

    void onColorBindnessSwitch(engine::Ref*, EventType);
    void onRetryClick(engine::Ref*, EventType) { _confirm(&MSettingView::_retry); }
    void onQuitClick(engine::Ref*, EventType) { _confirm(&MSettingView::_quit); }
    void onBookClick(engine::Ref*, EventType);

private:
    using SettingsPanel::init;
    enum class WayOut { Retry, Quit };

    void _confirm(void (MSettingView::*step)());
    void _retry();
    void _quit();
    void _abandonPlay(WayOut way);
    std::string _timeline(const std::string& suffix) const;
    /// Null once the level is gone.
    BsGameLayer* _game() const;

    engine::WeakRef<engine::Node> _gameLayer;
    int _level = 0;
};
