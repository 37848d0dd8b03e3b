#include "bubble_sdk/Utils/ui/QCoreSpine.h"

#include <cstdlib>
#include <vector>

#include "bubble_sdk/Utils/ui/SpineCache.h"
#include "engine/actions/Actions.h"

using namespace engine;

QCoreSpine* QCoreSpine::createSpine(const std::string& name, float) {
    return createSpine(name + ".skel", name + ".atlas");
}

QCoreSpine* QCoreSpine::createSpine(const std::string& skeletonFile, const std::string& atlasFile) {
    return createWithBinaryFile(skeletonFile, atlasFile, 1);
}

QCoreSpine* QCoreSpine::createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale) {
    return made<QCoreSpine>([&](QCoreSpine& node) {
        node.initWithBinaryFile(skeletonFile, atlasFile, scale);
        node.setContent();
    });
}

QCoreSpine* QCoreSpine::createWithBinaryFile(const std::string& skeletonFile, spine::Atlas* atlas, float scale) {
    return made<QCoreSpine>([&](QCoreSpine& node) {
        node.initWithBinaryFile(skeletonFile, atlas, scale);
        node.setContent();
    });
}

QCoreSpine* QCoreSpine::createShared(const char* atlasFile, const std::string& name, float scale) {
    spine::Atlas* atlas = SpineCache::getInstance()->getAtlasByName(atlasFile, false);
    spine::SkeletonData* data =
        atlas ? SpineCache::getInstance()->getSkeletonDataByName(name + ".skel", atlas) : nullptr;
    return made<QCoreSpine>([&](QCoreSpine& node) {
        if (data) node.initWithSharedData(data, atlas);  // Never from absent data: the node stays empty.
        node.setScale(scale);
        node.setContent();
    });
}

QCoreSpine* QCoreSpine::createSpineBubble(const std::string& name, float scale) {
    return createShared("spine_bubble.atlas", name, scale);
}
QCoreSpine* QCoreSpine::createSpineBubble2(const std::string& name, float scale) {
    return createShared("spine_bubble2.atlas", name, scale);
}
QCoreSpine* QCoreSpine::createSpineUI(const std::string& name, float scale) {
    return createShared("spine_ui.atlas", name, scale);
}

QCoreSpine* QCoreSpine::createWithData(spine::SkeletonData* data, bool ownsData) {
    return made<QCoreSpine>([&](QCoreSpine& node) { node.initWithData(data, ownsData); });
}

void QCoreSpine::setContent() {
    setEventListener([this](spine::TrackEntry* entry, const spine::Event& event) {
        if (!event.getData().getAudioPath().empty() || !_eventCallback) return;
        spine::Event copy = event;
        _eventCallback(entry, event.getData().getName().c_str(), &copy);
    });
}

void QCoreSpine::play(const std::string& name, bool loop, int track) {
    setAnimation(track, name, loop);
}

void QCoreSpine::playQueued(const std::string& name, bool loop, int track) {
    addAnimation(track, name, loop, 0);
}

void QCoreSpine::crossFade(const std::string& name, bool loop, float mix, int track) {
    if (auto* entry = setAnimation(track, name, loop)) entry->setMixDuration(mix);
}

void QCoreSpine::crossFadeQueued(const std::string& name, bool loop, float mix, int track) {
    if (auto* entry = addAnimation(track, name, loop, 0)) entry->setMixDuration(mix);
}

void QCoreSpine::playSpineAnim(const char* name, const std::function<void()>& onComplete, bool removeOnComplete,
                               bool loop, float delay) {
    const std::string animation = name ? name : "";
    if (delay <= 0) return playNow(animation, onComplete, removeOnComplete, loop);
    auto* waiter = Node::create();
    addChild(waiter);
    WeakRef<QCoreSpine> self(this);
    waiter->runAction(Sequence::create(DelayTime::create(delay),
                                       CallFunc::create([self, animation, onComplete, removeOnComplete, loop] {
                                           if (self) self->playNow(animation, onComplete, removeOnComplete, loop);
                                       }),
                                       RemoveSelf::create()));
}

void QCoreSpine::playNow(const std::string& name, const std::function<void()>& onComplete, bool removeOnComplete,
                         bool loop) {
    clearTracks();
    _eventCallback = nullptr;
    auto* entry = setAnimation(0, name, loop);
    if (!entry) return;
    WeakRef<QCoreSpine> self(this);
    entry->setCompleteListener([self, onComplete, removeOnComplete](spine::TrackEntry*) {
        if (onComplete) onComplete();
        if (removeOnComplete && self) self->runAction(RemoveSelf::create());
    });
}

void QCoreSpine::resetVar() {
    clearTracks();
    _eventCallback = nullptr;
}

void QCoreSpine::playRandom(const std::string& prefix) {
    if (prefix.empty() || !getSkeletonData()) return;
    std::vector<const spine::Animation*> matching;
    for (const auto& animation : getSkeletonData()->getAnimations())
        if (animation->name.compare(0, prefix.size(), prefix) == 0) matching.push_back(animation.get());
    if (matching.empty()) return;
    getState()->setAnimation(0, matching[std::rand() % matching.size()], false);
}

float QCoreSpine::getAnimDuration(const std::string& name) const {
    const spine::Animation* animation = findAnimation(name);
    return animation ? animation->duration : 0;
}

const char* QCoreSpine::getRunningAnimName(int track) const {
    const spine::TrackEntry* entry = getCurrent(track);
    return entry && entry->getAnimation() ? entry->getAnimation()->name.c_str() : nullptr;
}
