/*
 * Gives outside code access to the settings of a particle system by forwarding to its modules, its
 * renderer data and readOnlyState. Plain values are stored directly, while curves, gradients and
 * emission data pass through the Transfer members at the end, which convert between the exchange
 * types and the modules' own. A few setters do more: the frame name setters mark the frame list
 * dirty, setRendererScale keeps two copies equal, and setLengthInSec replaces values that are not
 * finite. setEmissionModuleBurstData also sizes particle memory from the lifetime, rate and
 * particle limit held at that moment, so those belong before it.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/SpriteFrame.h"
#include "particles/modules/ClampVelocityModule.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/ExternalForcesModule.h"
#include "particles/modules/RotationModules.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/modules/UVModule.h"
#include "particles/modules/VelocityModules.h"
#include "particles/render/ParticleSystemRenderer.h"
#include "particles/system/ParticleSceneValues.h"
#include "particles/system/RParticleSystem.h"

namespace KPS {

// Changes just the flag; the curve stays in the module, so switching off and on again loses no
// settings.
void RParticleSystem::setRotationModuleEnabled(bool value) {
    rotationModule->enabled = value;
}

bool RParticleSystem::getRotationModuleEnabled() const {
    return rotationModule->enabled;
}

// The curve is converted into the module's existing object rather than replacing the module, so
// the enabled flag is left alone.
void RParticleSystem::setRotationModuleRate(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(rotationModule->curve, value);
}

// Fills a new data object on each call. Editing the result does not reach the module until it is
// passed back to the setter.
MinMaxCurveData RParticleSystem::getRotationModuleRate() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(rotationModule->curve, data);
    return data;
}

void RParticleSystem::setSubEmitterModuleEnabled(bool value) {
    subEmitterModule->enabled = value;
}

bool RParticleSystem::getSubEmitterModuleEnabled() const {
    return subEmitterModule->enabled;
}

// Held as a plain integer and not checked against a set of known types here.
void RParticleSystem::setSubEmitterModuleSubEmitterType(int32_t value) {
    subEmitterModule->subEmitterType = value;
}

int32_t RParticleSystem::getSubEmitterModuleSubEmitterType() const {
    return subEmitterModule->subEmitterType;
}

// The inherit options go through SetInherit and GetInherit with a kInherit constant instead of
// having a bool field each. RecordEmit tests the same constants in a record's inheritBits.
void RParticleSystem::setSubEmitterModuleInheritColor(bool value) {
    subEmitterModule->SetInherit(kInheritColor, value);
}

bool RParticleSystem::getSubEmitterModuleInheritColor() const {
    return subEmitterModule->GetInherit(kInheritColor);
}

// What is inherited is the parent's size at the moment of emission, after its enabled size
// modules, not its start size.
void RParticleSystem::setSubEmitterModuleInheritSize(bool value) {
    subEmitterModule->SetInherit(kInheritSize, value);
}

bool RParticleSystem::getSubEmitterModuleInheritSize() const {
    return subEmitterModule->GetInherit(kInheritSize);
}

// One option covers two values: RecordEmit hands over both the rotation angle and the axis of
// rotation.
void RParticleSystem::setSubEmitterModuleInheritRotation(bool value) {
    subEmitterModule->SetInherit(kInheritRotation, value);
}

bool RParticleSystem::getSubEmitterModuleInheritRotation() const {
    return subEmitterModule->GetInherit(kInheritRotation);
}

// The inherited value is the parent's lifetime field, which counts down. A parent that started
// with 5 and is 2 old passes on 3.
void RParticleSystem::setSubEmitterModuleInheritLifetime(bool value) {
    subEmitterModule->SetInherit(kInheritLifetime, value);
}

bool RParticleSystem::getSubEmitterModuleInheritLifetime() const {
    return subEmitterModule->GetInherit(kInheritLifetime);
}

// Despite the name, RecordEmit passes on the emission time it was called with, not the emitter's
// total duration. For a birth record that is the time since the start delay; for a death record it
// is 0.
void RParticleSystem::setSubEmitterModuleInheritDuration(bool value) {
    subEmitterModule->SetInherit(kInheritDuration, value);
}

bool RParticleSystem::getSubEmitterModuleInheritDuration() const {
    return subEmitterModule->GetInherit(kInheritDuration);
}

void RParticleSystem::setExternalForcesModuleEnabled(bool value) {
    externalForcesModule->enabled = value;
}

bool RParticleSystem::getExternalForcesModuleEnabled() const {
    return externalForcesModule->enabled;
}

// Independent of the enabled flag, so a multiplier set while the module is off is kept for later.
void RParticleSystem::setExternalForcesModuleMultiplier(float value) {
    externalForcesModule->multiplier = value;
}

float RParticleSystem::getExternalForcesModuleMultiplier() const {
    return externalForcesModule->multiplier;
}

void RParticleSystem::setRotationBySpeedModuleEnabled(bool value) {
    rotationBySpeedModule->enabled = value;
}

bool RParticleSystem::getRotationBySpeedModuleEnabled() const {
    return rotationBySpeedModule->enabled;
}

void RParticleSystem::setRotationBySpeedModuleCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(rotationBySpeedModule->curve, value);
}

MinMaxCurveData RParticleSystem::getRotationBySpeedModuleCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(rotationBySpeedModule->curve, data);
    return data;
}

// Both ends of the range are stored together and in the order given; they are not sorted here.
void RParticleSystem::setRotationBySpeedModuleRange(const Vector2f& value) {
    rotationBySpeedModule->range = value;
}

// Refers to the module's own field, so a held reference shows later changes by the setter and must
// not outlive the module. Copy it to keep an old value.
const Vector2f& RParticleSystem::getRotationBySpeedModuleRange() const {
    return rotationBySpeedModule->range;
}

void RParticleSystem::setVelocityModuleEnabled(bool value) {
    velocityModule->enabled = value;
}

bool RParticleSystem::getVelocityModuleEnabled() const {
    return velocityModule->enabled;
}

// The axes are separate curves with a setter each. Replacing the whole velocity takes three calls,
// and between them the module holds a mix of old and new axes.
void RParticleSystem::setVelocityModuleXCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(velocityModule->x, value);
}

MinMaxCurveData RParticleSystem::getVelocityModuleXCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(velocityModule->x, data);
    return data;
}

void RParticleSystem::setVelocityModuleYCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(velocityModule->y, value);
}

MinMaxCurveData RParticleSystem::getVelocityModuleYCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(velocityModule->y, data);
    return data;
}

void RParticleSystem::setVelocityModuleZCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(velocityModule->z, value);
}

MinMaxCurveData RParticleSystem::getVelocityModuleZCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(velocityModule->z, data);
    return data;
}

// Just changes how the curves are to be read; the stored x, y and z values are not converted to
// the other space.
void RParticleSystem::setVelocityModuleInWorldSpace(bool value) {
    velocityModule->inWorldSpace = value;
}

bool RParticleSystem::getVelocityModuleInWorldSpace() const {
    return velocityModule->inWorldSpace;
}

void RParticleSystem::setForceModuleEnabled(bool value) {
    forceModule->enabled = value;
}

bool RParticleSystem::getForceModuleEnabled() const {
    return forceModule->enabled;
}

// As with the velocity module, one axis is replaced and the other two keep their curves.
void RParticleSystem::setForceModuleXCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(forceModule->x, value);
}

MinMaxCurveData RParticleSystem::getForceModuleXCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(forceModule->x, data);
    return data;
}

void RParticleSystem::setForceModuleYCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(forceModule->y, value);
}

MinMaxCurveData RParticleSystem::getForceModuleYCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(forceModule->y, data);
    return data;
}

void RParticleSystem::setForceModuleZCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(forceModule->z, value);
}

MinMaxCurveData RParticleSystem::getForceModuleZCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(forceModule->z, data);
    return data;
}

// Separate from the velocity module's flag of the same name, so forces and velocities can be given
// in different spaces.
void RParticleSystem::setForceModuleInWorldSpace(bool value) {
    forceModule->inWorldSpace = value;
}

bool RParticleSystem::getForceModuleInWorldSpace() const {
    return forceModule->inWorldSpace;
}

void RParticleSystem::setForceModuleRandomizePerFrame(bool value) {
    forceModule->randomizePerFrame = value;
}

bool RParticleSystem::getForceModuleRandomizePerFrame() const {
    return forceModule->randomizePerFrame;
}

void RParticleSystem::setClampVelocityModuleEnabled(bool value) {
    clampVelocityModule->enabled = value;
}

bool RParticleSystem::getClampVelocityModuleEnabled() const {
    return clampVelocityModule->enabled;
}

// The per-axis limits are stored beside the single magnitude limit, and setting one kind does not
// clear the other.
void RParticleSystem::setClampVelocityModuleXCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(clampVelocityModule->x, value);
}

MinMaxCurveData RParticleSystem::getClampVelocityModuleXCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(clampVelocityModule->x, data);
    return data;
}

void RParticleSystem::setClampVelocityModuleYCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(clampVelocityModule->y, value);
}

MinMaxCurveData RParticleSystem::getClampVelocityModuleYCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(clampVelocityModule->y, data);
    return data;
}

void RParticleSystem::setClampVelocityModuleZCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(clampVelocityModule->z, value);
}

MinMaxCurveData RParticleSystem::getClampVelocityModuleZCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(clampVelocityModule->z, data);
    return data;
}

void RParticleSystem::setClampVelocityModuleMagnitude(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(clampVelocityModule->magnitude, value);
}

MinMaxCurveData RParticleSystem::getClampVelocityModuleMagnitude() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(clampVelocityModule->magnitude, data);
    return data;
}

void RParticleSystem::setClampVelocityModuleDrag(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(clampVelocityModule->drag, value);
}

MinMaxCurveData RParticleSystem::getClampVelocityModuleDrag() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(clampVelocityModule->drag, data);
    return data;
}

void RParticleSystem::setClampVelocityModuleInWorldSpace(bool value) {
    clampVelocityModule->inWorldSpace = value;
}

bool RParticleSystem::getClampVelocityModuleInWorldSpace() const {
    return clampVelocityModule->inWorldSpace;
}

// Flips the flag without touching either the axis curves or the magnitude curve, so both sets
// survive switching back and forth.
void RParticleSystem::setClampVelocityModuleSeparateAxis(bool value) {
    clampVelocityModule->separateAxis = value;
}

bool RParticleSystem::getClampVelocityModuleSeparateAxis() const {
    return clampVelocityModule->separateAxis;
}

// Independent of the velocity option below; both can be on at the same time.
void RParticleSystem::setClampVelocityModuleMultiplyDragByParticleSize(bool value) {
    clampVelocityModule->multiplyDragByParticleSize = value;
}

bool RParticleSystem::getClampVelocityModuleMultiplyDragByParticleSize() const {
    return clampVelocityModule->multiplyDragByParticleSize;
}

void RParticleSystem::setClampVelocityModuleMultiplyDragByParticleVelocity(bool value) {
    clampVelocityModule->multiplyDragByParticleVelocity = value;
}

bool RParticleSystem::getClampVelocityModuleMultiplyDragByParticleVelocity() const {
    return clampVelocityModule->multiplyDragByParticleVelocity;
}

// A single number for the whole module, not a curve, and stored without clamping.
void RParticleSystem::setClampVelocityModuleDampen(float value) {
    clampVelocityModule->dampen = value;
}

float RParticleSystem::getClampVelocityModuleDampen() const {
    return clampVelocityModule->dampen;
}

void RParticleSystem::setSizeModuleEnabled(bool value) {
    sizeModule->enabled = value;
}

bool RParticleSystem::getSizeModuleEnabled() const {
    return sizeModule->enabled;
}

// When this module is enabled, RecordEmit also applies it to a parent's size before a child
// inherits it, so a new curve can affect sub-emitters too.
void RParticleSystem::setSizeModuleCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(sizeModule->curve, value);
}

MinMaxCurveData RParticleSystem::getSizeModuleCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(sizeModule->curve, data);
    return data;
}

void RParticleSystem::setColorModuleEnabled(bool value) {
    colorModule->enabled = value;
}

bool RParticleSystem::getColorModuleEnabled() const {
    return colorModule->enabled;
}

// Gradients follow the same pattern as curves: converted into the module's object on the way in,
// and into a new data object on the way out.
void RParticleSystem::setColorModuleGradient(const MinMaxGradientData& value) {
    TransferMinMaxGradientFromData(colorModule->gradient, value);
}

MinMaxGradientData RParticleSystem::getColorModuleGradient() const {
    MinMaxGradientData data;
    TransferMinMaxGradientToData(colorModule->gradient, data);
    return data;
}

void RParticleSystem::setUVModuleEnabled(bool value) {
    uvModule->enabled = value;
}

bool RParticleSystem::getUVModuleEnabled() const {
    return uvModule->enabled;
}

// The curve lands in frameOverTime; the other animation settings, such as cycles and the tile
// counts, are kept apart from it.
void RParticleSystem::setUVModuleCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(uvModule->frameOverTime, value);
}

MinMaxCurveData RParticleSystem::getUVModuleCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(uvModule->frameOverTime, data);
    return data;
}

// Set separately from tilesY, so changing the grid takes two calls.
void RParticleSystem::setUVModuleTilesX(int32_t value) {
    uvModule->tilesX = value;
}

int32_t RParticleSystem::getUVModuleTilesX() const {
    return uvModule->tilesX;
}

void RParticleSystem::setUVModuleTilesY(int32_t value) {
    uvModule->tilesY = value;
}

int32_t RParticleSystem::getUVModuleTilesY() const {
    return uvModule->tilesY;
}

// Like the other mode settings here, an integer passed through as given; the meaning of its values
// is left to the module.
void RParticleSystem::setUVModuleAnimationType(int32_t value) {
    uvModule->animationType = value;
}

int32_t RParticleSystem::getUVModuleAnimationType() const {
    return uvModule->animationType;
}

void RParticleSystem::setUVModuleRowIndex(int32_t value) {
    uvModule->rowIndex = value;
}

int32_t RParticleSystem::getUVModuleRowIndex() const {
    return uvModule->rowIndex;
}

void RParticleSystem::setUVModuleCycles(float value) {
    uvModule->cycles = value;
}

float RParticleSystem::getUVModuleCycles() const {
    return uvModule->cycles;
}

void RParticleSystem::setUVModuleRandomRow(bool value) {
    uvModule->randomRow = value;
}

bool RParticleSystem::getUVModuleRandomRow() const {
    return uvModule->randomRow;
}

void RParticleSystem::setUVModuleMode(int32_t value) {
    uvModule->mode = value;
}

int32_t RParticleSystem::getUVModuleMode() const {
    return uvModule->mode;
}

// An unchanged prefix returns early, so setting the same value repeatedly does not mark the frames
// dirty. A real change sets framesDirty, which tells the module that frames found under the old
// name are out of date.
void RParticleSystem::setUVModuleFrameNamePrefix(const std::string& value) {
    if (uvModule->frameNamePrefix == value) return;
    uvModule->frameNamePrefix = value;
    uvModule->framesDirty = true;
}

// Returns the module's own string without a copy, so the reference follows later changes of the
// prefix.
const std::string& RParticleSystem::getUVModuleFrameNamePrefix() const {
    return uvModule->frameNamePrefix;
}

// Follows the same rule as the prefix: going from 1 to 3 sets framesDirty, and setting 3 again
// does nothing.
void RParticleSystem::setUVModuleFrameStartIndex(int32_t value) {
    if (uvModule->frameStartIndex == value) return;
    uvModule->frameStartIndex = value;
    uvModule->framesDirty = true;
}

int32_t RParticleSystem::getUVModuleFrameStartIndex() const {
    return uvModule->frameStartIndex;
}

// Changing prefix, start and end in a row sets the one flag up to three times. The setters do no
// frame lookup themselves, so the order of the three calls does not matter.
void RParticleSystem::setUVModuleFrameEndIndex(int32_t value) {
    if (uvModule->frameEndIndex == value) return;
    uvModule->frameEndIndex = value;
    uvModule->framesDirty = true;
}

int32_t RParticleSystem::getUVModuleFrameEndIndex() const {
    return uvModule->frameEndIndex;
}

void RParticleSystem::setSizeBySpeedModuleEnabled(bool value) {
    sizeBySpeedModule->enabled = value;
}

bool RParticleSystem::getSizeBySpeedModuleEnabled() const {
    return sizeBySpeedModule->enabled;
}

void RParticleSystem::setSizeBySpeedModuleCurve(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(sizeBySpeedModule->curve, value);
}

MinMaxCurveData RParticleSystem::getSizeBySpeedModuleCurve() const {
    MinMaxCurveData data;
    TransferMinMaxCurveToData(sizeBySpeedModule->curve, data);
    return data;
}

// Set apart from the curve, so either can be changed without giving the other again.
void RParticleSystem::setSizeBySpeedModuleRange(const Vector2f& value) {
    sizeBySpeedModule->range = value;
}

const Vector2f& RParticleSystem::getSizeBySpeedModuleRange() const {
    return sizeBySpeedModule->range;
}

void RParticleSystem::setColorBySpeedModuleEnabled(bool value) {
    colorBySpeedModule->enabled = value;
}

bool RParticleSystem::getColorBySpeedModuleEnabled() const {
    return colorBySpeedModule->enabled;
}

// When enabled, this gradient is applied after the colour module's for an inherited colour, so it
// acts on a colour already changed.
void RParticleSystem::setColorBySpeedModuleGradient(const MinMaxGradientData& value) {
    TransferMinMaxGradientFromData(colorBySpeedModule->gradient, value);
}

MinMaxGradientData RParticleSystem::getColorBySpeedModuleGradient() const {
    MinMaxGradientData data;
    TransferMinMaxGradientToData(colorBySpeedModule->gradient, data);
    return data;
}

void RParticleSystem::setColorBySpeedModuleRange(const Vector2f& value) {
    colorBySpeedModule->range = value;
}

const Vector2f& RParticleSystem::getColorBySpeedModuleRange() const {
    return colorBySpeedModule->range;
}

// The renderer settings live in the renderer's data member, so the renderer must exist before
// these accessors are called.
void RParticleSystem::setRendererOrthographic(bool value) {
    renderer->data.orthographic = value;
}

bool RParticleSystem::getRendererOrthographic() const {
    return renderer->data.orthographic;
}

void RParticleSystem::setRendererRenderMode(int32_t value) {
    renderer->data.m_RenderMode = value;
}

int32_t RParticleSystem::getRendererRenderMode() const {
    return renderer->data.m_RenderMode;
}

void RParticleSystem::setRendererSortMode(int32_t value) {
    renderer->data.m_SortMode = value;
}

int32_t RParticleSystem::getRendererSortMode() const {
    return renderer->data.m_SortMode;
}

void RParticleSystem::setRendererMaxParticleSize(float value) {
    renderer->data.m_MaxParticleSize = value;
}

float RParticleSystem::getRendererMaxParticleSize() const {
    return renderer->data.m_MaxParticleSize;
}

void RParticleSystem::setRendererCameraVelocityScale(float value) {
    renderer->data.m_CameraVelocityScale = value;
}

float RParticleSystem::getRendererCameraVelocityScale() const {
    return renderer->data.m_CameraVelocityScale;
}

// Distinct from m_CameraVelocityScale, which has its own setter; neither changes the other.
void RParticleSystem::setRendererVelocityScale(float value) {
    renderer->data.m_VelocityScale = value;
}

float RParticleSystem::getRendererVelocityScale() const {
    return renderer->data.m_VelocityScale;
}

void RParticleSystem::setRendererLengthScale(float value) {
    renderer->data.m_LengthScale = value;
}

float RParticleSystem::getRendererLengthScale() const {
    return renderer->data.m_LengthScale;
}

void RParticleSystem::setRendererNormalDirection(float value) {
    renderer->data.m_NormalDirection = value;
}

float RParticleSystem::getRendererNormalDirection() const {
    return renderer->data.m_NormalDirection;
}

// Finite values, including zero and negative ones, pass unchanged. That is why
// RParticleSystem::Emit checks for a length above 0 before it wraps time with fmod.
void RParticleSystem::setLengthInSec(float value) {
    // Stored as given, but for a length that is no finite number, which the steps cannot count down: NaN is the
    // default length and an infinity the nearest end of the lengths a file may give.
    if (std::isnan(value)) value = ParticleSystemReadOnlyState::kDefaultLength;
    // NaN has already been replaced above. Here plus infinity becomes kMaxLength and minus
    // infinity kMinLength; the clamp stays inside the test so that finite lengths outside those
    // limits are kept.
    if (std::isinf(value)) {
        value = std::clamp(value, ParticleSystemReadOnlyState::kMinLength, ParticleSystemReadOnlyState::kMaxLength);
    }
    readOnlyState->lengthInSec = value;
}

// Delay of the system itself. Sub-emitter records carry a startDelay of their own, which
// SubModule::Update subtracts from the parent particle's age.
void RParticleSystem::setStartDelay(float value) {
    readOnlyState->startDelay = value;
}

void RParticleSystem::setSpeed(float value) {
    readOnlyState->speed = value;
}

// Particles keep a seed each in their own store, and those already emitted are not reseeded here.
void RParticleSystem::setRandomSeed(uint32_t value) {
    readOnlyState->randomSeed = value;
}

// Besides the system's own playback, this decides whether RParticleSystem::Emit wraps a command's
// time into the length: at length 5, time 7.5 becomes 2.5.
void RParticleSystem::setLooping(bool value) {
    readOnlyState->looping = value;
}

void RParticleSystem::setPrewarm(bool value) {
    readOnlyState->prewarm = value;
}

void RParticleSystem::setScalingMode(int32_t value) {
    readOnlyState->scalingMode = value;
}

void RParticleSystem::setPlayOnAwake(bool value) {
    readOnlyState->playOnAwake = value;
}

// Stored as moveWithTransform. When it is set, RParticleSystem::Emit converts position and
// velocity with worldToLocal before starting particles; particles that already exist are not
// converted here.
void RParticleSystem::setUseLocalSpace(bool value) {
    readOnlyState->moveWithTransform = value;
}

// The peak of this curve feeds the memory estimate in setEmissionModuleBurstData. Changing it
// later does not redo that estimate.
void RParticleSystem::setInitialModuleLifetime(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(initial.startLifetime, value);
}

void RParticleSystem::setInitialModuleSpeed(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(initial.startSpeed, value);
}

void RParticleSystem::setInitialModuleSize(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(initial.startSize, value);
}

void RParticleSystem::setInitialModuleRotation(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(initial.startRotation, value);
}

void RParticleSystem::setInitialModuleColor(const MinMaxGradientData& value) {
    TransferMinMaxGradientFromData(initial.startColor, value);
}

// A single value for the system, unlike the start curves above, so it needs no transfer.
void RParticleSystem::setInitialModuleGravityModifier(float value) {
    initial.gravityModifier = value;
}

void RParticleSystem::setInitialModuleInheritVelocity(float value) {
    initial.inheritVelocity = value;
}

// Stores the limit without resizing any memory. A negative limit counts as 0 in
// setEmissionModuleBurstData.
void RParticleSystem::setInitialModuleMaxNumParticles(int32_t value) {
    initial.maxNumParticles = value;
}

void RParticleSystem::setEmissionModuleEnabled(bool value) {
    emission.enabled = value;
}

void RParticleSystem::setEmissionModuleType(int32_t value) {
    emission.GetEmissionData().m_Type = value;
}

// Replaces the rate curve inside the emission data but does not reserve memory for the particles a
// higher rate brings.
void RParticleSystem::setEmissionModuleRate(const MinMaxCurveData& value) {
    TransferMinMaxCurveFromData(emission.GetEmissionData().rate, value);
}

void RParticleSystem::setShapeModuleEnabled(bool value) {
    shape.enabled = value;
}

// Changing the type leaves radius, angle, box and the other dimensions as they are, so they can be
// set in any order.
void RParticleSystem::setShapeModuleType(int32_t value) {
    shape.type = value;
}

void RParticleSystem::setShapeModuleRadius(float value) {
    shape.radius = value;
}

void RParticleSystem::setShapeModuleRadiusThickness(float value) {
    shape.radiusThickness = value;
}

void RParticleSystem::setShapeModuleSpreadSpaceThickness(float value) {
    shape.spreadSpaceThickness = value;
}

void RParticleSystem::setShapeModuleAngle(float value) {
    shape.angle = value;
}

void RParticleSystem::setShapeModuleLength(float value) {
    shape.length = value;
}

void RParticleSystem::setShapeModuleArc(float value) {
    shape.arc = value;
}

// The three box sides are separate fields; a new box size takes a call for each side that changes.
void RParticleSystem::setShapeModuleBoxX(float value) {
    shape.boxX = value;
}

void RParticleSystem::setShapeModuleBoxY(float value) {
    shape.boxY = value;
}

void RParticleSystem::setShapeModuleBoxZ(float value) {
    shape.boxZ = value;
}

void RParticleSystem::setShapeModuleBurstSpread(bool value) {
    shape.burstSpread = value;
}

void RParticleSystem::setShapeModuleRandomDirection(bool value) {
    shape.randomDirection = value;
}

// The scale is kept twice, for the renderer and for the simulation settings. Writing one copy
// alone would let drawing and simulation disagree; the getter reads the renderer's copy.
void RParticleSystem::setRendererScale(float value) {
    renderer->data.m_Scale = value;
    readOnlyState->rendererScale = value;
}

float RParticleSystem::getRendererScale() const {
    return renderer->data.m_Scale;
}

void RParticleSystem::setRendererSortingFudge(float value) {
    renderer->data.m_SortingFudge = value;
}

// Asks the renderer through its method, while the setter writes the data field directly.
float RParticleSystem::getRendererSortingFudge() const {
    return renderer->GetSortingFudge();
}

// Stores the emission data, then reserves memory for the particles expected at once: steady ones
// plus every burst, held within the particle limit. With lifetime 5, rate 10, bursts of 30 and 20
// and a limit of 1000, it reserves 50 + 50 = 100.
void RParticleSystem::setEmissionModuleBurstData(const EmissionData& bursts) {
    ParticleSystemEmissionData& data = emission.GetEmissionData();
    TransferEmissionFromData(data, bursts);
    // Peak values are used for both curves, so the estimate covers the strongest emission and not
    // the average. The rate is read after the transfer, so it reflects the data as just stored.
    const float lifetime = CurveGetMaxValue(initial.startLifetime);
    const float rate = CurveGetMaxValue(data.rate);
    // An endless lifetime at rate 0 gives no number at all: such a system keeps no steady particles.
    const double steady = double(lifetime) * rate;
    // Part of a particle is dropped: lifetime 2.5 at rate 3 gives 7.5, counted as 7. An infinite
    // product stays infinite and is cut to the limit below.
    double expected = std::isnan(steady) ? 0 : std::trunc(steady);
    for (const EmissionData::Burst& burst : bursts.bursts) expected += burst.count;
    // Raising a negative limit to 0 keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    const double cap = std::max(initial.maxNumParticles, 0);
    // Clamping has to come before the cast, since converting an infinite or too large double to
    // int is undefined.
    allocMemory(static_cast<int>(std::clamp(expected, 0.0, cap)));
}

// A null frame clears the texture instead of being ignored.
void RParticleSystem::setDisplayFrame(const engine::SpriteFrame* frame) {
    if (frame == nullptr) {
        setTexture(nullptr);
        return;
    }
    // Rectangle, rotation flag, offset and original size travel with the texture, since a frame
    // may be a trimmed or turned part of a larger sheet.
    setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                       frame->getOriginalSize());
}

// The KPS:: prefix selects the free function. Without it the name would resolve to this member,
// which would call itself without end; the same holds for the five members below.
void RParticleSystem::TransferMinMaxCurveToData(const MinMaxCurve& curve, MinMaxCurveData& out) const {
    KPS::TransferMinMaxCurveToData(curve, out);
}

void RParticleSystem::TransferMinMaxCurveFromData(MinMaxCurve& curve, const MinMaxCurveData& in) {
    KPS::TransferMinMaxCurveFromData(curve, in);
}

void RParticleSystem::TransferMinMaxGradientToData(const MinMaxGradient& gradient, MinMaxGradientData& out) const {
    KPS::TransferMinMaxGradientToData(gradient, out);
}

void RParticleSystem::TransferMinMaxGradientFromData(MinMaxGradient& gradient, const MinMaxGradientData& in) {
    KPS::TransferMinMaxGradientFromData(gradient, in);
}

// Bursts and rate are handed to the free function together with the rest of the emission data, so
// a caller does not copy them one by one.
void RParticleSystem::TransferEmissionToData(const ParticleSystemEmissionData& data, EmissionData& out) const {
    KPS::TransferEmissionToData(data, out);
}

void RParticleSystem::TransferEmissionFromData(ParticleSystemEmissionData& data, const EmissionData& in) {
    KPS::TransferEmissionFromData(data, in);
}

}  // namespace KPS
