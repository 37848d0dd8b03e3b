/*
 * Creates a VideoPlayer and applies its file, playback and display properties, passing a property
 * whose name it does not know to the same handler of NodeLoader.
 */
#include "sandove/loaders/VideoPlayerLoader.h"

#include "engine/widgets/VideoPlayer.h"

namespace sandove {

using namespace engine;

Node* VideoPlayerLoader::createNode(Node*, VUZReader&) {
    return VideoPlayer::create();
}

void VideoPlayerLoader::onHandlePropTypeVideoFile(const Property& property, const std::string& value) {
    if (property.name == "videoFile") return property.as<VideoPlayer>().setFileName(value);
    NodeLoader::onHandlePropTypeVideoFile(property, value);
}

void VideoPlayerLoader::onHandlePropTypeSkelFrame(const Property& property, const AnimationFrame& value) {
    // The name "frame" is accepted and dropped here, so it does not reach NodeLoader's handler.
    if (property.name != "frame") NodeLoader::onHandlePropTypeSkelFrame(property, value);
}

void VideoPlayerLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    auto& video = property.as<VideoPlayer>();
    if (property.name == "keepAspectRatio") return video.setKeepAspectRatioEnabled(value);
    if (property.name == "fullScreen") return video.setFullScreenEnabled(value);
    if (property.name != "autoPlay") return NodeLoader::onHandlePropTypeCheck(property, value);
    // The flag is stored first, and then the player is brought into line with it: false pauses it,
    // true starts it unless it is already playing.
    video.setAutoPlay(value);
    if (!value) return video.pause();
    if (!video.isPlaying()) video.play();
}

}  // namespace sandove
