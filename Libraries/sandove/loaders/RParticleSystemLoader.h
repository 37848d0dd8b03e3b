#pragma once

#include "sandove/loaders/NodeLoader.h"

namespace sandove {

/// Loads the module-based particle node. Its hundred-odd settings go through one table from property name to setter;
/// a name that arrives with another value type than its setter takes is treated as unknown. The picture and the
/// blending are handled apart.
class RParticleSystemLoader : public NodeLoader {
protected:
    engine::Node* createNode(engine::Node* parent, VUZReader& reader) override;

    void onHandlePropTypeFloat(const Property& property, float value) override;
    void onHandlePropTypeInteger(const Property& property, int value) override;
    void onHandlePropTypeIntegerLabeled(const Property& property, int value) override;
    void onHandlePropTypeCheck(const Property& property, bool value) override;
    void onHandlePropTypeSeparatorCheck(const Property& property, bool value) override;
    void onHandlePropTypeFloatXY(const Property& property, Vec2 value) override;
    void onHandlePropTypeFloatXYZ(const Property& property, Vec3 value) override;
    void onHandlePropTypeString(const Property& property, const std::string& value) override;
    void onHandlePropTypeMaterialFile(const Property& property, const std::string& value) override;
    void onHandlePropTypeMinMaxCurveData(const Property& property, const KPS::MinMaxCurveData& value) override;
    void onHandlePropTypeMinMaxGradientData(const Property& property, const KPS::MinMaxGradientData& value) override;
    void onHandlePropTypeEmissionData(const Property& property, const KPS::EmissionData& value) override;
    void onHandlePropTypeSpriteFrame(const Property& property, engine::SpriteFrame* value) override;
    void onHandlePropTypeTexture(const Property& property, engine::Texture* value) override;
    void onHandlePropTypeBlendFunc(const Property& property, engine::BlendFunc value) override;
};

}  // namespace sandove
