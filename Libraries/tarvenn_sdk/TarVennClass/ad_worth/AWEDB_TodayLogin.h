#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"

namespace ad::event {

/// Counts, for the current 24-hour period since the first launch, the user's logins (a start or a return at least
/// 20 minutes after the app last went to the background) and launches. Kept across launches. Main thread only.
class AWEDB_TodayLogin : public engine::Ref {
public:
    AWEDB_TodayLogin() = default;
    ~AWEDB_TodayLogin() override;

    /// Loads the stored counts, books this start and checks for a new day every minute.
    void onInit();
    void onResume();
    void onPause();

    /// -1 until the first booking.
    int getTodayLoginCount() const { return _todayLoginCount; }
    int getTodayLaunchCount() const { return _todayLaunchCount; }

private:
    static constexpr int kNone = -1;

    void _scheduleCheck(float elapsed);
    static int64_t _nowTime();
    /// A count of the day as stored: none when it is absent or of another type, and 0 for one below zero.
    static int _storedDayCount(const char* key, std::string_view what);
    /// The pause time that the store's 32 bits give at that second; none for none.
    static int64_t _storedPauseTime(int stored, int64_t now);
    void _saveData() const;
    /// True when the period has changed since the last booking, which then takes the new one.
    bool _updateLastDayIndex();
    void _updateTodayLaunchCount();
    void _updateTodayLoginCount();

    /// The period's number minus 1, as last booked.
    int _lastDayIndex = kNone;
    int _todayLoginCount = kNone;
    int _todayLaunchCount = kNone;
    /// Seconds since 1970.
    int64_t _lastPauseTime = kNone;
    /// From `onInit` to the end of the first `onResume`.
    bool _isLaunching = false;
};

}  // namespace ad::event
