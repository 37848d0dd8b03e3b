/*
 * Checks colour gradients in their plain, optimised and stored forms, and the min-max gradient
 * that mixes two colours or two gradients by a factor from 0 to 255. Colours are bytes and key
 * times run from 0 to 65535, so the expected values include the rounding of integer steps. The
 * optimised form is built from a finished gradient and must agree with it at the key times;
 * between them the two may differ.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "particles/gradients/MinMaxGradient.h"
#include "particles/io/JsonRead.h"
#include "particles/io/StreamedBinaryRead.h"
#include "particles/io/StreamedBinaryWrite.h"

namespace KPS {
namespace {

constexpr ColorRGBA32 kWhite{255, 255, 255, 255};

GradientNEW redToBlue() {
    GradientNEW g;
    // A colour key is red, green, blue, alpha and then time; an alpha key is alpha and then time.
    const GradientNEW::ColorKey keys[] = {{1, 0, 0, 1, 0}, {0, 0, 1, 1, 1}};
    g.SetColorKeys(keys, 2);
    return g;
}

TEST(Gradient, BlendsInIntegerSteps) {
    EXPECT_EQ(GradientNEW().Evaluate(0.4f), kWhite);
    const GradientNEW g = redToBlue();
    // Halfway gives 127 and not 128, as the integer blend rounds down.
    EXPECT_EQ(g.Evaluate(0.5f), ColorRGBA32(127, 0, 127, 255));
    EXPECT_EQ(g.Evaluate(0), ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(g.Evaluate(2), ColorRGBA32(0, 0, 255, 255));
    // A time or a channel that is no number counts as 0.
    EXPECT_EQ(g.Evaluate(std::nanf("")), ColorRGBA32(255, 0, 0, 255));
    GradientNEW dark;
    const GradientNEW::ColorKey unknown[] = {{std::nanf(""), 1, 0, 1, 0}, {std::nanf(""), 1, 0, 1, 1}};
    dark.SetColorKeys(unknown, 2);
    EXPECT_EQ(dark.Evaluate(0.5f), ColorRGBA32(0, 255, 0, 255));

    GradientNEW fade;
    const GradientNEW::AlphaKey alphas[] = {{1, 0}, {0, 1}};
    fade.SetAlphaKeys(alphas, 2);
    EXPECT_EQ(fade.Evaluate(0.5f), ColorRGBA32(255, 255, 255, 127));
}

TEST(Gradient, SettersKeepEightKeysInTimeOrder) {
    GradientNEW g;
    GradientNEW::ColorKey ten[10];
    for (int i = 0; i < 10; ++i) ten[i] = {i / 9.0f, 0, 0, 1, 1.0f - i / 9.0f};  // descending times
    // The keys are cut to eight before they are sorted. The first eight in the array are kept, and
    // the two earliest in time, at the array's end, are lost.
    g.SetColorKeys(ten, 10);
    EXPECT_EQ(g.m_NumColorKeys, 8);
    for (int i = 0; i + 1 < 8; ++i) EXPECT_LT(g.ctime[i], g.ctime[i + 1]);
    EXPECT_EQ(g.keys[0].r, 198);  // the latest of the eight kept keys comes first: 7 / 9 of 255
    EXPECT_EQ(g.ctime[7], 65535);
    EXPECT_EQ(g.keys[7].r, 0);

    GradientNEW one;
    const GradientNEW::ColorKey green[] = {{0, 1, 0, 1, 0.4f}};
    one.SetColorKeys(green, 1);
    // A single key is doubled to both ends of the range, whatever its own time, so evaluation has
    // two keys to work between.
    EXPECT_EQ(one.m_NumColorKeys, 2);
    EXPECT_EQ(one.ctime[0], 0);
    EXPECT_EQ(one.ctime[1], 65535);
    EXPECT_EQ(one.Evaluate(0.9f), ColorRGBA32(0, 255, 0, 255));
}

TEST(Gradient, ConstantColourIsStoredButNotEvaluated) {
    GradientNEW g;
    g.SetConstantColor({10, 20, 30, 40});
    EXPECT_EQ(g.m_NumColorKeys, 1);
    EXPECT_EQ(g.m_NumAlphaKeys, 1);
    EXPECT_EQ(g.GetConstantColor(), ColorRGBA32(10, 20, 30, 40).Packed());
    // Evaluation needs two keys to give a colour, and the constant form has one, so the result
    // stays white. GetConstantColor is the way to read it.
    EXPECT_EQ(g.Evaluate(0.5f), kWhite);
}

TEST(Gradient, OptimisedFormMergesKeyTimes) {
    GradientNEW g = redToBlue();
    const GradientNEW::AlphaKey alphas[] = {{1, 0}, {0.2f, 0.5f}, {1, 1}};
    g.SetAlphaKeys(alphas, 3);
    OptimizedGradient optimised;
    g.InitializeOptimized(optimised);
    // The colour times 0 and 1 and the alpha times 0, 0.5 and 1 merge into three.
    ASSERT_EQ(optimised.keyCount, 3u);
    EXPECT_EQ(optimised.times[1], 32768u);
    EXPECT_EQ(optimised.reciprocals[1], 513u);
    EXPECT_EQ(optimised.reciprocals[2], 513u);
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(optimised.Evaluate(t), g.Evaluate(t)) << t;
    // In between it is one linear blend of the neighbouring key colours.
    const ColorRGBA32 quarter = optimised.Evaluate(0.25f);
    // A quarter is halfway between the first two merged keys: red (255 + 127) / 2 = 191, and alpha
    // (255 + 51) / 2 = 153, less rounding.
    EXPECT_NEAR(quarter.r, 191, 1);
    EXPECT_NEAR(quarter.a, 152, 1);
}

TEST(Gradient, StoredCountsAreCutToEightAndOnlyJsonRepairsFewerThanTwo) {
    GradientNEW json;
    JsonRead text(R"({"m_NumColorKeys": 200, "m_NumAlphaKeys": 0, "atime0": 9, "atime1": 7})");
    json.Transfer(text);
    EXPECT_EQ(json.m_NumColorKeys, 8);
    EXPECT_EQ(json.m_NumAlphaKeys, 2);
    // Raising the count to 2 also resets the two times to the ends of the range, over the 9 and 7
    // in the text.
    EXPECT_EQ(json.atime[0], 0);
    EXPECT_EQ(json.atime[1], 65535);

    GradientNEW written;
    written.m_NumColorKeys = 0;
    written.m_NumAlphaKeys = 200;
    written.keys[0] = {10, 20, 30, 40};
    StreamedBinaryWrite out;
    written.Transfer(out);
    // Eight colours of 4 bytes, two sets of eight 2-byte times and two 1-byte counts: 32 + 16 + 16
    // + 2 = 66. All eight places are written whatever the counts say.
    ASSERT_EQ(out.bytes().size(), 66u);
    GradientNEW binary;
    StreamedBinaryRead in(out.bytes());
    binary.Transfer(in);
    EXPECT_EQ(binary.m_NumColorKeys, 0);
    EXPECT_EQ(binary.m_NumAlphaKeys, 8);
    EXPECT_EQ(binary.Evaluate(0.5f).r, 255);  // no colour keys: red, green and blue stay white
}

TEST(MinMaxGradient, StatesAndModes) {
    MinMaxGradient g;
    g.minColor = {0, 0, 0, 0};
    g.maxColor = {200, 200, 200, 200};
    g.minMaxState = kMMGTwoColors;
    EXPECT_EQ(g.Evaluate(0.3f, 0), g.minColor);
    // The factor 255 does not quite reach the maximum: 200 x 255 / 256 is cut to 199. Downwards,
    // -51000 / 256 rounds down to -200, so the swapped colours do reach 0.
    EXPECT_EQ(g.Evaluate(0.3f, 255), ColorRGBA32(199, 199, 199, 199));
    std::swap(g.minColor, g.maxColor);
    EXPECT_EQ(g.Evaluate(0.3f, 255), ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(g.EvalMode(), kGEMSlow);

    g.minMaxState = kMMGTwoGradients;
    g.maxGradient = redToBlue();
    OptimizedMinMaxGradient optimised;
    g.InitializeOptimized(optimised);
    EXPECT_EQ(g.EvalMode(), kGEMGradientMinMax);
    EXPECT_EQ(EvaluateInMode(g, optimised, g.EvalMode(), 0.5f, 128), g.Evaluate(0.5f, 128));
    // A factor of 0 takes the minimum gradient alone, which was never set and so is white.
    EXPECT_EQ(EvaluateInMode(g, optimised, g.EvalMode(), 0.5f, 0), kWhite);
}

}  // namespace
}  // namespace KPS
