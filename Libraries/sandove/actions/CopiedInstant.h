#pragma once

#include "engine/actions/ActionInstant.h"

namespace sandove {

/// The base of instant actions whose clone, and by default whose reverse, is a plain copy.
template <typename Derived>
class CopiedInstant : public engine::ActionInstant {
public:
    engine::ActionInstant* clone() const override {
        auto* copy = engine::autoreleased(new Derived(static_cast<const Derived&>(*this)));
        copy->setTag(kInvalidTag);
        copy->stop();
        return copy;
    }
    engine::ActionInstant* reverse() const override { return clone(); }

protected:
    template <typename... Args>
    static Derived* make(Args&&... args) {
        return engine::autoreleased(new Derived(std::forward<Args>(args)...));
    }
};

}  // namespace sandove
