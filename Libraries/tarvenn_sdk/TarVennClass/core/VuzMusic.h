#pragma once

namespace tarvenn {

/// The game's music control, as the arbiter sees it.
class VuzMusicDelegate {
public:
    virtual ~VuzMusicDelegate() = default;

    virtual void pauseGameMusic() = 0;
    virtual void resumeGameMusic() = 0;
    /// The player has switched the game's sound off.
    virtual bool isGameMuted() = 0;
};

/// Decides who may make sound: the game's music, a full-screen ad, or another app that is playing already. Main thread
/// only.
class VuzMusic {
public:
    static VuzMusic* getInstance();

    /// The delegate is borrowed. Without one, only the ads are muted and unmuted.
    void setDelegate(VuzMusicDelegate* delegate) { _delegate = delegate; }
    /// While off, the four hooks below do nothing. On from the start.
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

    bool isCanPlayGameMusic() const { return !_isOtherAppPlaying || _playsOverOtherApps; }

    void onGameLaunch();
    void onAppBecomeActive();
    void onAdShowStart();
    void onAdShowClosed();

private:
    VuzMusic();

    /// Starts over: the game's music gives way again, and the other apps' music is looked at afresh.
    void _init();
    bool _isGameMuted() const { return _delegate && _delegate->isGameMuted(); }
    void _delegatePauseGameMusic();
    void _delegateResumeGameMusic();
    void _setupGameMusicStatus();
    void _setAdMuted(bool muted);
    void _check3rdAppMusicStatus();

    VuzMusicDelegate* _delegate = nullptr;
    /// Whether the game's music would go on while another app plays. Nothing sets it.
    bool _playsOverOtherApps = false;
    /// As last observed.
    bool _isOtherAppPlaying;
    bool _enabled = true;
};

}  // namespace tarvenn
