#pragma once

namespace mtp {

/// Lets the engine's nodes, labels and bitmap fonts ask the texture batch service for their area's merge.
class EngineMergeHooks {
public:
    /// Once, at launch, after the storage spaces are set up.
    static void install();
};

}  // namespace mtp
