#pragma once

#include <string>

#include "bubble/board/BsValue.h"
#include "engine/core/Math.h"

/// The game as element kinds and their views see it.
class BsGameInterface {
public:
    virtual ~BsGameInterface() = default;

    virtual BsValue getValue(const std::string& name) = 0;
    virtual void setValue(const std::string& name, const BsValue& value) = 0;
    virtual BsValue invokeMethod(const std::string& name, const BsValue& args) = 0;
    /// Not negative. The only source of chance that may decide play, because replays record it.
    virtual int getRandom() = 0;
    virtual void playSoundEffect(const std::string& name) = 0;
    virtual void printLog(const std::string& text, const std::string& tag, int level) = 0;
    virtual std::string getNormalBubSpriteName(int color) = 0;
    /// The marks alone that a bubble wears in colour-blind mode, for a cover that hides the bubble's own: one colour's
    /// mark, or a two-coloured bubble's pair where that bubble wears them, the lower colour on the left unless
    /// `swapped`. Empty while the mode is off, and for no colour or more than two.
    virtual std::string getBubbleMarkSpriteName(int color, bool swapped) = 0;
    virtual void playEffect(const engine::Vec2& boardPosition, const std::string& effect,
                            const std::string& timeline) = 0;
};
