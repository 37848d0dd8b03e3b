#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// The properties of both kinds of point emitter, apart from their picture.
class EmitterLoader : public NodeLoader {
protected:
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeInteger(const Property& property, int value) override;
    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypePoint(const Property& property, Vec2 value) override;
    void onHandlePropTypeFloatVar(const Property& property, Vec2 value) override;
    void onHandlePropTypeColor4FVar(const Property& property, const ColorVariance& value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
};

/// Loads the engine's emitter. A "texture" that is neither a frame nor a picture throws SceneError.
class ParticleSystemQuadLoader : public EmitterLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeTexture(const Property& property, engine::Texture* value) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
};

/// Loads QVNParticleSystemQuad. A "texture" that is no picture throws SceneError.
class QVNParticleSystemQuadLoader : public EmitterLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;
    void onHandlePropTypeTexture(const Property& property, engine::Texture* value) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
};

}  // namespace sandove
