#pragma once

#include <map>
#include <string>

#include "sandove/timeline/VUZKeyframe.h"

namespace engine {
class ActionInterval;
}

namespace sandove {

/// A motion that is drawn once, as a ".vuzanim" scene with one timeline and one animated node, and then played on any
/// node between any two points: its path is scaled and turned to fit.
class SandoveAnim : public engine::Ref {
public:
    /// Any extension of the name is replaced. Never null: a bad file is logged, and gives the channels that it has.
    static SandoveAnim* createFromAnimFile(const std::string& fileName);

    /// Whether the file was found and read as a scene.
    bool isLoaded() const { return _loaded; }

    /// A new action that plays all channels. With `rotate`, the node faces along the curved parts of the path.
    engine::ActionInterval* getAction(bool rotate) const;

    /// In the parent of the node that is to move. They start as the ends of the drawn path.
    engine::Vec2 startPoint{0};
    engine::Vec2 endPoint{0};
    /// Seconds.
    float duration = 0;

private:
    void load(const std::string& path);
    void addChannel(const std::string& property, const Keyframes& keys, const engine::Value& baseValue);
    engine::ActionInterval* positionStep(const Keyframes& path, const VUZKeyframe& from, const VUZKeyframe& to,
                                         bool rotate) const;
    /// Where a point of the drawn path lies once that runs from the start point to the end point.
    engine::Vec2 _getControlPoint(const Keyframes& path, engine::Vec2 point) const;

    /// By property name; none is empty.
    std::map<std::string, Keyframes> _channels;
    bool _loaded = false;
};

}  // namespace sandove
