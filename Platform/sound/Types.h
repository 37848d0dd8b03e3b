#pragma once

#include <cstdint>
#include <string_view>

namespace sound {

/// Of an event, a bank, a switch, a state or one of their groups.
using Id = uint32_t;
using PlayingId = uint32_t;
using ObjectId = uint64_t;

inline constexpr PlayingId kRefused = 0;
/// Never handed out, so that callers can let it stand for "no particular instance".
inline constexpr PlayingId kNoInstance = 14;
inline constexpr int kSampleRate = 48000;

/// 32-bit FNV-1a. The content compiler computes the same.
constexpr Id idOf(std::string_view name) {
    Id hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

constexpr int64_t framesOfMs(int64_t ms) {
    return ms * (kSampleRate / 1000);
}

enum class Bus { Effects, Music };

/// The shape of a fade. Those below Linear do most of their change early, those above it late.
enum class Curve : int32_t { Earliest = 0, Early = 2, Linear = 4, Late = 6, Latest = 8 };

struct Fade {
    int ms = 0;
    Curve curve = Curve::Linear;
};

struct Vector {
    float x = 0, y = 0, z = 0;
};

struct Transform {
    Vector position;
    Vector front{0, 1, 0};
    Vector top{0, 0, 1};
};

/// Names the instance that has ended.
struct EndReport {
    ObjectId object;
    PlayingId playingId;
    Id eventId;
};

}  // namespace sound
