#pragma once

#include <memory>

namespace ProtoCommon {
class CustomData;
}

/// Counters of how levels go, by number, in a save file of their own.
class GTCustomIntMgr {
public:
    /// "Late" levels are those from index 30 on.
    enum Counter {
        kLostBefore30 = 13,
        kLostBefore20 = 14,
        kSpecialShots = 15,
        kRevivals = 16,
        kLateWins = 17,
        /// With at most 4 moves left.
        kNarrowLateWins = 18,
        kLateLosses = 19,
        /// With at most 10 bubbles left.
        kNarrowLateLosses = 20,
    };

    static GTCustomIntMgr* getInstance();

    int get(int id) const;
    void set(int id, int value, bool save);
    void alter(int id, int delta, bool save);
    void saveData() const;

private:
    GTCustomIntMgr();
    ~GTCustomIntMgr();

    std::unique_ptr<ProtoCommon::CustomData> _data;
};
