#pragma once

#include <functional>
#include <string>

#include "skeleton/Spine3.h"

/// The game's skeleton node: built from skeleton files, or on the shared data of the bubble and UI skeletons; plays
/// by track, calls back on completion (and can then remove itself), and forwards the skeleton's silent events.
class QCoreSpine : public spine::SkeletonAnimation {
public:
    using EventCallback = std::function<void(spine::TrackEntry*, const char*, spine::Event*)>;

    /// NAME.skel with NAME.atlas; the float is not used.
    static QCoreSpine* createSpine(const std::string& name, float unused);
    static QCoreSpine* createSpine(const std::string& skeletonFile, const std::string& atlasFile);
    /// Each call loads its files.
    static QCoreSpine* createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    static QCoreSpine* createWithBinaryFile(const std::string& skeletonFile, spine::Atlas* atlas, float scale);
    /// On the shared atlases "spine_bubble.atlas", "spine_bubble2.atlas" and "spine_ui.atlas": NAME.skel parsed once,
    /// the node scaled by `scale`. A skeleton that does not load gives an empty node.
    static QCoreSpine* createSpineBubble(const std::string& name, float scale);
    static QCoreSpine* createSpineBubble2(const std::string& name, float scale);
    static QCoreSpine* createSpineUI(const std::string& name, float scale);
    /// No event forwarding.
    static QCoreSpine* createWithData(spine::SkeletonData* data, bool ownsData);

    /// Installs the event forwarding.
    void setContent();
    void setEventCallBack(const EventCallback& callback) { _eventCallback = callback; }

    void play(const std::string& name, bool loop, int track);
    void playQueued(const std::string& name, bool loop, int track);
    void crossFade(const std::string& name, bool loop, float mix, int track);
    void crossFadeQueued(const std::string& name, bool loop, float mix, int track);
    /// Clears the tracks and the event callback, then plays `name` on track 0; each completion calls `onComplete`
    /// and, with `removeOnComplete`, removes the node. With a delay, all of that waits that many seconds.
    virtual void playSpineAnim(const char* name, const std::function<void()>& onComplete, bool removeOnComplete,
                               bool loop, float delay);
    /// Clears the tracks and empties the event callback.
    void resetVar();
    /// Plays once, on track 0, a random animation whose name begins with `prefix`; nothing when none does.
    void playRandom(const std::string& prefix);
    /// Seconds; 0 for a name the skeleton lacks.
    float getAnimDuration(const std::string& name) const;
    /// Null when the track plays nothing.
    const char* getRunningAnimName(int track) const;
    void reScaleSkeletonData(spine::SkeletonData*, float) {}

private:
    static QCoreSpine* createShared(const char* atlasFile, const std::string& name, float scale);
    void playNow(const std::string& name, const std::function<void()>& onComplete, bool removeOnComplete, bool loop);

    EventCallback _eventCallback;
};
