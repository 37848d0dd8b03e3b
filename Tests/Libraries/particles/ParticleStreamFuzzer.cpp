// A particle system's stored settings, read from its binary stream (odd first byte) or its JSON (even), then played
// for a few frames.

#include <span>
#include <string_view>

#include "particles/system/ParticleSystemManager.h"
#include "particles/system/RParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    {
        engine::RefPtr<KPS::RParticleSystem> node = KPS::RParticleSystem::create();
        const bool read = data[0] % 2 ? node->ReadBinary(std::span(data + 1, size - 1))
                                      : node->ReadJson({reinterpret_cast<const char*>(data + 1), size - 1});
        if (read) {
            node->AwakeFromLoad();
            for (int frame = 0; frame < 5; ++frame) KPS::gParticleSystemManager.Update(0.05f);
            node->Stop();
        }
    }
    engine::drainAutoreleasePool();
    return 0;
}
