// The ad configuration file's sections, read by the front ends of the three show types as the ad system reads them.

#include "base/Json.h"
#include "support/fuzz/FuzzFiles.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFrontEnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::folder();
    const base::Json file = base::Json::parse({reinterpret_cast<const char*>(data), size});
    const struct {
        ad::AdShowType type;
        const char* section;
    } kSections[] = {{ad::BANNER, "banners"}, {ad::INTERSTITIAL, "interstitials"}, {ad::VIDEO, "videos"}};
    for (const auto& [type, section] : kSections) {
        ad::AdFrontEnd ads(type);
        ads.read(file["ad"][section]);
        ads.maxReadyPrice("I-LevelFinish");
        ads.preloadAll();
    }
    engine::drainAutoreleasePool();
    return 0;
}
