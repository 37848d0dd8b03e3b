#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine_ext/services/VuzAudio.h"
#include "sandove/reader/VUZSelectorResolver.h"

/// The records in which node loaders get the values of properties.
namespace sandove {

struct FramePath {
    std::string path;
    /// Whether the path names a frame of a loaded sheet, and not a picture file.
    bool fromSpriteSheet = false;
};

struct BlockData {
    MenuItemSelector selector;
    engine::Ref* target;
};

struct BlockControlData {
    ControlSelector selector;
    engine::Ref* target;
    engine::Control::EventType controlEvents;
    std::string selectorName;
};

/// A callback that its loader has yet to resolve, as only that knows the kind of selector.
struct CallbacksData {
    std::string name;
    engine::Ref* target;
};

struct ColorVariance {
    engine::Color4F color;
    engine::Color4F variance;
};

/// An animation of a skeleton or of a baked one, and a time in it.
struct AnimationFrame {
    std::string animation;
    float time = 0;
    bool loop = true;
};

struct MaterialBall {
    std::string materialBallPath;
    std::map<std::string, float> params;
};

struct WiseEventData {
    std::string bnkFile;
    std::string eventName;
    std::vector<vuzprotocol::AudioParam> params;
    bool force = false;
};

}  // namespace sandove
