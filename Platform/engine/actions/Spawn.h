#pragma once

#include "engine/actions/ActionGroup.h"

namespace engine {

/// Runs actions side by side, and lasts as long as the longest.
class Spawn final : public ActionGroup {
public:
    explicit Spawn(const ActionList& actions);
    static Spawn* create(const ActionList& actions) { return autoreleased(new Spawn(actions)); }
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(ActionList{first, rest...});
    }

    Spawn* clone() const override { return create(clonedMembers()); }
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<bool> _finished;
};

}  // namespace engine
