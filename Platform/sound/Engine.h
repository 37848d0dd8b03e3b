#pragma once

#include <atomic>
#include <future>
#include <mutex>

#include "sound/BankFiles.h"
#include "sound/Device.h"
#include "sound/Mixer.h"

namespace sound {

/// The sound engine: banks, game objects and playing events. With no sound card it works the same, unheard, and its
/// sounds last by the monotonic clock. Until it is started it refuses or ignores everything. Call it from one thread.
class Engine {
public:
    struct Settings {
        size_t maxVoices = 64;
        int bufferFrames = 1024;
    };
    /// Start-up, in order.
    enum class Step { Memory, Streams, FileIo, Sound, Music };
    enum class Action { Pause = 1, Resume = 2 };
    /// Called on a loader thread.
    using BankCallback = std::function<void(Id bank, bool succeeded)>;

    static Engine* getInstance();

    /// False when the step is not the next one, or the settings do not allow it.
    bool start(Step step, const Settings& settings);
    /// Undoes the steps taken, whichever they were. Instances that still play are not reported.
    void terminate();
    bool isRunning() const { return _stepsTaken > static_cast<int>(Step::Sound); }
    BankFiles& files() { return _files; }
    /// Logs why sound is missing: only the first reason since start-up, as the rest follow from it.
    void reportProblem(std::string_view problem);

    /// There is no authoring tool to talk to: the link keeps its name and opens no port.
    bool openLink(const std::string& applicationName);

    void setSuspended(bool suspended);
    /// Once a frame: starts what was posted and reports what has ended. False when the engine is not running.
    bool render();

    bool loadBank(const std::string& file);
    /// Stops the bank's sounds. False when it is not loaded.
    bool unloadBank(const std::string& file);
    void loadBank(const std::string& file, BankCallback done);
    void unloadBank(const std::string& file, BankCallback done);

    void registerObject(ObjectId object, const std::string& name = {});
    /// Stops its sounds.
    void unregisterObject(ObjectId object);
    void setDefaultListener(ObjectId listener);
    void addListener(ObjectId object, ObjectId listener);
    void removeListener(ObjectId object, ObjectId listener);
    void setOutputVolume(ObjectId object, float volume);
    void setPosition(ObjectId object, const Transform& transform);
    void setSwitch(std::string_view group, std::string_view value, ObjectId object);
    void setState(std::string_view group, std::string_view value);
    void setParameter(std::string_view name, float value, ObjectId object);
    void setInstanceParameter(std::string_view name, float value, PlayingId instance);
    /// A copy, if it is registered.
    std::optional<GameObject> findObject(ObjectId object);

    /// kRefused for an unknown object or an event of no loaded bank. Otherwise a later `render` calls `onEnd`, once.
    PlayingId post(Id event, ObjectId object, EndCallback onEnd = {});
    PlayingId post(std::string_view event, ObjectId object, EndCallback onEnd = {});
    void stop(PlayingId instance, Fade fade = {});
    void stopAll(ObjectId object);
    void act(Action action, Id event, ObjectId object, Fade fade);

private:
    Engine() = default;

    void _openDevice(int bufferFrames);
    bool _load(const std::string& file, const std::string& path);
    void _inBackground(const std::string& file, std::function<bool()> work, BankCallback done);
    template <typename Change>
    void _withMixer(Change change);
    template <typename Change>
    void _withObject(ObjectId object, Change change);
    template <typename Change>
    void _withInstances(Change change);

    int _stepsTaken = 0;
    BankFiles _files;
    std::string _linkName;
    std::atomic<bool> _hasReportedProblem = false;
    std::vector<std::future<void>> _loaders;
    std::unique_ptr<Device> _device;
    PlayingId _lastPlayingId = 0;
    int64_t _lastRenderMs = 0;

    /// Guards what follows, which the card's thread and the loaders share.
    std::mutex _mutex;
    std::optional<Mixer> _mixer;
    std::map<std::string, std::shared_ptr<const Bank>> _banks;
    bool _suspended = false;
};

}  // namespace sound
