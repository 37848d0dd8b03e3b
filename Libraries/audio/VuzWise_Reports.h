/*
 * Defers a handler to the engine's scheduler with copied arguments, and skips it if the service
 * has stopped running by then.
 */
#pragma once

#include "audio/VuzWise.h"
#include "engine/core/Scheduler.h"

template <typename Handler>
auto VuzWise::_onMainThread(Handler handler) {
    return [running = std::weak_ptr(_running), handler](auto... report) {
        engine::Scheduler::getInstance()->post([running, handler, report...] {
            if (!running.expired()) handler(report...);
        });
    };
}
