#pragma once

#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

/// Process-wide switches that adjust the engine and its extensions. They are set at start-up, before any loader thread
/// exists, and read each time they matter.
class EngineConfig {
public:
    /// Put in front of the file name of an old-format timeline's sound.
    static std::string getSceneEfxPrefix() { return _sceneEfxPrefix; }
    static void setSceneEfxPrefix(std::string value) { _sceneEfxPrefix = std::move(value); }

    /// Whether timelines play their sounds.
    static bool getSceneAudioEnable() { return _sceneAudioEnable; }
    static void setSceneAudioEnable(bool value) { _sceneAudioEnable = value; }

    /// Scenes take frames by name alone, and do not load the sheets named with them.
    static bool getIgnoreScenePath() { return _ignoreScenePath; }
    static void setIgnoreScenePath(bool value) { _ignoreScenePath = value; }

    /// Nodes of old-format scenes cascade their opacity.
    static bool getOpacitySceneEnable() { return _opacitySceneEnable; }
    static void setOpacitySceneEnable(bool value) { _opacitySceneEnable = value; }

    /// Hiding a particle system stops it, and showing it restarts it empty.
    static bool getParticleVisibleReset() { return _particleVisibleReset; }
    static void setParticleVisibleReset(bool value) { _particleVisibleReset = value; }

    /// Particle colours and blending follow the parent's opacity.
    static bool getParticleOpacity() { return _particleOpacity; }
    static void setParticleOpacity(bool value) { _particleOpacity = value; }

    /// Stands in for pictures that cannot be found; empty for none.
    static std::string getDefaultEmptyPic() { return _defaultEmptyPic; }
    static void setDefaultEmptyPic(std::string value) { _defaultEmptyPic = std::move(value); }

    /// Changing a particle cap keeps the emission rate.
    static bool isSceneParticleUseEmitrate() { return _sceneParticleUseEmitrate; }
    static void setSceneParticleUseEmitrate(bool value) { _sceneParticleUseEmitrate = value; }

    /// An unknown frame name is loaded as a picture and becomes a frame.
    static bool getAutoAddSingleImage2Cache() { return _autoAddSingleImage2Cache; }
    static void setAutoAddSingleImage2Cache(bool value) { _autoAddSingleImage2Cache = value; }

    /// A sound plays from the ".ogg" file of its name when there is one.
    static bool isAndroidMp3ReplaceOgg() { return _androidMp3ReplaceOgg; }
    static void setAndroidMp3ReplaceOgg(bool value) { _androidMp3ReplaceOgg = value; }

    /// A missing picture is looked for as ".webp".
    static bool isPictureReplaceWebp() { return _pictureReplaceWebp; }
    static void setPictureReplaceWebp(bool value) { _pictureReplaceWebp = value; }

    /// A missing picture is looked for as ".astc", before ".webp".
    static bool isPictureReplaceAstc() { return _pictureReplaceAstc; }
    static void setPictureReplaceAstc(bool value) { _pictureReplaceAstc = value; }

    /// Hidden particle systems skip their update.
    static bool isParticleUpdateOptimize() { return _particleUpdateOptimize; }
    static void setParticleUpdateOptimize(bool value) { _particleUpdateOptimize = value; }

    /// The lowest API level at which sound effects are kept decoded.
    static int minAudioCacheSupportAndroidSystemVersion() { return _minAudioCacheSupportAndroidSystemVersion; }
    static void setMinAudioCacheSupportAndroidSystemVersion(int value) {
        _minAudioCacheSupportAndroidSystemVersion = value;
    }

    /// Old-format emitters take their picture from "displayFrame" instead of "texture".
    static bool isSceneParticleUseTexturePlist() { return _sceneParticleUseTexturePlist; }
    static void setSceneParticleUseTexturePlist(bool value) { _sceneParticleUseTexturePlist = value; }

    /// Nodes of old-format scenes cascade their colour.
    static bool getColorSceneEnable() { return _colorSceneEnable; }
    static void setColorSceneEnable(bool value) { _colorSceneEnable = value; }

    /// An old-format timeline's sound posts a notification with its play id.
    static bool pushNotificationWhenSceneSoundPlayed() { return _pushNotificationWhenSceneSoundPlayed; }
    static void setPushNotificationWhenSceneSoundPlayed(bool value) { _pushNotificationWhenSceneSoundPlayed = value; }

    /// A texture property makes an old-format emitter's particles move with it.
    static bool isSceneParticlePositionTypeSettable() { return _sceneParticlePositionTypeSettable; }
    static void setSceneParticlePositionTypeSettable(bool value) { _sceneParticlePositionTypeSettable = value; }

    /// For the application's own use; the engine does not read it.
    static bool isAdmobBannerMoveToUpByNumPixels() { return _admobBannerMoveToUpByNumPixels; }
    static void setAdmobBannerMoveToUpByNumPixels(bool value) { _admobBannerMoveToUpByNumPixels = value; }

    /// A frame property makes an old-format emitter's particles move with it.
    static bool isParticlePositionTypeGroupWhenSetTexture() { return _particlePositionTypeGroupWhenSetTexture; }
    static void setParticlePositionTypeGroupWhenSetTexture(bool value) {
        _particlePositionTypeGroupWhenSetTexture = value;
    }

    /// A bitmap font's own size is not divided by the content scale.
    static bool isIgnoreScaleFactor4Label() { return _ignoreScaleFactor4Label; }
    static void setIgnoreScaleFactor4Label(bool value) { _ignoreScaleFactor4Label = value; }

    /// Pictures load in the background on two threads.
    static bool isAddImageAsyncWith2Threads() { return _addImageAsyncWith2Threads; }
    static void setAddImageAsyncWith2Threads(bool value) { _addImageAsyncWith2Threads = value; }

    /// For the application's own use; the engine does not read it.
    static float getMergeScale() { return _mergeScale; }
    static void setMergeScale(float value) { _mergeScale = value; }

    /// Baked-animation files stay whole in memory instead of being read by byte range.
    static bool isCharacterVbCache() { return _characterVbCache; }
    static void setCharacterVbCache(bool value) { _characterVbCache = value; }

    /// A horizontal scroll view never takes a positive offset.
    static bool isScrollViewContentOffsetForceLessThanZero() { return _scrollViewContentOffsetForceLessThanZero; }
    static void setScrollViewContentOffsetForceLessThanZero(bool value) {
        _scrollViewContentOffsetForceLessThanZero = value;
    }

    /// Whether GPU vertex buffers are described once by a vertex array object, which GL ES 2 offers only as an
    /// extension. Without one they point their attributes into the buffer on every draw. The GL view finds out when it
    /// makes its context; forcing the fallback (also by setting BUBBLE_NO_VERTEX_ARRAYS in the environment) keeps the
    /// second path tested.
    static bool supportsShareableVAOs() { return _shareableVAOsSupported && !_shareableVAOsForcedOff; }
    static void setShareableVAOsSupported(bool value) { _shareableVAOsSupported = value; }
    static void setShareableVAOsForcedOff(bool value) { _shareableVAOsForcedOff = value; }

private:
    static inline std::string _sceneEfxPrefix;
    static inline bool _sceneAudioEnable = true;
    static inline bool _ignoreScenePath = false;
    static inline bool _opacitySceneEnable = false;
    static inline bool _particleVisibleReset = false;
    static inline bool _particleOpacity = false;
    static inline std::string _defaultEmptyPic;
    static inline bool _sceneParticleUseEmitrate = false;
    static inline bool _autoAddSingleImage2Cache = false;
    static inline bool _androidMp3ReplaceOgg = false;
    static inline bool _pictureReplaceWebp = false;
    static inline bool _pictureReplaceAstc = false;
    static inline bool _particleUpdateOptimize = false;
    static inline int _minAudioCacheSupportAndroidSystemVersion = 17;
    static inline bool _sceneParticleUseTexturePlist = false;
    static inline bool _colorSceneEnable = false;
    static inline bool _pushNotificationWhenSceneSoundPlayed = false;
    static inline bool _sceneParticlePositionTypeSettable = true;
    static inline bool _admobBannerMoveToUpByNumPixels = false;
    static inline bool _particlePositionTypeGroupWhenSetTexture = true;
    static inline bool _ignoreScaleFactor4Label = false;
    static inline bool _addImageAsyncWith2Threads = false;
    static inline float _mergeScale = 1;
    static inline bool _characterVbCache = true;
    static inline bool _scrollViewContentOffsetForceLessThanZero = false;
    static inline bool _shareableVAOsSupported = false;
    static inline bool _shareableVAOsForcedOff = std::getenv("BUBBLE_NO_VERTEX_ARRAYS") != nullptr;
};

}  // namespace engine
