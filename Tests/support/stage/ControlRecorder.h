/*
 * Registers a ref-counted target with a control for the event bits in 0xFF and keeps each event it
 * is sent as an int, in order of arrival, until take() empties the list.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/Control.h"

namespace support {

/// Notes every event of a control, by its number.
class ControlRecorder : public engine::Ref {
public:
    static engine::RefPtr<ControlRecorder> on(engine::Control* control) {
        constexpr auto kAllEvents = static_cast<engine::Control::EventType>(0xFF);
        auto recorder = engine::makeRef<ControlRecorder>();
        control->addTargetWithActionForControlEvents(
            recorder, static_cast<engine::Control::Handler>(&ControlRecorder::record), kAllEvents);
        return recorder;
    }

    /// The events since the last call.
    std::vector<int> take() { return std::exchange(_events, {}); }

    // Called after the event is stored, so a callback that calls take() gets that event too.
    std::function<void()> onEvent;

private:
    void record(engine::Ref*, engine::Control::EventType event) {
        _events.push_back(static_cast<int>(event));
        if (onEvent) onEvent();
    }

    std::vector<int> _events;
};

}  // namespace support
