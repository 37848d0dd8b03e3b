#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "support/Sandbox.h"

namespace skeleton::fixture {

/// Writes the skeleton file format by hand, so that tests can build whole and broken files.
class Bytes {
public:
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& u32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return raw(b, 4);
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f32(float v) {
        uint32_t raw32;
        std::memcpy(&raw32, &v, 4);
        return u32(raw32);
    }
    Bytes& str(const std::string& s) {
        u8(uint8_t(s.size())).u8(uint8_t(s.size() >> 8));
        return raw(s.data(), s.size());
    }
    Bytes& rgba() { return u8(255).u8(255).u8(255).u8(255); }
    Bytes& raw(const void* data, size_t size) {
        text.append(static_cast<const char*>(data), size);
        return *this;
    }
    std::string text;
};

/// An arm: root, upper (at 10, 0 of root) and lower (at 20, 0 of upper); two slots each showing a 10 x 4 region.
/// "swing" (2 s, looping in tests): upper turns 0 -> 90 degrees at 1 s -> 0 at 2 s; event "hit" at 0.5 s;
/// draw order reversed from 1 s. "lift" (1 s): root moves up by 0 -> 100 over 1 s; event "step" with sound at 0.
/// Skin "gold" replaces the lower slot's region.
inline std::string armFile() {
    Bytes b;
    b.raw("BSKL", 4).u32(1).str("arm");
    b.u32(3);
    b.str("root").i32(-1).f32(0).f32(0).f32(0).f32(1).f32(1).f32(0);
    b.str("upper").i32(0).f32(10).f32(0).f32(0).f32(1).f32(1).f32(20);
    b.str("lower").i32(1).f32(20).f32(0).f32(0).f32(1).f32(1).f32(20);
    b.u32(2);
    b.str("upperSlot").u32(1).rgba().str("upperPic");
    b.str("lowerSlot").u32(2).rgba().str("lowerPic");
    b.u32(2);
    b.str("default").u32(2);
    b.u32(0).str("upperPic").str("").f32(0).f32(0).f32(0).f32(1).f32(1).f32(10).f32(4).rgba();
    b.u32(1).str("lowerPic").str("arm/lower").f32(0).f32(0).f32(0).f32(1).f32(1).f32(10).f32(4).rgba();
    b.str("gold").u32(1);
    b.u32(1).str("lowerPic").str("arm/gold").f32(0).f32(0).f32(0).f32(1).f32(1).f32(12).f32(6).rgba();
    b.u32(2);
    b.str("hit").i32(7).f32(0.5f).str("").str("");
    b.str("step").i32(0).f32(0).str("").str("sounds/step");
    b.u32(2);
    // swing
    b.str("swing").f32(2);
    b.u32(1).u32(1).u8(0).u32(3);
    b.f32(0).f32(0).f32(0).u8(0).f32(1).f32(90).f32(0).u8(0).f32(2).f32(0).f32(0).u8(0);
    b.u32(0).u32(0);
    b.u32(1).f32(1).u32(2).u32(1).u32(0);
    b.u32(1).f32(0.5f).u32(0).i32(3).f32(0).str("");
    // lift
    b.str("lift").f32(1);
    b.u32(1).u32(0).u8(1).u32(2);
    b.f32(0).f32(0).f32(0).u8(0).f32(1).f32(0).f32(100).u8(0);
    b.u32(0).u32(0).u32(0);
    b.u32(1).f32(0).u32(1).i32(0).f32(0).str("");
    return b.text;
}

/// The arm as the assets "arm.skel" and "arm.atlas", with a white page "arm.png". `withGold` false leaves out the
/// gold skin's region.
inline void writeArmAssets(bool withGold = true) {
    support::writeAsset("arm.skel", armFile());
    std::string atlas = "page\tarm.png\n";
    atlas += "region\tupperPic\t0\t0\t20\t8\t0\t0\t0\t20\t8\n";
    atlas += "region\tarm/lower\t0\t8\t20\t8\t0\t0\t0\t20\t8\n";
    if (withGold) atlas += "region\tarm/gold\t0\t16\t24\t12\t0\t0\t0\t24\t12\n";
    support::writeAsset("arm.atlas", atlas);
    const std::string picture = support::scratchFolder() / "arm.png";
    engine::Image(32, 32, engine::PixelFormat::RGBA8888, std::vector<uint8_t>(32 * 32 * 4, 255)).saveToFile(picture);
    support::writeAsset("arm.png", engine::FileUtils::getInstance()->getStringFromFile(picture));
}

}  // namespace skeleton::fixture
