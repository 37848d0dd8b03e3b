#include "audio/KvfSound.h"

#include <algorithm>

namespace {

KvfSound* instance = nullptr;

}  // namespace

KvfSound* KvfSound::GetInstance() {
    if (!instance) instance = new KvfSound;
    return instance;
}

bool KvfSound::Initialize(const std::string& folder) {
    _searchPaths.push_back(folder);
    generateDefaultSettings();
    return _init();
}

bool KvfSound::_init() {
    if (!initComponents() || !_engine.files().setLanguage("English(US)")) {
        // The engine stops, but this instance and its search paths stay, where discarding it here would delete the
        // object whose `Initialize` is still running, under the pointer that its caller took from `GetInstance`. A
        // stopped engine does nothing, as a fresh unstarted one would, and `Terminate` still discards it.
        _engine.terminate();
        _engine.reportProblem("the sound engine did not start");
        return false;
    }
    _engine.files().addBasePath(_searchPaths.front());
    return _engine.loadBank("Init.bnk");
}

bool KvfSound::initComponents() {
    using enum sound::Engine::Step;
    for (const auto step : {Memory, Streams, FileIo, Sound, Music}) {
        if (!_engine.start(step, _settings)) return false;
    }
    _engine.openLink("Vuzwise App Project");
    _engine.registerObject(kListenerId, "Listener (Default)");
    _engine.setDefaultListener(kListenerId);
    return true;
}

void KvfSound::Terminate() {
    _engine.terminate();
    delete std::exchange(instance, nullptr);
}

bool KvfSound::Update() {
    return _engine.render();
}

bool KvfSound::AddSearchPath(const std::string& path) {
    if (std::ranges::count(_searchPaths, path) > 0) return false;
    if (_engine.files().addBasePath(path)) _searchPaths.push_back(path);
    return true;
}

const std::vector<std::string>& KvfSound::GetSupportedAudioDeviceSharesets() {
    static const std::vector<std::string> names{"System"};
    return names;
}
