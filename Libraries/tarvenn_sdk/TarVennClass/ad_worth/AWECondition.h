#pragma once

#include "engine/core/Ref.h"

namespace ad::event {

class AdWorthEvent;

/// A condition of a value event, evaluated for the event it belongs to. Some kinds change stored counters when they
/// are evaluated, so the order of evaluation matters.
class AWECondition : public engine::Ref {
public:
    virtual bool getResult(const AdWorthEvent* event) = 0;
};

}  // namespace ad::event
