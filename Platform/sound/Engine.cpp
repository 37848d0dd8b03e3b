/*
 * Keeps one mixer and the loaded banks behind a mutex, and connects them to the game's thread, the
 * card's thread and the loaders. The start-up steps build this state and `terminate` takes it
 * down. In between, the game's calls change the mixer under the lock, the card's callback mixes
 * under the same lock, and `render` commits new instances and collects those that have ended.
 * Without a card, `render` also moves the voices on by the clock. Waiting for another thread and
 * calling the game back are done with the mutex free.
 */
#include "sound/Engine.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"

namespace sound {
namespace {

constexpr std::string_view kPanParameter = "Pan";

}  // namespace

// The change runs with the mutex held, and the mutex is not recursive, so a change that calls a
// locking method of the engine would hang. Without a mixer nothing happens.
template <typename Change>
void Engine::_withMixer(Change change) {
    const std::lock_guard lock(_mutex);
    if (_mixer) change(*_mixer);
}

template <typename Change>
void Engine::_withObject(ObjectId object, Change change) {
    _withMixer([&](Mixer& mixer) {
        if (const auto found = mixer.objects.find(object); found != mixer.objects.end()) change(found->second);
    });
}

template <typename Change>
void Engine::_withInstances(Change change) {
    _withMixer([&](Mixer& mixer) { std::ranges::for_each(mixer.sounding(), change); });
}

Engine* Engine::getInstance() {
    static auto* const instance = new Engine;
    return instance;
}

bool Engine::start(Step step, const Settings& settings) {
    // The steps count up from 0, so a step's value must equal the number already taken; a repeated
    // or skipped step is refused. Streams and Music set nothing up and are just counted.
    if (static_cast<int>(step) != _stepsTaken) return false;
    if (step == Step::Memory) {
        if (settings.maxVoices == 0) return false;
        _hasReportedProblem = false;
        const std::lock_guard lock(_mutex);
        _mixer.emplace(settings.maxVoices);
    } else if (step == Step::FileIo) {
        _files = {};
    } else if (step == Step::Sound) {
        if (settings.bufferFrames <= 0) return false;
        _openDevice(settings.bufferFrames);
    }
    ++_stepsTaken;
    return true;
}

void Engine::_openDevice(int bufferFrames) {
    const auto source = [this](std::span<float> stereo) {
        _withMixer([&](Mixer& mixer) {
            if (!_suspended) mixer.mix(stereo);
        });
    };
    std::string problem;
    // A card that cannot be opened does not fail the step: `_device` stays null, and `render` does
    // the timing. The callback may run before this assignment is done, so the source must not use
    // `_device`.
    _device = Device::open(bufferFrames, source, problem);
    if (!problem.empty()) reportProblem("no audio device: " + problem);
    _lastRenderMs = base::MonotonicClock::nowMs();
}

void Engine::terminate() {
    _stepsTaken = 0;
    _linkName.clear();
    // The order matters. A future from `std::async` waits for its task when destroyed, and a
    // loader may need the mutex to finish. Closing the device likewise waits for a callback that
    // may want the mutex. Taking the lock before either could hang.
    _loaders.clear();
    _device.reset();
    const std::lock_guard lock(_mutex);
    _mixer.reset();
    _banks.clear();
    _suspended = false;
}

void Engine::reportProblem(std::string_view problem) {
    if (!_hasReportedProblem.exchange(true)) base::logWarning("Sound is missing: {}", problem);
}

bool Engine::openLink(const std::string& applicationName) {
    if (isRunning()) _linkName = applicationName;
    return isRunning();
}

void Engine::setSuspended(bool suspended) {
    if (_device) _device->pauseFiles(suspended);
    // Starts the count afresh, so that without a card the time spent suspended is not skipped
    // after resuming, even if `render` was not called meanwhile.
    _lastRenderMs = base::MonotonicClock::nowMs();
    _withMixer([&](Mixer&) { _suspended = suspended; });
}

bool Engine::render() {
    if (!isRunning()) return false;
    std::erase_if(_loaders, [](const auto& loader) {
        return loader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    const int64_t now = base::MonotonicClock::nowMs();
    const int64_t elapsedMs = now - std::exchange(_lastRenderMs, now);
    std::list<Mixer::Instance> ended;
    _withMixer([&](Mixer& mixer) {
        // Comes before the commit, so that a new instance is not charged for time before it could
        // sound. For 16 ms the others move on by 16 * 48 = 768 frames.
        if (!_device && !_suspended) mixer.skip(framesOfMs(elapsedMs));
        ended = mixer.commit();
    });
    // The mutex is free again, so a callback may post or stop sounds. The ended instances belong
    // to this list now and go with it.
    for (const Mixer::Instance& instance : ended) {
        if (instance.voice && instance.voice->isDamaged()) reportProblem("a clip is damaged");
        if (instance.onEnd) instance.onEnd(instance.report);
    }
    return true;
}

bool Engine::loadBank(const std::string& file) {
    return isRunning() && _load(file, _files.find(file));
}

bool Engine::_load(const std::string& file, const std::string& path) {
    auto bank = path.empty() ? nullptr : Bank::parse(engine::FileUtils::getInstance()->getStringFromFile(path));
    if (!bank) {
        reportProblem(file + (path.empty() ? " was not found" : " is damaged"));
        return false;
    }
    // A bank already loaded under this name is kept, so loading it twice succeeds, and a single
    // unload removes it.
    _withMixer([&](Mixer&) { _banks.try_emplace(file, std::move(bank)); });
    return true;
}

bool Engine::unloadBank(const std::string& file) {
    const std::lock_guard lock(_mutex);
    const auto unloaded = _banks.extract(file);
    if (!unloaded) return false;
    // A bank in the map implies a mixer, as `_load` adds one only when a mixer exists. The
    // instances share ownership of the bank, so it stays alive until the last of them is gone.
    for (Mixer::Instance& instance : _mixer->sounding()) {
        if (instance.bank == unloaded.mapped()) instance.voice->stop({});
    }
    return true;
}

void Engine::loadBank(const std::string& file, BankCallback done) {
    // The path and the running state are read here, on the caller's thread, because the mutex does
    // not guard them.
    const auto load = [this, file, path = _files.find(file), runs = isRunning()] { return runs && _load(file, path); };
    _inBackground(file, load, std::move(done));
}

void Engine::unloadBank(const std::string& file, BankCallback done) {
    const auto unload = [this, file] { return unloadBank(file); };
    _inBackground(file, unload, std::move(done));
}

void Engine::_inBackground(const std::string& file, std::function<bool()> work, BankCallback done) {
    const Id bank = idOf(std::string(base::withoutExtension(file)));
    // The future has to be kept, as dropping it would wait for the task on the spot. `render`
    // discards it once it is ready.
    _loaders.push_back(
        std::async(std::launch::async, [bank, work = std::move(work), done = std::move(done)] { done(bank, work()); }));
}

void Engine::registerObject(ObjectId object, const std::string& name) {
    _withMixer([&](Mixer& mixer) {
        // Registering an object again keeps its settings, and an empty name leaves the old one.
        GameObject& registered = mixer.objects[object];
        if (!name.empty()) registered.name = name;
    });
}

void Engine::unregisterObject(ObjectId object) {
    // Without the stop, a loop on an object that is gone would run on in silence and keep its
    // voice.
    stopAll(object);
    _withMixer([&](Mixer& mixer) { mixer.objects.erase(object); });
}

void Engine::setDefaultListener(ObjectId listener) {
    _withMixer([&](Mixer& mixer) { mixer.defaultListener = listener; });
}

void Engine::addListener(ObjectId object, ObjectId listener) {
    _withObject(object, [&](GameObject& found) { found.listeners.insert(listener); });
}

void Engine::removeListener(ObjectId object, ObjectId listener) {
    _withObject(object, [&](GameObject& found) { found.listeners.erase(listener); });
}

void Engine::setOutputVolume(ObjectId object, float volume) {
    _withObject(object, [&](GameObject& found) { found.volume = volume; });
}

void Engine::setPosition(ObjectId object, const Transform& transform) {
    _withObject(object, [&](GameObject& found) { found.transform = transform; });
}

void Engine::setSwitch(std::string_view group, std::string_view value, ObjectId object) {
    _withObject(object, [&](GameObject& found) { found.switches[idOf(group)] = idOf(value); });
}

void Engine::setState(std::string_view group, std::string_view value) {
    _withMixer([&](Mixer& mixer) { mixer.states[idOf(group)] = idOf(value); });
}

void Engine::setParameter(std::string_view name, float value, ObjectId object) {
    if (name == kPanParameter) _withObject(object, [&](GameObject& found) { found.pan = value; });
}

void Engine::setInstanceParameter(std::string_view name, float value, PlayingId id) {
    if (name != kPanParameter) return;
    _withInstances([&](Mixer::Instance& instance) {
        if (instance.report.playingId == id) instance.pan = value;
    });
}

std::optional<GameObject> Engine::findObject(ObjectId object) {
    std::optional<GameObject> copy;
    _withObject(object, [&](const GameObject& found) { copy = found; });
    return copy;
}

PlayingId Engine::post(Id event, ObjectId object, EndCallback onEnd) {
    const std::lock_guard lock(_mutex);
    if (!isRunning() || !_mixer->objects.contains(object)) return kRefused;
    // Banks are searched in the order of their file names, and the first that holds the event
    // wins.
    for (const auto& [file, bank] : _banks) {
        if (!bank->find(event)) continue;
        // The counter wraps around, so the reserved ids are skipped on every pass: 13 is followed
        // by 15, and the largest value by 1.
        do {
            ++_lastPlayingId;
        } while (_lastPlayingId == kRefused || _lastPlayingId == kNoInstance);
        _mixer->post(bank, {object, _lastPlayingId, event}, std::move(onEnd));
        return _lastPlayingId;
    }
    return kRefused;
}

PlayingId Engine::post(std::string_view event, ObjectId object, EndCallback onEnd) {
    return post(idOf(event), object, std::move(onEnd));
}

void Engine::stop(PlayingId id, Fade fade) {
    _withInstances([&](Mixer::Instance& instance) {
        if (instance.report.playingId == id) instance.voice->stop(fade);
    });
}

void Engine::stopAll(ObjectId object) {
    _withInstances([&](Mixer::Instance& instance) {
        if (instance.report.object == object) instance.voice->stop({});
    });
}

void Engine::act(Action action, Id event, ObjectId object, Fade fade) {
    _withInstances([&](Mixer::Instance& instance) {
        if (instance.report.eventId != event || instance.report.object != object) return;
        action == Action::Pause ? instance.voice->pause(fade) : instance.voice->resume(fade);
    });
}

}  // namespace sound
