#pragma once

/// Easing curves: each maps linear progress, 0 to 1, to eased progress. All start at 0 and end at 1; the back and
/// elastic curves leave that range on the way.
namespace engine::easing {

inline constexpr float kDefaultElasticPeriod = 0.3f;

float powerIn(float t, float rate);
/// t to the power 1 / rate.
float powerOut(float t, float rate);
float powerInOut(float t, float rate);

float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

float circularIn(float t);
float circularOut(float t);
float circularInOut(float t);

float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);

float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);

/// The parameter at which the cubic Bézier curve from (0, 0) to (1, 1), with control points at x1 and x2, reaches
/// x = `time`. Where the cubic has three real roots the result is cut to four decimals.
float cardano(float x1, float x2, float time);

/// The timing curve of animation editors: time runs along x and progress along y.
float bezierByTime(float x1, float y1, float x2, float y2, float time);

}  // namespace engine::easing
