/*
 * Moves a whole particle system through a stream, with one Transfer template for both reading and
 * writing, so both directions visit the sections in the same order. The Write functions run it
 * over an output stream and return the result. The Read functions first make a trial pass over the
 * input and touch this system only once that has succeeded.
 */
#include "particles/io/JsonRead.h"
#include "particles/io/JsonWrite.h"
#include "particles/io/StreamedBinaryRead.h"
#include "particles/io/StreamedBinaryWrite.h"
#include "particles/modules/ClampVelocityModule.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/ExternalForcesModule.h"
#include "particles/modules/RotationModules.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/modules/UVModule.h"
#include "particles/modules/VelocityModules.h"
#include "particles/render/ParticleSystemRenderer.h"
#include "particles/system/RParticleSystem.h"

namespace KPS {

template <class Stream>
void RParticleSystem::Transfer(Stream& stream) {
    // Each section is followed by its consistency pass, after writing too: what was written is the unclamped value.
    readOnlyState->Transfer(stream);
    readOnlyState->CheckConsistency();
    state->Transfer(stream);
    stream.Transfer(initial, "InitialModule");
    initial.CheckConsistency();
    stream.Transfer(shape, "ShapeModule");
    shape.CheckConsistency();
    stream.Transfer(emission, "EmissionModule");
    emission.CheckConsistency();
    stream.Transfer(*sizeModule, "SizeModule");
    stream.Transfer(*rotationModule, "RotationModule");
    stream.Transfer(*colorModule, "ColorModule");
    stream.Transfer(*uvModule, "UVModule");
    uvModule->CheckConsistency();
    stream.Transfer(*velocityModule, "VelocityModule");
    stream.Transfer(*forceModule, "ForceModule");
    stream.Transfer(*externalForcesModule, "ExternalForcesModule");
    stream.Transfer(*clampVelocityModule, "ClampVelocityModule");
    clampVelocityModule->CheckConsistency();
    stream.Transfer(*sizeBySpeedModule, "SizeBySpeedModule");
    sizeBySpeedModule->CheckConsistency();
    stream.Transfer(*rotationBySpeedModule, "RotationBySpeedModule");
    rotationBySpeedModule->CheckConsistency();
    stream.Transfer(*colorBySpeedModule, "ColorBySpeedModule");
    colorBySpeedModule->CheckConsistency();
    stream.Transfer(*collisionModule, "CollisionModule");
    stream.Transfer(*subEmitterModule, "SubEmitterModule");
    stream.Transfer(*renderer, "ParticleSystemRenderer");
    // A copy of the renderer's scale, held where the simulation reads its settings. It has to be
    // taken after the renderer's section, or a read would keep the scale from before.
    readOnlyState->rendererScale = renderer->data.m_Scale;
    // Only the JsonRead instantiation contains this statement; a binary read leaves the flag as
    // the state section set it.
    if constexpr (std::is_same_v<Stream, JsonRead>) state->proceduralBlocked = true;
}

// The template's body is in this source file, so a stream type used from elsewhere needs its own
// instantiation here to link.
template void RParticleSystem::Transfer(JsonRead&);
template void RParticleSystem::Transfer(JsonWrite&);
template void RParticleSystem::Transfer(StreamedBinaryRead&);
template void RParticleSystem::Transfer(StreamedBinaryWrite&);

// The sections are written as named members, so they need an enclosing object, which Transfer
// itself doesn't open.
std::string RParticleSystem::WriteJson() {
    JsonWrite stream;
    stream.beginObject();
    Transfer(stream);
    stream.endObject();
    return stream.text();
}

std::vector<uint8_t> RParticleSystem::WriteBinary() {
    StreamedBinaryWrite stream;
    Transfer(stream);
    return stream.bytes();
}

bool RParticleSystem::ReadJson(std::string_view text) {
    {
        // A document that does not parse as a whole changes nothing.
        JsonRead probe(text);
        if (!probe.parsed()) return false;
    }
    JsonRead stream(text);
    Transfer(stream);
    return true;
}

// The bytes are read twice, and the trial also runs the consistency passes, but on the scratch
// node alone.
bool RParticleSystem::ReadBinary(std::span<const uint8_t> bytes) {
    {
        // A stream that ends early changes nothing: it is read into a scratch node first.
        engine::RefPtr<RParticleSystem> scratch = RParticleSystem::create();
        StreamedBinaryRead probe(bytes);
        scratch->Transfer(probe);
        if (probe.failed()) return false;
    }
    StreamedBinaryRead stream(bytes);
    Transfer(stream);
    return true;
}

}  // namespace KPS
