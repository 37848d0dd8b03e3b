#pragma once

#include <string>
#include <vector>

#include "sound/Engine.h"

/// Brings the sound engine up and down, and tells it where the banks lie.
class KvfSound {
public:
    static constexpr sound::ObjectId kListenerId = 1;

    static KvfSound* GetInstance();

    /// `folder` holds "Init.bnk". After a failed step nothing runs; when only that bank fails, the engine stays up.
    bool Initialize(const std::string& folder);
    /// Also destroys this object: the next one is fresh and unstarted.
    void Terminate();
    bool Update();
    /// False when the path was known already.
    bool AddSearchPath(const std::string& path);

    static uint32_t GetDefaultAudioDeviceSharesetId() { return sound::idOf(GetSupportedAudioDeviceSharesets()[0]); }
    static uint32_t GetSpatialAudioSharesetId() { return 0; }
    static uint32_t GetDefaultAudioDeviceId() { return 0; }
    static const std::vector<std::string>& GetSupportedAudioDeviceSharesets();
    static bool isCommunicationEnabled() { return true; }

private:
    KvfSound() = default;

    void generateDefaultSettings() { _settings = {}; }
    bool _init();
    bool initComponents();

    sound::Engine& _engine = *sound::Engine::getInstance();
    sound::Engine::Settings _settings;
    std::vector<std::string> _searchPaths;
};
