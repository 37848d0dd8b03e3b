#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

/// The device's advertising id and the maximum level of the install referrer, which the platform side makes known some
/// time after start. A caller hands over a callback: it runs at once when the value is known; otherwise the value is
/// polled once a second and the queued callbacks run at the first tick that finds it. The id poll gives up after 30
/// empty ticks and leaves its callbacks waiting; the referrer poll answers -1 after 10. Main thread only.
class IDFATool : public engine::Ref {
public:
    using IdCallback = std::function<void(const std::string&)>;
    using LevelCallback = std::function<void(int)>;

    static IDFATool* getInstance();

    void getIdfa(IdCallback callback);
    void check(float dt);
    /// Known when not negative.
    void getReferrerMaxLevel(LevelCallback callback);
    void checkReferrer(float dt);
    int getReferrerMaxLevelSync() const;
    /// The id stored now, empty when none.
    std::string getIDFAForUnity() const;

private:
    IDFATool() = default;

    std::vector<IdCallback> _idCallbacks;
    int _emptyIdTicks = 0;
    std::vector<LevelCallback> _levelCallbacks;
    int _emptyLevelTicks = 0;
};
