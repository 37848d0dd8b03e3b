#pragma once

#include <string>

#include "sandove/reader/VUZNodeProperty.h"
#include "sandove/timeline/VUZKeyframe.h"

namespace sandove {

/// The keyframes of one property of one node in one timeline; or, without a name, one of a timeline's channels.
class VUZSequenceProperty : public engine::Ref {
public:
    explicit VUZSequenceProperty(std::string name = {}, VUZNodeProperty::PropertyType type = {})
        : _name(std::move(name)), _type(type) {}

    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    VUZNodeProperty::PropertyType getType() const { return _type; }
    void setType(VUZNodeProperty::PropertyType type) { _type = type; }
    Keyframes& getKeyframes() { return _keyframes; }
    const Keyframes& getKeyframes() const { return _keyframes; }

private:
    std::string _name;
    VUZNodeProperty::PropertyType _type;
    Keyframes _keyframes;
};

}  // namespace sandove
