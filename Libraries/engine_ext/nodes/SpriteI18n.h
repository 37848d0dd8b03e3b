#pragma once

#include "engine/core/Value.h"
#include "engine/render/Sprite.h"

/// A sprite that carries a picture for each language. Whoever fills the table also picks the frame from it.
class SpriteI18n : public engine::Sprite {
public:
    static SpriteI18n* create() { return engine::create<SpriteI18n>(); }

    /// By language code; scene files give a list of two texts, the sheet and the frame's name.
    void setSpriteFrameI18n(const engine::ValueMap& frames) { _framesByLanguage = frames; }
    const engine::ValueMap& getSpriteFrameI18n() const { return _framesByLanguage; }

private:
    engine::ValueMap _framesByLanguage;
};
