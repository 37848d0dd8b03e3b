/*
 * Parses arbitrary bytes as a plist and, if that works, creates an emitter from them and updates
 * it once.
 */
#include "engine/core/Plist.h"
#include "engine/particles/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto file = engine::plist::parse({reinterpret_cast<const char*>(data), size})) {
        if (auto* emitter = engine::ParticleSystemQuad::create(file->asMap())) emitter->update(0.1f);
    }
    // Releases what this input created, so that memory does not grow from one input to the next.
    engine::drainAutoreleasePool();
    return 0;
}
