/*
 * Declares the loader that makes a video player and handles its file, frame and check properties,
 * leaving other names to the handlers of NodeLoader.
 */
#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads video players.
class VideoPlayerLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeVideoFile(const Property& property, const std::string& value) override;
    void onHandlePropTypeSkelFrame(const Property& property, const AnimationFrame& value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
};

}  // namespace sandove
