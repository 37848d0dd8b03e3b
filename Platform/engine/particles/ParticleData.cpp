/*
 * Gives particles their attributes at birth, ages them and moves them, with one float array for
 * each attribute and one index for a particle across all arrays. The living fill the slots below
 * _count, which emit raises and age lowers, so the motion loops need no test for death. Births
 * fills the slots that emit has just opened and reads columns filled earlier to turn end values
 * into rates. In a step, age goes before move, so that the dead are not moved.
 */
#include "engine/particles/ParticleData.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

constexpr int kChannels = 4;
constexpr float kMinRadialLength = 2e-37f;

}  // namespace

/// Fills the slots of new particles, an attribute at a time. The order of the draws decides how an effect looks.
class ParticleData::Births {
public:
    Births(ParticleData& data, int first, const ParticleParams& params, uint32_t seed)
        : _data(data), _first(first), _params(params), _seed(seed) {}

    // Life comes first, since the rates below divide by it, and a start value comes before the
    // rate that leads away from it.
    void fillCommon(Vec2 origin) {
        const ParticleParams& p = _params;
        fill(kTimeToLive, [&](int) { return std::max(0.0f, draw(p.life)); });
        for (int axis : {0, 1}) fill(kPosX + axis, [&](int) { return draw({p.sourcePosition[axis], p.posVar[axis]}); });

        const auto channel = [&](float value, float variance) {
            return std::clamp(draw({value, variance}), 0.0f, 1.0f);
        };
        for (int c = 0; c < kChannels; ++c) {
            fill(kRed + c, [&](int) { return channel(p.colors.start[c], p.colors.startVar[c]); });
        }
        for (int c = 0; c < kChannels; ++c) {
            fill(kDeltaRed + c,
                 [&](int i) { return rateTo(channel(p.colors.end[c], p.colors.endVar[c]), kRed + c, i); });
        }

        fill(kSize, [&](int) { return std::max(0.0f, draw(p.startSize)); });
        // An end size of -1 makes the rate 0 without a draw, so the numbers drawn afterwards
        // differ from those of an emitter with an end size.
        fill(kDeltaSize, [&](int i) {
            return p.endSize.x == p.kSameAsStart ? 0 : rateTo(std::max(0.0f, draw(p.endSize)), kSize, i);
        });
        fill(kRotation, [&](int) { return draw(p.startSpin); });
        fill(kDeltaRotation, [&](int i) { return rateTo(draw(p.endSpin), kRotation, i); });
        for (int axis : {0, 1}) fill(kStartPosX + axis, [&](int) { return origin[axis]; });
    }

    void fillGravityMode() {
        fill(kRadialAccel, [&](int) { return draw(_params.radialAccel); });
        fill(kTangentialAccel, [&](int) { return draw(_params.tangentialAccel); });
        for (int i = _first; i < _data._count; ++i) {
            const float angle = glm::radians(draw(_params.angle));
            const Vec2 direction = Vec2(std::cos(angle), std::sin(angle)) * draw(_params.speed);
            at(kDirX, i) = direction.x;
            at(kDirY, i) = direction.y;
            // Replaces the spin that fillCommon drew but keeps its rate. Rotation runs clockwise
            // and angles the other way, hence the minus: 90 degrees, straight up, becomes -90.
            if (_params.rotationIsDir) at(kRotation, i) = -glm::degrees(angleOf(direction));
        }
    }

    void fillRadiusMode() {
        const ParticleParams& p = _params;
        fill(kRadius, [&](int) { return draw(p.startRadius); });
        fill(kAngle, [&](int) { return glm::radians(draw(p.angle)); });
        fill(kTurnRate, [&](int) { return glm::radians(draw(p.rotatePerSecond)); });
        fill(kDeltaRadius,
             [&](int i) { return p.endRadius.x == p.kSameAsStart ? 0 : rateTo(draw(p.endRadius), kRadius, i); });
    }

private:
    // Gives x plus or minus up to y, and steps the seed. Low bits of 0 make 2.0, a spread of -1;
    // 0x4000 makes 3.0, a spread of 0; 0x7fff stays just below 1.
    float draw(Vec2 varied) {
        _seed = _seed * 134775813u + 1;
        // Fifteen bits of mantissa under the exponent of 2.0 give a number from 2 up to 4.
        const float spread = std::bit_cast<float>((_seed & 0x7fffu) << 8 | 0x40000000u) - 3;
        return varied.x + varied.y * spread;
    }

    float& at(int column, int i) { return _data._columns[column][i]; }

    // The change per second that takes a column from its start to `end` by the time of death: size
    // 10 to 30 over 4 seconds gives 5. A life of 0 gives 0 instead of a division by zero.
    float rateTo(float end, int column, int i) {
        const float life = at(kTimeToLive, i);
        return life > 0 ? (end - at(column, i)) / life : 0;
    }

    template <typename Function>
    void fill(int column, Function valueOf) {
        for (int i = _first; i < _data._count; ++i) at(column, i) = valueOf(i);
    }

    ParticleData& _data;
    const int _first;
    const ParticleParams& _params;
    uint32_t _seed;
};

bool ParticleData::init(int capacity) {
    if (capacity < 0 || capacity > kMaxCapacity) return false;
    for (auto& column : _columns) column.assign(capacity, 0);
    _capacity = capacity;
    _count = 0;
    return true;
}

void ParticleData::emit(int count, const ParticleParams& params, Vec2 origin, uint32_t seed) {
    // Takes the old count as its first slot, so it must be built before _count changes.
    Births births(*this, _count, params, seed);
    // With room for 100 and 90 alive, 20 becomes 10. With -5 the count drops to 85, and the fills
    // below run over nothing.
    _count += std::clamp(count, -_count, _capacity - _count);
    births.fillCommon(origin);
    if (params.mode == ParticleParams::Mode::Gravity) {
        births.fillGravityMode();
    } else {
        births.fillRadiusMode();
    }
}

void ParticleData::killAll() {
    std::ranges::fill(_columns[kTimeToLive], 0);
}

void ParticleData::copyParticle(int to, int from) {
    for (auto& column : _columns) column[to] = column[from];
}

// Fills a gap with the last living particle, so order is not kept. Take lives of 0, 3, 0 after the
// subtraction: slot 2 is dropped, slot 1 is copied to slot 0, and one particle is left.
bool ParticleData::age(float dt) {
    std::vector<float>& left = _columns[kTimeToLive];
    for (int i = 0; i < _count; ++i) left[i] -= dt;
    const int before = _count;
    for (int i = 0; i < _count; ++i) {
        if (left[i] > 0) continue;
        while (_count - 1 > i && !(left[_count - 1] > 0)) --_count;
        copyParticle(i, --_count);
    }
    return _count < before;
}

void ParticleData::advance(int column, int deltaColumn, float dt) {
    float* values = _columns[column].data();
    const float* deltas = _columns[deltaColumn].data();
    for (int i = 0; i < _count; ++i) values[i] += deltas[i] * dt;
}

void ParticleData::accelerate(float dt, const ParticleParams& params) {
    for (int i = 0; i < _count; ++i) {
        const Vec2 position(_columns[kPosX][i], _columns[kPosY][i]);
        const float length = glm::length(position);
        // At the centre there is no outward direction to divide out, so only gravity acts there.
        const Vec2 outwards = length < kMinRadialLength ? Vec2(0) : position / length;
        const Vec2 acceleration = outwards * _columns[kRadialAccel][i] +
                                  Vec2(-outwards.y, outwards.x) * _columns[kTangentialAccel][i] + params.gravity;
        _columns[kDirX][i] += acceleration.x * dt;
        _columns[kDirY][i] += acceleration.y * dt;
    }
}

void ParticleData::move(float dt, const ParticleParams& params) {
    const auto flip = static_cast<float>(params.yCoordFlipped);
    if (params.mode == ParticleParams::Mode::Gravity) {
        // Velocity changes first, so this step already moves with the new one.
        accelerate(dt, params);
        advance(kPosX, kDirX, dt * flip);
        advance(kPosY, kDirY, dt * flip);
    } else {
        advance(kAngle, kTurnRate, dt);
        advance(kRadius, kDeltaRadius, dt);
        for (int i = 0; i < _count; ++i) {
            // Position is computed afresh from angle and radius, so the one drawn at birth has no
            // effect in this mode. Angle 0 and radius 10 give (-10, 0).
            _columns[kPosX][i] = -std::cos(_columns[kAngle][i]) * _columns[kRadius][i];
            _columns[kPosY][i] = -std::sin(_columns[kAngle][i]) * _columns[kRadius][i] * flip;
        }
    }
    for (int c = 0; c < kChannels; ++c) advance(kRed + c, kDeltaRed + c, dt);
    advance(kSize, kDeltaSize, dt);
    for (float& size : std::span(_columns[kSize]).first(_count)) size = std::max(size, 0.0f);
    advance(kRotation, kDeltaRotation, dt);
}

}  // namespace engine
