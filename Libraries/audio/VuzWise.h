#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/JsonData.h"
#include "audio/VWBankInfo.h"
#include "audio/VWReturn.h"
#include "engine/core/Ref.h"
#include "sound/Types.h"

namespace engine {
class Node;
}
namespace sound {
class Engine;
}
namespace vw {
class LibCsv;
}

using VWCurveType = sound::Curve;

/// A game parameter as a scene holds it.
struct VWSandoveParam {
    std::string name;
    float value = 0;
    float minValue = 0;
    float maxValue = 100;
};

/// The events of a bank with their parameters, and in `result` the messages from reading it.
struct VWSandoveInfo {
    std::vector<std::pair<std::string, std::vector<VWSandoveParam>>> eventList;
    VWReturn result;
};

/// Names the table whose first column holds the events asked for, and whose second those to play instead.
struct VuzWiseParams {
    std::string csvPath;
    bool enabled = false;
};

struct VWPlayInfo {
    std::function<void()> endCallback;
};

struct VWBankCacheItem {
    uint32_t bankId = 0;
    int refCount = 1;
    /// Set while that operation is pending.
    std::function<void()> loadCallback, unloadCallback;
};

/// The audio service: plays events by name, loads their banks, tracks what is playing and keeps the player's sound
/// settings. Game code goes through `Sound`. Main thread only; callbacks come in a later step, never inside a call.
class VuzWise {
public:
    using Callback = std::function<void()>;
    /// Events play on it unless they have a volume of their own or follow a node.
    static constexpr sound::ObjectId kDefaultObject = 1;

    /// The instances that have been posted and whose end has not been handled.
    class EventCache {
    public:
        void addPlayInfoOfEvent(uint32_t eventId, uint32_t playingId, VWPlayInfo info);
        /// Whether the event was recorded.
        bool removePlayInfoOfEvent(uint32_t eventId, uint32_t playingId);
        /// Whether the instance was recorded.
        bool excuteEndOfEventCallback(uint32_t eventId, uint32_t playingId) const;
        std::vector<uint32_t> getPlayIDsByEvent(uint32_t eventId) const;
        void clear() { events.clear(); }

        std::unordered_map<uint32_t, std::map<uint32_t, VWPlayInfo>> events;
    };

    /// A game object for each event volume other than 100 percent.
    class VolumeCache {
    public:
        sound::ObjectId getGameObjectID(int volume) const;
        void cacheVolume(int volume);
        /// The default object and all of these.
        std::vector<sound::ObjectId> allObjects() const;
        void clear();

    private:
        std::map<int, sound::ObjectId> _gameObjects;
    };

    /// The loaded banks by name, with their uses counted.
    class BankCache {
    public:
        /// Retains the bank unless it is here already.
        void cacheBank(const std::string& name);
        /// Null when no bank has the id.
        VWBankCacheItem* getItemByBankID(uint32_t bankId, std::string& name);
        void clear();

        VuzWise& owner;
        std::map<std::string, VWBankCacheItem> banks;
    };

    /// The game objects that follow nodes.
    class EmitterCache {
    public:
        struct VWEmitterInfo {
            engine::RefPtr<engine::Node> node;
            Callback endCallback;
        };

        void update() const;
        void clear();

        std::unordered_map<sound::ObjectId, VWEmitterInfo> emitters;
    };

    /// Starts the service on first use. "Init.bnk" must then be on the search paths, or the game runs silent.
    static VuzWise* getInstance();
    /// Shuts everything down and destroys this object.
    VWReturn clearAndReset();
    /// Starts the sound engine on the banks beside "Init.bnk". Start-up does this.
    void initSoundEngine();
    /// Stops the sound engine alone: this service stays, and runs silent until it is reset.
    void terminateSoundEngine();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate();
    /// The name shown to an authoring tool.
    VWResult setApplicationName(const std::string& name);
    void setUp(const VuzWiseParams& params);
    /// The name that the rename table gives, while that is on; else the same.
    std::string getNewName(const std::string& name) const;
    static std::string getDirForEngineIO(const std::string& file);

    // Bank information. Where several banks hold a name, the first by bank name has it.
    void readBankInfo();
    /// Of the bank files beside "Init.bnk".
    std::vector<std::string> getAllBanksName();
    /// Null for "Init".
    std::shared_ptr<VWBankInfo> readOneBank(const std::string& name);
    std::string addSearchPathByBnk(const std::string& bankFile);
    std::vector<std::string> getAllBanks() const;
    VWResult searchEventByID(uint32_t id, const VWEventInfo*& info) const;
    /// `eventName` is the group's first owner event, or empty when there is none.
    bool searchSwitch(const std::string& name, std::string& eventName, std::string& groupName,
                      std::string& reserved) const;
    bool searchState(const std::string& name, std::string& eventName, std::string& groupName, std::string& bankName,
                     std::string& reserved) const;
    bool searchParameter(const std::string& name, std::string& eventName) const;
    /// Notes owner events that their bank lacks in the debug log. Always true.
    bool verifyBankInfo() const;
    static void verifyOwnerEventsExist(const VWBankInfo& bank);
    VWSandoveInfo getEventsByBnk(const std::string& bankPath);

    // Without a callback these work at once. A callback is dropped unless this very call loads or unloads the bank.
    VWResult retainBank(const std::string& name, Callback onLoaded = {});
    VWResult releaseBank(const std::string& name, Callback onUnloaded = {});

    // Without `isForce`, an event is not posted while an instance of it plays.
    VWReturn postEvent(const std::string& name, bool isForce, Callback onEnd = {});
    VWReturn postEvent(uint32_t eventId, sound::ObjectId object, bool isForce, Callback onEnd = {});
    /// The path only makes sure that the bank is known: the event may be any bank's.
    VWReturn postEventByBnk(const std::string& bankPath, const std::string& name,
                            const std::vector<VWSandoveParam>& params = {}, bool isForce = true);
    /// The sound follows the node, which it retains. An event plays once at a time on a node.
    void post3DEvent(const std::string& name, engine::Node* node, Callback onEnd = {});
    /// Measures from the middle of the window, as that was at the first call.
    static sound::Vector EngineWorldPosToSoundWorldPos(const sound::Vector& position);
    /// Facing the screen's top, with the sky towards the player.
    static sound::Transform SoundWorldPosToSoundPos(const sound::Vector& position) { return {position}; }

    void stop(const std::string& name);
    void stop(const VWReturn& instance, int fadeMs = 0, VWCurveType curve = VWCurveType::Linear);
    // These spare the sounds that follow nodes.
    void stopAllEvent(float fadeSeconds);
    void pauseAllEvent(float fadeSeconds) { _pauseAll(true, fadeSeconds); }
    void resumeAllEvent(float fadeSeconds) { _pauseAll(false, fadeSeconds); }

    void setSwitch(const std::string& group, const std::string& name, sound::ObjectId object);
    void setState(const std::string& group, const std::string& name);
    VWReturn postEventBySwitch(const std::string& event, const std::string& group, const std::string& name,
                               bool isForce, Callback onEnd = {});
    VWReturn postEventByState(const std::string& event, const std::string& group, const std::string& name, bool isForce,
                              Callback onEnd = {});
    /// These post the group's first owner event. False when no bank lists the name.
    bool postEventBySwitch(const std::string& name, bool isForce, Callback onEnd = {});
    bool postEventByState(const std::string& name, bool isForce, Callback onEnd = {});

    /// On the default object.
    VWReturn setParameter(const std::string& parameter, float value);
    /// With `postFirst` and any `event`, the parameter's first owner is posted, whichever event is named.
    /// `sound::kNoInstance` stands for the default object.
    VWReturn setParameter(const std::string& event, uint32_t playingId, const std::string& parameter, float value,
                          bool postFirst, bool isForce);
    VWReturn setParameterByEvent(const std::string& event, const std::string& parameter, float value);
    /// Of the default object, in percent.
    void setVolume(int volume);
    /// In percent, for the event's later posts.
    VWReturn setEventVolume(const std::string& bankPath, const std::string& event, int volume);

    // The player's settings. Each change is saved at once, and so is each stash.
    void setBGMEnable(bool on);
    void setSFXEnable(bool on);
    void setVibrateEnable(bool on);
    bool isBGMEnable() const { return _isOn(Slot::Music); }
    bool isSFXEnable() const { return _isOn(Slot::Effects); }
    bool isVibrateEnable() const { return _isOn(Slot::Vibration); }
    void switchBGMStatus() { setBGMEnable(!isBGMEnable()); }
    void switchSFXStatus() { setSFXEnable(!isSFXEnable()); }
    void switchVibrateStatus() { setVibrateEnable(!isVibrateEnable()); }
    void stashBGMStatus() { _store(Slot::StashedMusic, isBGMEnable()); }
    void stashSFXStatus() { _store(Slot::StashedEffects, isSFXEnable()); }
    void stashVibrateStatus() { _store(Slot::StashedVibration, isVibrateEnable()); }
    void applyStashedBGMStatus() { setBGMEnable(_isOn(Slot::StashedMusic)); }
    void applyStashedSFXStatus() { setSFXEnable(_isOn(Slot::StashedEffects)); }
    void applyStashedVibrateStatus() { setVibrateEnable(_isOn(Slot::StashedVibration)); }

    const std::string& getErrorLog() const { return _errorLog.text(); }
    const BankCache& getBankCache() const { return _bankCache; }

private:
    /// The numbers are saved.
    enum class Slot { Effects = 1, Music, StashedEffects, StashedMusic, Vibration, StashedVibration };

    VuzWise();
    ~VuzWise();

    void init();
    void update();
    void _shutDown();
    /// A function for any thread, which has the main thread call `handler` unless the service has stopped by then.
    template <typename Handler>
    auto _onMainThread(Handler handler);

    VWEventInfo* _findEvent(const std::string& name) const;
    /// The same, but a miss is reported.
    VWEventInfo* _expectEvent(const std::string& name);
    /// Null, with a message, when the file is missing or is no bank to read.
    std::shared_ptr<VWBankInfo> _bankAt(const std::string& bankPath, bool keep);
    void _clearLogs();
    VWReturn _withLogs(VWReturn result);
    void _onBankLoaded(uint32_t bankId, bool succeeded);
    void _onBankUnloaded(uint32_t bankId, bool succeeded);
    void _removeEmitter(sound::ObjectId object);
    void _pauseAll(bool pause, float fadeSeconds);
    bool _isOn(Slot slot) const { return _settings.get(static_cast<int>(slot), 1) != 0; }
    void _store(Slot slot, bool on) { _settings.set(static_cast<int>(slot), on); }

    sound::Engine& _engine;
    std::map<std::string, std::shared_ptr<VWBankInfo>> _bankInfos;
    EmitterCache _emitterCache;
    EventCache _eventCache;
    BankCache _bankCache{*this, {}};
    VolumeCache _volumeCache;
    vw::JsonData _settings;
    /// Held until the sound engine shuts down; reports on their way watch it.
    std::shared_ptr<bool> _running;
    VWLog _errorLog, _tipLog;
    VuzWiseParams _renaming;
    std::shared_ptr<vw::LibCsv> _renameTable;
};
