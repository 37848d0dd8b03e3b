#pragma once

#include "engine/actions/ActionGroup.h"

namespace engine {

/// Runs actions one after another. A long frame ends every step that it skips, once and in order. When a step cancels
/// the sequence (by removing the node, say), the zero-length steps right after it still run, and nothing later does.
class Sequence final : public ActionGroup {
public:
    explicit Sequence(const ActionList& steps);
    static Sequence* create(const ActionList& steps) { return autoreleased(new Sequence(steps)); }
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(ActionList{first, rest...});
    }

    Sequence* clone() const override { return create(clonedMembers()); }
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    size_t _current = 0;
    float _currentStart = 0;
    bool _currentStarted = false;
    /// Counts the starts, so that `update` notices when a step has restarted the sequence.
    unsigned _run = 0;
};

}  // namespace engine
