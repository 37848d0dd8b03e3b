#pragma once

#include <string>
#include <vector>

#include "engine/widgets/PushControl.h"
#include "engine_ext/services/VuzAudio.h"

namespace sandove {

/// The button of scene files. It draws nothing: its children are what is seen, and a press zooms them. It can sound
/// when pressed and released, and can give a press up once the finger has travelled, as one in a list should.
class VUZNodeButton : public engine::PushControl {
public:
    using AudioParams = std::vector<vuzprotocol::AudioParam>;

    static VUZNodeButton* create() { return engine::create<VUZNodeButton>(); }

    /// A sound needs both its bank and its event.
    void setTouchDownAudioData(const std::string& bank, const std::string& event, const AudioParams& params, bool flag);
    void setTouchUpInsideAudioData(const std::string& bank, const std::string& event, const AudioParams& params,
                                   bool flag);

    /// `distance` is measured from where the finger went down.
    void setTouchMovedCanceled(bool enabled, float distance);
    bool isTouchMovedCanceled() const { return _cancelOnMove; }
    float getTouchMovedCancelDistance() const { return _cancelDistance; }

protected:
    bool hasStrayed(const engine::Touch* touch) const override;
    void willSend(EventType event) override;

private:
    struct Sound {
        std::string bank;
        std::string event;
        AudioParams params;
        bool flag = false;

        void play() const;
    };

    Sound _touchDownSound;
    Sound _touchUpInsideSound;
    bool _cancelOnMove = false;
    float _cancelDistance = 20;
};

}  // namespace sandove
