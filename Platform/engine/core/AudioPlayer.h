#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Plays plain sound files by name, for scenes that bring their own. It is silent until the sound layer gives it an
/// output. Main thread only.
class AudioPlayer {
public:
    static constexpr int kInvalidId = -1;

    /// What turns files into sound. Its paths are full paths of files that exist, and its volumes lie in [0, 1].
    class Output {
    public:
        virtual ~Output() = default;
        virtual int play(const std::string& path, bool loop, float volume) = 0;
        virtual void stop(int id) = 0;
        /// Decodes the file and keeps it; false when it is no sound.
        virtual bool preload(const std::string& path) = 0;
        virtual void uncache(const std::string& path) = 0;
    };

    static AudioPlayer* getInstance();

    void setOutput(std::unique_ptr<Output> output) { _output = std::move(output); }
    /// The device's Android API level, if it has one. Below the level that the engine switch names, nothing is kept
    /// decoded and every preload succeeds.
    void setSystemVersion(int apiLevel) { _systemVersion = apiLevel; }

    /// A play id, or kInvalidId. The volume is kept within [0, 1]; one that is no number plays silent.
    int play(const std::string& name, bool loop = false, float volume = 1);
    void stop(int id);
    /// `done` runs in a later step, also on failure.
    void preload(const std::string& name, std::function<void(bool loaded)> done = {});
    void uncache(const std::string& name);

private:
    bool _keepsDecodedSounds() const;

    std::unique_ptr<Output> _output;
    int _systemVersion = 0;
};

}  // namespace engine
