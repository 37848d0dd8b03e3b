#pragma once

/// Gives `BsActionFactory` the builders of the animations that element logic asks for by number. The fall, action 1,
/// is the level's own.
class BubbleActionRegister {
public:
    static BubbleActionRegister* getInstance();

    /// Only the first call does anything.
    void init();

private:
    bool _registered = false;
};
