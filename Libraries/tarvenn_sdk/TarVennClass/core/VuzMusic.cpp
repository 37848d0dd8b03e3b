#include "tarvenn_sdk/TarVennClass/core/VuzMusic.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace tarvenn {

VuzMusic* VuzMusic::getInstance() {
    static auto* instance = new VuzMusic;
    return instance;
}

VuzMusic::VuzMusic() : _isOtherAppPlaying(TarvennPlatform::is3rdAppMusicPlaying()) {}

void VuzMusic::_init() {
    _playsOverOtherApps = false;
    _isOtherAppPlaying = TarvennPlatform::is3rdAppMusicPlaying();
}

void VuzMusic::onGameLaunch() {
    if (_enabled) _setAdMuted(TarvennPlatform::is3rdAppMusicPlaying() || _isGameMuted());
}

void VuzMusic::onAppBecomeActive() {
    if (_enabled && TarvennPlatform::is3rdAppMusicPlaying() != _isOtherAppPlaying) _check3rdAppMusicStatus();
}

void VuzMusic::onAdShowStart() {
    if (_enabled) _delegatePauseGameMusic();
}

void VuzMusic::onAdShowClosed() {
    if (_enabled) _setupGameMusicStatus();
}

void VuzMusic::_delegatePauseGameMusic() {
    if (_delegate) _delegate->pauseGameMusic();
}

void VuzMusic::_delegateResumeGameMusic() {
    if (_delegate && !_isGameMuted()) _delegate->resumeGameMusic();
}

void VuzMusic::_setupGameMusicStatus() {
    if (TarvennPlatform::is3rdAppMusicPlaying() && !_playsOverOtherApps) {
        _delegatePauseGameMusic();
    } else {
        _delegateResumeGameMusic();
    }
}

void VuzMusic::_setAdMuted(bool muted) {
    if (!muted && _isGameMuted()) return;
    ad::AdUtils::shared()->setMuteAd(muted);
}

void VuzMusic::_check3rdAppMusicStatus() {
    _setupGameMusicStatus();
    const bool isPlaying = TarvennPlatform::is3rdAppMusicPlaying();
    if (isPlaying == _isOtherAppPlaying) return;
    _setAdMuted(isPlaying);
    _isOtherAppPlaying = isPlaying;
}

}  // namespace tarvenn
