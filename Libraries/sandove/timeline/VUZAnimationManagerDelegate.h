#pragma once

#include <string>

namespace sandove {

/// Hears how the runs of a timeline player end. `tag` is the one last given to `runAnimationsWithTag`; for a stop, the
/// one before that.
class VUZAnimationManagerDelegate {
public:
    virtual ~VUZAnimationManagerDelegate() = default;

    virtual void completedAnimationSequenceNamed(const std::string& name, int sequenceId, int tag) = 0;
    /// Comes just before that call when a chained timeline follows.
    virtual void completedAnimationAndPlayNextSequenceNamed(const std::string& /*name*/, int /*sequenceId*/,
                                                            int /*tag*/) {}
    virtual void stopAnimationSequenceNamed(const std::string& /*name*/, int /*sequenceId*/, int /*tag*/) {}
    /// Tells a one-off listener that it will hear nothing more.
    virtual void animManagerReleased() {}
};

}  // namespace sandove
