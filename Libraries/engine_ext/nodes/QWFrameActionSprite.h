#pragma once

#include "engine/render/Sprite.h"

/// A sprite whose frame is named by a prefix and a number, so that a timeline can play a flip book.
class QWFrameActionSprite : public engine::Sprite {
public:
    static QWFrameActionSprite* create() { return engine::create<QWFrameActionSprite>(); }

    /// The picture changes only with the next index.
    void setFrameNamePrefix(std::string prefix) { _prefix = std::move(prefix); }
    /// Shows "<prefix><index>.png", if there is such a frame.
    void setFrameIndex(int index);
    int getFrameIndex() const { return _index; }

private:
    std::string _prefix;
    int _index = -1;
};
