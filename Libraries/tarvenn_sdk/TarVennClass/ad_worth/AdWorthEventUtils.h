#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEvent.h"

namespace ad::event {

/// The value-event manager. It reads "ad_worth_event.json" into its events, hands the file's shared settings to the
/// value-event data store, and tries the events at their send points: every 3 seconds, at game start, on the first
/// tick of a new UTC day, and when interstitials and other ads show. It also keeps the Facebook-side send queue, which
/// sends one entry a tick, and the Adjust tokens of "adjust_name_token_map.json". A hot update of the file, or a new
/// day, rebuilds everything. Nothing is tried while the network is reported absent. Main thread only.
class AdWorthEventUtils : public engine::Ref {
public:
    static constexpr const char* kConfigFile = "ad_worth_event.json";
    static constexpr const char* kAdjustFile = "adjust_name_token_map.json";
    static constexpr const char* kTickKey = "AdWorthDataUtils_ScheduleCountTimeInGameForEvent";
    static constexpr float kTickSeconds = 3;
    /// The queue's event index of a custom-named event.
    static constexpr int kCustomEventIndex = 999;

    static AdWorthEventUtils* getInstance();

    /// Once, at the SDK's start: the game-start events, then the day's first-login ones on a new UTC day.
    void sendTotalWorthForEventByGame();
    void sendWithInterAdShouldShow() { sendEventsInTimePoint(interShouldShow); }
    void sendWithInterAdShow() { sendEventsInTimePoint(interShow); }
    void sendEventsInTimePoint(AWESendingTime time);

    /// The event's conditions, its interval ignored; false for an unknown index.
    bool getEventResult(int index) const;
    bool getEventHasBeSent(int index) const;
    size_t getEventCount() const { return _events.size(); }
    const AdWorthEvent* getEvent(int index) const;

    /// Queue a Facebook-side send; it is saved at once.
    void setFacebookEventIdxAndValue(int index, float value);
    void setFacebookCustomEventIdxAndValue(const std::string& name, float value);
    static void sendTiktokEvent(const std::string& name, float value);
    static void sendAdJustEvent(const std::string& token, float value);
    /// Empty for a name without a token.
    std::string getAdjustEventTokenWithName(const std::string& name) const;

    struct QueueEntry {
        int index;
        float value;
        std::string name;
        bool operator==(const QueueEntry&) const = default;
    };
    std::vector<QueueEntry> queue() const;

    /// What a finished hot-update run means here: a reload when it completed and changed the file at the root.
    static bool _isReloadNeeded(bool completed, const std::vector<std::string>& changedPaths);

private:
    AdWorthEventUtils() = default;

    void _init();
    void _read();
    void _checkVersion(const Object& file);
    void _initExtras(const Object& file);
    void _initConditionConfig(const Object& config);
    void _initWeightWorth(const Object& config);
    void _initWorthLevel(const base::Json::Array& levels);
    void _initSpecificDayMinPlayMinutes(const Object& config);
    void _initPlayTimeRatioOfDay1(const Object& config);
    void _initEvents(const Object& file);
    void _initAdJust(const Object& events);
    void _readAdJustConfigFromFile();
    static void _dropInitIndexSet();
    void _readEventIndexVector();
    void _saveEventIndexVector() const;
    void _checkFacebookEventVector();
    void _scheduler();
    void _addConfigUpdateListener();
    void _tick(float elapsed);
    void _sendEvent(AWESendingTime time);
    void _sendFackBookEvent();
    void _releaseAll();
    void _reinitializeEvent();

    /// By event index; tried in ascending order.
    std::map<int, engine::RefPtr<AdWorthEvent>> _events;
    // The Facebook-side queue: entry i of each list is one send.
    std::vector<int> _eventIndices;
    std::vector<float> _eventValues;
    /// The name of a custom event, " " for the others.
    std::vector<std::string> _eventNames;
    std::map<std::string, std::string> _adjustTokens;
    /// The UTC day that the tick last saw; none before its first pass.
    std::optional<int> _tickDay;
};

}  // namespace ad::event
