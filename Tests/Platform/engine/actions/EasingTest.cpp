/*
 * Pins the easing curves to known values at their middle, quarters and ends, then checks the
 * Bezier solver. One table of function pointers drives the same checks for each family of curves.
 * The solver is held to two fixed values, then to a grid of control points where the answer is
 * simply the time put in.
 */
#include "engine/actions/Easing.h"

using namespace engine::easing;

namespace {

TEST(Easing, CurvesPassThroughKnownPoints) {
    using Curve = float (*)(float);
    // The "in" value at 1/2; the "out" and "in-out" values follow from it by symmetry unless given.
    const struct {
        const char* name;
        Curve in, out, inOut;
        float half;
        // A row that stops at `half` gets these from it: quadratic's 0.25 gives 0.75 and 0.125.
        // Power gives its own 0.70711, the square root of 1/2, as its "out" is the inverse of its
        // "in" and not the mirror image.
        float outHalf = 1 - half;
        float inOutQuarter = half / 2;
    } families[] = {
        {"sine", sineIn, sineOut, sineInOut, 0.29289f},
        {"exponential", exponentialIn, exponentialOut, exponentialInOut, 0.03125f},
        {"circular", circularIn, circularOut, circularInOut, 0.13397f},
        {"quadratic", quadraticIn, quadraticOut, quadraticInOut, 0.25f},
        {"cubic", cubicIn, cubicOut, cubicInOut, 0.125f},
        {"quartic", quarticIn, quarticOut, quarticInOut, 0.0625f},
        {"quintic", quinticIn, quinticOut, quinticInOut, 0.03125f},
        {"bounce", bounceIn, bounceOut, bounceInOut, 0.234375f},
        {"back", backIn, backOut, backInOut, -0.0876975f, 1.0876975f, -0.099682f},
        {"power", [](float t) { return powerIn(t, 2); }, [](float t) { return powerOut(t, 2); },
         [](float t) { return powerInOut(t, 2); }, 0.25f, 0.70711f},
        {"elastic", [](float t) { return elasticIn(t, 0.3f); }, [](float t) { return elasticOut(t, 0.3f); },
         [](float t) { return elasticInOut(t, 0.3f); }, -0.015625f},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(f.in(0.5f), f.half, 1e-4);
        EXPECT_NEAR(f.out(0.5f), f.outHalf, 1e-4);
        EXPECT_NEAR(f.inOut(0.25f), f.inOutQuarter, 1e-4);
        EXPECT_NEAR(f.inOut(0.75f), 1 - f.inOutQuarter, 1e-4);
        for (const Curve curve : {f.in, f.out, f.inOut}) {
            // Exactly, or an eased action would stop just short of its end.
            EXPECT_EQ(curve(0), 0);
            EXPECT_EQ(curve(1), 1);
            // Slightly outside 0 to 1 a plain formula can break down: a circular curve's sqrt(1 -
            // t * t) is NaN at 1.1.
            EXPECT_TRUE(std::isfinite(curve(-0.1f)) && std::isfinite(curve(1.1f)));
        }
    }
}

TEST(Easing, BezierMatchesTheEditorsCurves) {
    EXPECT_NEAR(bezierByTime(0.42f, 0, 0.58f, 1, 0.25f), 0.129, 1e-3);
    EXPECT_NEAR(bezierByTime(0.42f, 0, 0.58f, 1, 0.75f), 0.871, 1e-3);
    // The time here is 3s² - 2s³, which reaches 0.25 at s = 0.32635; rounding would give 0.3264.
    EXPECT_FLOAT_EQ(cardano(0, 1, 0.25f), 0.3263f) << "three real roots are cut to four decimals";
}

TEST(Easing, CardanoSolvesEveryCurveEvenWhereTheCubicDegenerates) {
    for (int i = 0; i <= 12; ++i) {
        for (int j = 0; j <= 12; ++j) {
            // The s³ term, 1 + 3 * x1 - 3 * x2, vanishes where j - i is 4. The nudges leave it
            // tiny but not zero, where dividing by it is least exact.
            for (const float nudge : {0.0f, 2e-5f, 4e-5f, 1e-4f, 1e-3f}) {
                const float x1 = static_cast<float>(i) / 12, x2 = std::abs(static_cast<float>(j) / 12 - nudge);
                for (const float time : {0.0f, 0.001f, 0.2f, 0.5f, 0.77f, 0.999f, 1.0f}) {
                    // With y = x, the curve is the identity.
                    ASSERT_NEAR(bezierByTime(x1, x1, x2, x2, time), time, 4e-4) << x1 << ", " << x2;
                }
            }
        }
    }
}

}  // namespace
