/*
 * Writes particle system nodes to JSON and binary, reads them into new nodes and compares the
 * stored forms, the live modules and the values from the getters. One table of setters moves each
 * listed member off its default and feeds both the round trip and the binary section tests, so a
 * new stored member belongs in that table and in the expected key lists. Other tests pin the exact
 * order and bytes, hand over damaged or extreme input, and check how scene values are converted.
 * The last ones cover setters with side effects on frames, blending and vertex info, down to the
 * colour of a drawn quad.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <regex>

#include <functional>
#include <string_view>
#include <vector>
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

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
#include "particles/system/ParticleSceneValues.h"
#include "particles/system/RParticleSystem.h"

namespace KPS {
namespace {

// The keys run straight from (0, 0) to (1, 1) with slope 1, so the curve evaluates to scalar * t.
// With a scalar of 3 it gives 1.5 at t = 0.5, a value the tests below rely on.
MinMaxCurveData linearCurve(float scalar) {
    MinMaxCurveData data;
    data.scalar = scalar;
    data.minMaxState = kMMCCurve;
    data.maxCurve.keyframes = {{0, 0, 1, 1, 0}, {1, 1, 1, 1, 0}};
    return data;
}

TEST(NodeTransfer, JsonStartsWithTheSettingsAndRoundTrips) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    const std::string text = a->WriteJson();
    // A reverse search that starts at position 0 can match at the very start and nowhere else, so
    // a result of 0 means the text begins with this prefix. Both the member order and the number
    // format are pinned by it.
    EXPECT_EQ(
        text.rfind(R"({"lengthInSec":5.0,"startDelay":0.0,"speed":1.0,"randomSeed":0,"looping":true,)"
                   R"("prewarm":false,"playOnAwake":true,"moveWithTransform":true,"InitialModule":{"enabled":true,)"
                   R"("startLifetime":)",
                   0),
        0u)
        << text.substr(0, 300);

    a->setSizeModuleEnabled(true);
    a->setSizeModuleCurve(linearCurve(3));
    a->setRendererScale(2);
    a->setShapeModuleType(kShapeCircle);
    const std::string edited = a->WriteJson();
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    // The target is a new node with default settings, so whatever equals the edited text
    // afterwards must have come from the read.
    ASSERT_TRUE(b->ReadJson(edited));
    EXPECT_EQ(b->WriteJson(), edited);
    EXPECT_TRUE(b->GetState().proceduralBlocked);
    // The scale is stored with the renderer and not among the settings, so the read has to carry
    // it over into the read-only state as well.
    EXPECT_EQ(b->GetReadOnlyState().rendererScale, 2);
    EXPECT_FLOAT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 1.5f);
}

// The argument goes into a different channel of each colour and gradient, so nodes given different
// numbers store different text, and an exchange of the minimum and maximum sides shows up. Key
// times use the full 16-bit range, up to 65535.
MinMaxGradientData twoColours(uint8_t red) {
    MinMaxGradientData data;
    data.minMaxState = 2;
    data.minColor = {red, 20, 30, 40};
    data.maxColor = {200, red, 60, 255};
    data.maxGradient.colorKeys = {{0, {red, 1, 2}}, {65535, {9, 8, 7}}};
    data.maxGradient.alphaKeys = {{0, 255}, {30000, 100}};
    data.minGradient.colorKeys = {{0, {5, 6, red}}, {40000, {1, 1, 1}}};
    data.minGradient.alphaKeys = {{0, 10}, {65535, 20}};
    return data;
}

// Where two stored forms first differ, with what follows there, or "" when they are the same.
template <class Sequence>
std::string firstDifference(const Sequence& a, const Sequence& b) {
    // The form of mismatch with four iterators stops at the end of the shorter sequence. If one is
    // a prefix of the other, just one iterator is at its end, and that counts as a difference.
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end() && ib == b.end()) return "";
    const size_t at = static_cast<size_t>(ia - a.begin());
    std::string around = "at " + std::to_string(at) + ": ";
    // Shows up to 60 elements of the first sequence as characters. If that sequence is the shorter
    // one, nothing follows the position.
    for (size_t i = at; i < std::min(a.size(), at + 60); ++i) around += static_cast<char>(a[i]);
    return around;
}

// Every stored member, each set away from its default through the node's setters.
const struct StoredMember {
    // Used for the trace of a failing test and never looked up in the stored text, so it may name
    // a group such as the bursts.
    const char* name;
    // Must change the stored text when applied to a default node, and must stay within the range
    // the consistency pass allows. Otherwise the round trip test fails.
    std::function<void(RParticleSystem&)> set;
} kStoredMembers[] = {
    {"lengthInSec", [](RParticleSystem& n) { n.setLengthInSec(3.5f); }},
    {"startDelay", [](RParticleSystem& n) { n.setStartDelay(0.25f); }},
    {"speed", [](RParticleSystem& n) { n.setSpeed(1.5f); }},
    {"randomSeed", [](RParticleSystem& n) { n.setRandomSeed(0xFFFFFFF0u); }},
    {"looping", [](RParticleSystem& n) { n.setLooping(false); }},
    {"prewarm", [](RParticleSystem& n) { n.setPrewarm(true); }},
    {"playOnAwake", [](RParticleSystem& n) { n.setPlayOnAwake(false); }},
    {"moveWithTransform", [](RParticleSystem& n) { n.setUseLocalSpace(false); }},
    {"startLifetime", [](RParticleSystem& n) { n.setInitialModuleLifetime(linearCurve(2)); }},
    {"startSpeed", [](RParticleSystem& n) { n.setInitialModuleSpeed(linearCurve(30)); }},
    {"startColor", [](RParticleSystem& n) { n.setInitialModuleColor(twoColours(11)); }},
    {"startSize", [](RParticleSystem& n) { n.setInitialModuleSize(linearCurve(8)); }},
    {"startRotation", [](RParticleSystem& n) { n.setInitialModuleRotation(linearCurve(45)); }},
    {"gravityModifier", [](RParticleSystem& n) { n.setInitialModuleGravityModifier(0.5f); }},
    {"inheritVelocity", [](RParticleSystem& n) { n.setInitialModuleInheritVelocity(0.75f); }},
    {"maxNumParticles", [](RParticleSystem& n) { n.setInitialModuleMaxNumParticles(123); }},
    {"ShapeModule.enabled", [](RParticleSystem& n) { n.setShapeModuleEnabled(false); }},
    {"ShapeModule.type", [](RParticleSystem& n) { n.setShapeModuleType(kShapeBox); }},
    {"ShapeModule.radius", [](RParticleSystem& n) { n.setShapeModuleRadius(12); }},
    {"ShapeModule.radiusThickness", [](RParticleSystem& n) { n.setShapeModuleRadiusThickness(0.5f); }},
    {"ShapeModule.angle", [](RParticleSystem& n) { n.setShapeModuleAngle(10); }},
    {"ShapeModule.length", [](RParticleSystem& n) { n.setShapeModuleLength(2); }},
    {"ShapeModule.boxX", [](RParticleSystem& n) { n.setShapeModuleBoxX(3); }},
    {"ShapeModule.boxY", [](RParticleSystem& n) { n.setShapeModuleBoxY(4); }},
    {"ShapeModule.boxZ", [](RParticleSystem& n) { n.setShapeModuleBoxZ(5); }},
    {"ShapeModule.randomDirection", [](RParticleSystem& n) { n.setShapeModuleRandomDirection(true); }},
    {"EmissionModule.enabled", [](RParticleSystem& n) { n.setEmissionModuleEnabled(false); }},
    {"EmissionModule.m_Type", [](RParticleSystem& n) { n.setEmissionModuleType(1); }},
    {"EmissionModule.rate", [](RParticleSystem& n) { n.setEmissionModuleRate(linearCurve(20)); }},
    {"EmissionModule bursts",
     [](RParticleSystem& n) {
         // Each burst is a time and a count. The four burst slots are stored as separate members,
         // so two bursts here touch several of them at once.
         EmissionData bursts;
         bursts.bursts = {{0.5f, 7}, {1.25f, 9}};
         n.setEmissionModuleBurstData(bursts);
     }},
    {"SizeModule.enabled", [](RParticleSystem& n) { n.setSizeModuleEnabled(true); }},
    {"SizeModule.curve", [](RParticleSystem& n) { n.setSizeModuleCurve(linearCurve(3)); }},
    {"RotationModule.enabled", [](RParticleSystem& n) { n.setRotationModuleEnabled(true); }},
    {"RotationModule.curve", [](RParticleSystem& n) { n.setRotationModuleRate(linearCurve(90)); }},
    {"ColorModule.enabled", [](RParticleSystem& n) { n.setColorModuleEnabled(true); }},
    {"ColorModule.gradient", [](RParticleSystem& n) { n.setColorModuleGradient(twoColours(33)); }},
    {"UVModule.enabled", [](RParticleSystem& n) { n.setUVModuleEnabled(true); }},
    {"UVModule.frameOverTime", [](RParticleSystem& n) { n.setUVModuleCurve(linearCurve(0.5f)); }},
    {"UVModule.tilesX", [](RParticleSystem& n) { n.setUVModuleTilesX(3); }},
    {"UVModule.tilesY", [](RParticleSystem& n) { n.setUVModuleTilesY(2); }},
    {"UVModule.animationType", [](RParticleSystem& n) { n.setUVModuleAnimationType(1); }},
    {"UVModule.rowIndex",
     [](RParticleSystem& n) {
         // Row 1 exists once there are two rows, so the row count is raised before the index is
         // set.
         n.setUVModuleTilesY(2);
         n.setUVModuleRowIndex(1);
     }},
    {"UVModule.cycles", [](RParticleSystem& n) { n.setUVModuleCycles(2); }},
    {"UVModule.randomRow", [](RParticleSystem& n) { n.setUVModuleRandomRow(false); }},
    {"VelocityModule.enabled", [](RParticleSystem& n) { n.setVelocityModuleEnabled(true); }},
    {"VelocityModule.x", [](RParticleSystem& n) { n.setVelocityModuleXCurve(linearCurve(4)); }},
    {"VelocityModule.y", [](RParticleSystem& n) { n.setVelocityModuleYCurve(linearCurve(5)); }},
    {"VelocityModule.z", [](RParticleSystem& n) { n.setVelocityModuleZCurve(linearCurve(6)); }},
    {"VelocityModule.inWorldSpace", [](RParticleSystem& n) { n.setVelocityModuleInWorldSpace(true); }},
    {"ForceModule.enabled", [](RParticleSystem& n) { n.setForceModuleEnabled(true); }},
    {"ForceModule.x", [](RParticleSystem& n) { n.setForceModuleXCurve(linearCurve(7)); }},
    {"ForceModule.y", [](RParticleSystem& n) { n.setForceModuleYCurve(linearCurve(-8)); }},
    {"ForceModule.z", [](RParticleSystem& n) { n.setForceModuleZCurve(linearCurve(9)); }},
    {"ForceModule.inWorldSpace", [](RParticleSystem& n) { n.setForceModuleInWorldSpace(true); }},
    {"ForceModule.randomizePerFrame", [](RParticleSystem& n) { n.setForceModuleRandomizePerFrame(true); }},
    {"ExternalForcesModule.enabled", [](RParticleSystem& n) { n.setExternalForcesModuleEnabled(true); }},
    {"ExternalForcesModule.multiplier", [](RParticleSystem& n) { n.setExternalForcesModuleMultiplier(2.5f); }},
    {"ClampVelocityModule.enabled", [](RParticleSystem& n) { n.setClampVelocityModuleEnabled(true); }},
    {"ClampVelocityModule.x", [](RParticleSystem& n) { n.setClampVelocityModuleXCurve(linearCurve(10)); }},
    {"ClampVelocityModule.y", [](RParticleSystem& n) { n.setClampVelocityModuleYCurve(linearCurve(11)); }},
    {"ClampVelocityModule.z", [](RParticleSystem& n) { n.setClampVelocityModuleZCurve(linearCurve(12)); }},
    {"ClampVelocityModule.magnitude", [](RParticleSystem& n) { n.setClampVelocityModuleMagnitude(linearCurve(13)); }},
    {"ClampVelocityModule.separateAxis", [](RParticleSystem& n) { n.setClampVelocityModuleSeparateAxis(true); }},
    {"ClampVelocityModule.inWorldSpace", [](RParticleSystem& n) { n.setClampVelocityModuleInWorldSpace(true); }},
    {"ClampVelocityModule.multiplyDragByParticleSize",
     [](RParticleSystem& n) { n.setClampVelocityModuleMultiplyDragByParticleSize(true); }},
    {"ClampVelocityModule.multiplyDragByParticleVelocity",
     [](RParticleSystem& n) { n.setClampVelocityModuleMultiplyDragByParticleVelocity(true); }},
    {"ClampVelocityModule.dampen", [](RParticleSystem& n) { n.setClampVelocityModuleDampen(0.25f); }},
    {"ClampVelocityModule.drag", [](RParticleSystem& n) { n.setClampVelocityModuleDrag(linearCurve(14)); }},
    {"SizeBySpeedModule.enabled", [](RParticleSystem& n) { n.setSizeBySpeedModuleEnabled(true); }},
    {"SizeBySpeedModule.curve", [](RParticleSystem& n) { n.setSizeBySpeedModuleCurve(linearCurve(15)); }},
    {"SizeBySpeedModule.range",
     [](RParticleSystem& n) {
         n.setSizeBySpeedModuleRange({1, 4});
     }},
    {"RotationBySpeedModule.enabled", [](RParticleSystem& n) { n.setRotationBySpeedModuleEnabled(true); }},
    {"RotationBySpeedModule.curve", [](RParticleSystem& n) { n.setRotationBySpeedModuleCurve(linearCurve(16)); }},
    {"RotationBySpeedModule.range",
     [](RParticleSystem& n) {
         n.setRotationBySpeedModuleRange({2, 5});
     }},
    {"ColorBySpeedModule.enabled", [](RParticleSystem& n) { n.setColorBySpeedModuleEnabled(true); }},
    {"ColorBySpeedModule.gradient", [](RParticleSystem& n) { n.setColorBySpeedModuleGradient(twoColours(44)); }},
    {"ColorBySpeedModule.range",
     [](RParticleSystem& n) {
         n.setColorBySpeedModuleRange({3, 6});
     }},
    {"CollisionModule.enabled", [](RParticleSystem& n) { n.GetCollisionModule().enabled = true; }},
    {"SubEmitterModule.enabled", [](RParticleSystem& n) { n.setSubEmitterModuleEnabled(true); }},
    {"SubEmitterModule.subEmitterType", [](RParticleSystem& n) { n.setSubEmitterModuleSubEmitterType(2); }},
    {"m_Scale", [](RParticleSystem& n) { n.setRendererScale(1.5f); }},
    {"m_RenderMode", [](RParticleSystem& n) { n.setRendererRenderMode(1); }},
    {"m_MaxParticleSize", [](RParticleSystem& n) { n.setRendererMaxParticleSize(0.75f); }},
    {"m_CameraVelocityScale", [](RParticleSystem& n) { n.setRendererCameraVelocityScale(0.5f); }},
    {"m_VelocityScale", [](RParticleSystem& n) { n.setRendererVelocityScale(0.25f); }},
    {"m_LengthScale", [](RParticleSystem& n) { n.setRendererLengthScale(3); }},
    {"m_SortingFudge", [](RParticleSystem& n) { n.setRendererSortingFudge(0.125f); }},
    {"m_NormalDirection", [](RParticleSystem& n) { n.setRendererNormalDirection(0.5f); }},
    {"m_SortMode", [](RParticleSystem& n) { n.setRendererSortMode(kSortOldestInFront); }},
};

TEST(NodeTransfer, EveryStoredMemberRoundTripsInBothForms) {
    // The text of an untouched node is the reference that each single change has to differ from.
    const std::string defaults = RParticleSystem::create()->WriteJson();
    engine::RefPtr<RParticleSystem> all = RParticleSystem::create();
    for (const StoredMember& member : kStoredMembers) {
        SCOPED_TRACE(member.name);
        // Each of them reaches the stored form on its own.
        engine::RefPtr<RParticleSystem> one = RParticleSystem::create();
        // Each member goes to two nodes. The new one proves that this setter alone reaches the
        // stored text, and the shared one collects all the changes for the round trips below.
        member.set(*one);
        EXPECT_NE(one->WriteJson(), defaults);
        member.set(*all);
    }
    // A write stores the values as they stand and clamps the live ones afterwards. A value out of
    // range would therefore show in this first text but not in the second write, which is why the
    // two are compared before anything is read back.
    const std::string text = all->WriteJson();
    const std::vector<uint8_t> bytes = all->WriteBinary();
    ASSERT_EQ(firstDifference(all->WriteJson(), text), "");  // every value was within the consistency passes' ranges

    // Each node read from one form is written in both. A member that the JSON drops but the binary
    // keeps, or the reverse, would come out as its default in one of these comparisons.
    engine::RefPtr<RParticleSystem> fromJson = RParticleSystem::create();
    ASSERT_TRUE(fromJson->ReadJson(text));
    EXPECT_EQ(firstDifference(fromJson->WriteJson(), text), "");
    EXPECT_EQ(firstDifference(fromJson->WriteBinary(), bytes), "");
    engine::RefPtr<RParticleSystem> fromBinary = RParticleSystem::create();
    ASSERT_TRUE(fromBinary->ReadBinary(bytes));
    EXPECT_EQ(firstDifference(fromBinary->WriteJson(), text), "");
    EXPECT_EQ(firstDifference(fromBinary->WriteBinary(), bytes), "");

    // A few values read back through the getters, not only through the writer.
    for (RParticleSystem* node : {fromJson.get(), fromBinary.get()}) {
        // This seed is above the signed 32-bit range and has more significant bits than a float
        // can hold, so a detour through either type would change it.
        EXPECT_EQ(node->GetReadOnlyState().randomSeed, 0xFFFFFFF0u);
        EXPECT_EQ(node->getForceModuleYCurve().scalar, -8);
        EXPECT_EQ(node->getColorBySpeedModuleRange(), (Vector2f{3, 6}));
        EXPECT_EQ(node->getSubEmitterModuleSubEmitterType(), 2);
        EXPECT_EQ(node->getRendererSortMode(), kSortOldestInFront);
        EXPECT_EQ(node->GetReadOnlyState().rendererScale, 1.5f);
        // The colour is that of twoColours(33), with the argument in the green channel.
        EXPECT_EQ(node->getColorModuleGradient().maxColor, (engine::Color4B{200, 33, 60, 255}));
    }
}

// The member names of the object that starts at `at` (just past its opening brace), in order.
std::vector<std::string> keysOfObject(std::string_view text, size_t at) {
    // Walks the text once while counting open brackets, and takes names just at the object's own
    // level. The count starts at 1 for the brace that was passed already, and its closing brace
    // brings it to 0 and ends the walk.
    std::vector<std::string> keys;
    int depth = 1;
    for (size_t i = at; i < text.size() && depth > 0; ++i) {
        const char c = text[i];
        if (c == '"') {
            // Takes the next quote as the end of the string, so it expects names and values
            // without escaped quotes.
            const size_t end = text.find('"', i + 1);
            // A string with a colon directly after it is a member name, while a string value has a
            // comma or a bracket there. This depends on the writer putting no space before the
            // colon.
            if (depth == 1 && end + 1 < text.size() && text[end + 1] == ':') {
                keys.emplace_back(text.substr(i + 1, end - i - 1));
            }
            // Jumps to the closing quote, so brackets and colons inside a string are not counted.
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

std::vector<std::string> keysOfMember(std::string_view text, const std::string& name) {
    // Takes the first place in the text where the name opens an object, however deep it lies. For
    // names that occur several times, such as the parts of a curve, that is the first one written.
    const size_t at = text.find('"' + name + "\":{");
    // An absent name gives an empty list, which then fails the comparison with the expected
    // members instead of reading from a wrong place.
    if (at == std::string_view::npos) return {};
    // The 4 covers the characters around the name: its two quotes, the colon and the opening
    // brace.
    return keysOfObject(text, at + name.size() + 4);
}

TEST(NodeTransfer, JsonSectionsAndMembersComeInTheirStoredOrder) {
    using Keys = std::vector<std::string>;
    const std::string text = RParticleSystem::create()->WriteJson();
    // Starts at 1, just past the brace that opens the whole text. Both the set of names and their
    // order have to match.
    EXPECT_EQ(keysOfObject(text, 1), (Keys{"lengthInSec",
                                           "startDelay",
                                           "speed",
                                           "randomSeed",
                                           "looping",
                                           "prewarm",
                                           "playOnAwake",
                                           "moveWithTransform",
                                           "InitialModule",
                                           "ShapeModule",
                                           "EmissionModule",
                                           "SizeModule",
                                           "RotationModule",
                                           "ColorModule",
                                           "UVModule",
                                           "VelocityModule",
                                           "ForceModule",
                                           "ExternalForcesModule",
                                           "ClampVelocityModule",
                                           "SizeBySpeedModule",
                                           "RotationBySpeedModule",
                                           "ColorBySpeedModule",
                                           "CollisionModule",
                                           "SubEmitterModule",
                                           "ParticleSystemRenderer"}));
    // The sections are looked up by name, and so are the nested objects at the end of the table,
    // which stand for the curve, gradient, colour and range kinds. The order within each list is
    // part of what is checked.
    const struct {
        const char* section;
        Keys members;
    } sections[] = {
        {"InitialModule",
         {"enabled", "startLifetime", "startSpeed", "startColor", "startSize", "startRotation", "gravityModifier",
          "inheritVelocity", "maxNumParticles"}},
        {"ShapeModule",
         {"enabled", "type", "radius", "radiusThickness", "angle", "length", "boxX", "boxY", "boxZ",
          "randomDirection"}},
        {"EmissionModule",
         {"enabled", "m_Type", "rate", "cnt0", "cnt1", "cnt2", "cnt3", "time0", "time1", "time2", "time3",
          "m_BurstCount"}},
        {"SizeModule", {"enabled", "curve"}},
        {"RotationModule", {"enabled", "curve"}},
        {"ColorModule", {"enabled", "gradient"}},
        {"UVModule",
         {"enabled", "frameOverTime", "tilesX", "tilesY", "animationType", "rowIndex", "cycles", "randomRow"}},
        {"VelocityModule", {"enabled", "x", "y", "z", "inWorldSpace"}},
        {"ForceModule", {"enabled", "x", "y", "z", "inWorldSpace", "randomizePerFrame"}},
        {"ExternalForcesModule", {"enabled", "multiplier"}},
        {"ClampVelocityModule",
         {"enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace", "multiplyDragByParticleSize",
          "multiplyDragByParticleVelocity", "dampen", "drag"}},
        {"SizeBySpeedModule", {"enabled", "curve", "range"}},
        {"RotationBySpeedModule", {"enabled", "curve", "range"}},
        {"ColorBySpeedModule", {"enabled", "gradient", "range"}},
        {"CollisionModule", {"enabled", "TODO: CollisionModule::Transfer"}},
        {"SubEmitterModule", {"enabled", "subEmitterType"}},
        {"ParticleSystemRenderer",
         {"m_Scale", "m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale", "m_VelocityScale", "m_LengthScale",
          "m_SortingFudge", "m_NormalDirection", "m_SortMode"}},
        // The first of each nested kind.
        {"startLifetime", {"scalar", "maxCurve", "minCurve", "minMaxState"}},
        {"maxCurve", {"m_Curve", "m_PreInfinity", "m_PostInfinity"}},
        {"startColor", {"maxGradient", "minGradient", "minColor", "maxColor", "minMaxState"}},
        {"minColor", {"r", "g", "b", "a"}},
        {"range", {"x", "y"}},
    };
    for (const auto& s : sections) {
        SCOPED_TRACE(s.section);
        EXPECT_EQ(keysOfMember(text, s.section), s.members);
    }
    EXPECT_NE(text.find(R"("CollisionModule":{"enabled":false,"TODO: CollisionModule::Transfer":true})"),
              std::string::npos);
}

// Writes one value to a stream of its own, so the result holds that value's bytes and nothing of
// its neighbours.
template <class T>
std::vector<uint8_t> binaryOf(T& value) {
    StreamedBinaryWrite stream;
    stream.Transfer(value);
    return stream.bytes();
}

TEST(NodeTransfer, BinaryIsTheSectionsOneAfterAnother) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    // With the whole table applied, the sections hold values away from their defaults, so two
    // sections in the wrong order are less likely to look alike.
    for (const StoredMember& member : kStoredMembers) member.set(*node);
    const std::vector<uint8_t> whole = node->WriteBinary();

    // The order here is the stored order, with the settings first and the renderer last. Since the
    // joined bytes must equal the whole, there can be no header, length or padding between
    // sections.
    const std::vector<std::vector<uint8_t>> sections = {
        binaryOf(node->GetReadOnlyState()),        binaryOf(node->GetInitialModule()),
        binaryOf(node->GetShapeModule()),          binaryOf(node->GetEmissionModule()),
        binaryOf(node->GetSizeModule()),           binaryOf(node->GetRotationModule()),
        binaryOf(node->GetColorModule()),          binaryOf(node->GetUVModule()),
        binaryOf(node->GetVelocityModule()),       binaryOf(node->GetForceModule()),
        binaryOf(node->GetExternalForcesModule()), binaryOf(node->GetClampVelocityModule()),
        binaryOf(node->GetSizeBySpeedModule()),    binaryOf(node->GetRotationBySpeedModule()),
        binaryOf(node->GetColorBySpeedModule()),   binaryOf(node->GetCollisionModule()),
        binaryOf(node->GetSubEmitterModule()),     binaryOf(node->GetRenderer()),
    };
    std::vector<uint8_t> joined;
    for (const std::vector<uint8_t>& s : sections) joined.insert(joined.end(), s.begin(), s.end());
    EXPECT_EQ(firstDifference(joined, whole), "");

    // The sections of fixed width, value by value.
    const auto bytesOf = [](auto... values) {
        std::vector<uint8_t> out;
        (..., [&] {
            // Takes the bytes of each argument as they lie in memory, so the argument's type sets
            // the width. That is why the calls below write 3.0f and int32_t{2} where a plain 3
            // would have the wrong type or leave the width to the platform.
            const auto* first = reinterpret_cast<const uint8_t*>(&values);
            out.insert(out.end(), first, first + sizeof values);
        }());
        return out;
    };
    // Four values of four bytes and then four flags of one byte make 20 bytes. The values are
    // those set by the first eight entries of the table.
    EXPECT_EQ(sections[0], bytesOf(3.5f, 0.25f, 1.5f, 0xFFFFFFF0u, false, true, false, false));
    EXPECT_EQ(sections[10], bytesOf(true, 2.5f));
    EXPECT_EQ(sections[15], bytesOf(true, true));
    EXPECT_EQ(sections[16], bytesOf(true, int32_t{2}));
    EXPECT_EQ(sections[17],
              bytesOf(1.5f, int32_t{1}, 0.75f, 0.5f, 0.25f, 3.0f, 0.125f, 0.5f, int32_t{kSortOldestInFront}));
    // A curve's length depends on its number of keys, so it is measured instead of being written
    // as a number. The section is then one byte for the flag, the curve, and two floats for the
    // range.
    const size_t curve = binaryOf(node->GetRotationBySpeedModule().curve).size();
    EXPECT_EQ(sections[13].size(), 1 + curve + 8);
    // The range comes last, so its eight bytes can be taken from the end whatever the curve's
    // length is.
    const std::vector<uint8_t> range(sections[13].end() - 8, sections[13].end());
    EXPECT_EQ(range, bytesOf(2.0f, 5.0f));
}

TEST(NodeTransfer, BinaryLayoutAndRoundTrip) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    const std::vector<uint8_t> defaults = a->WriteBinary();
    // Fixed bytes catch a change made to writer and reader alike, which a round trip would let
    // through. They cover the 20 bytes of the settings section.
    const uint8_t settings[] = {0x00, 0x00, 0xA0, 0x40, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 1, 0, 1, 1};
    ASSERT_GT(defaults.size(), sizeof settings);
    EXPECT_EQ(std::memcmp(defaults.data(), settings, sizeof settings), 0);

    // A binary read refreshes what the curves derive from their keys: the size curve is the new one at once.
    a->setSizeModuleCurve(linearCurve(3));
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    // The default size curve gives 1 here, so the 1.5 after the read can come from nothing but the
    // new keys.
    EXPECT_FLOAT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 1);
    ASSERT_TRUE(b->ReadBinary(a->WriteBinary()));
    EXPECT_TRUE(b->GetSizeModule().curve.isOptimized);
    EXPECT_FLOAT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 1.5f);
    EXPECT_EQ(b->WriteBinary(), a->WriteBinary());
}

TEST(NodeTransfer, TruncatedFormsAreRefused) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    a->setLengthInSec(7);
    const std::vector<uint8_t> bytes = a->WriteBinary();
    const std::string text = a->WriteJson();
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    // The cuts leave nothing, part of the settings, half of the data and all but one byte. From
    // the second on the new duration of 7 is already readable, so a reader that wrote straight
    // into the node would leave 7 in place of the default 5 checked below.
    for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(b->ReadBinary(std::span(bytes).first(cut))) << cut;
    }
    // Without its closing brace the text holds every value, yet it has to be refused as a whole.
    EXPECT_FALSE(b->ReadJson(text.substr(0, text.size() - 1)));
    EXPECT_EQ(b->GetLengthInSec(), 5);

    // A key count that its bytes cannot hold is not believed.
    std::vector<uint8_t> forged(bytes.begin(), bytes.begin() + 20 + 1 + 4);  // settings, "enabled", the scalar
    // The forged count follows the first scalar, at the place where the number of keys of the
    // first curve is read. Reserving memory for 2^60 keys before comparing with the bytes left
    // would fail or exhaust memory.
    const uint64_t count = uint64_t(1) << 60;
    forged.insert(forged.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 8);
    // The 64 bytes put data behind the count, so the read does not fail just because the input
    // ends there.
    forged.resize(forged.size() + 64);
    EXPECT_FALSE(b->ReadBinary(forged));
}

// Brackets deep enough to exhaust the stack of a recursive reader are refused; a nesting within the bound still reads.
TEST(NodeTransfer, TheJsonTextNestsWithinABound) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    a->setLengthInSec(7);
    const std::string text = a->WriteJson();
    const auto nested = [&](size_t depth) {
        // Puts an array under a member name in front of the real members, whose own opening brace
        // is dropped by substr(1). A depth of 2 gives {"InitialModule":[[]],"lengthInSec":7.0 and
        // so on, which is well-formed JSON at any depth.
        return "{\"InitialModule\":" + std::string(depth, '[') + std::string(depth, ']') + "," + text.substr(1);
    };
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    EXPECT_FALSE(b->ReadJson(nested(300'000)));
    EXPECT_EQ(b->GetLengthInSec(), 5);
    // The same text with fewer brackets must be accepted, which shows that the refusal above comes
    // from the depth and not from the array or the repeated name. The duration of 7 proves that
    // the members behind it are read.
    ASSERT_TRUE(b->ReadJson(nested(150)));
    EXPECT_EQ(b->GetLengthInSec(), 7);
}

TEST(NodeTransfer, SteppedKeysSurviveTheJsonText) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    MinMaxCurveData stepped = linearCurve(1);
    // An infinite slope makes a step: the curve keeps the left key's value up to the next key.
    // JSON has no number for infinity, so the writer and the reader must agree on another way to
    // store it.
    stepped.maxCurve.keyframes[0].outSlope = std::numeric_limits<float>::infinity();
    a->setSizeModuleCurve(stepped);
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    ASSERT_TRUE(b->ReadJson(a->WriteJson()));
    const MinMaxCurveData back = b->getSizeModuleCurve();
    EXPECT_EQ(back.maxCurve.keyframes[0].outSlope, std::numeric_limits<float>::infinity());
    // The left key's value is 0. If the slope had come back as a finite one, the curve would
    // already have left 0 at the middle.
    EXPECT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 0);  // held at the left key
}

TEST(NodeTransfer, AJsonNumberBeyondAFloatReadsAsTheLargestFloatOfItsSign) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    a->setSizeModuleCurve(linearCurve(1));
    // Every key's slopes, as a file may give them.
    std::string text = a->WriteJson();
    // The pattern takes everything after the colon up to the next comma or brace, which fits
    // because a slope is a plain number here. 1e300 fits a double but is far beyond the largest
    // float of about 3.4e38.
    text = std::regex_replace(text, std::regex(R"("outSlope":[^,}]*)"), R"("outSlope":1e300)");
    text = std::regex_replace(text, std::regex(R"("inSlope":[^,}]*)"), R"("inSlope":-1e300)");
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    ASSERT_TRUE(b->ReadJson(text));
    const MinMaxCurveData back = b->getSizeModuleCurve();
    // The reader gives the largest float of the number's sign; the curve then keeps the largest setting of it.
    EXPECT_EQ(back.maxCurve.keyframes[0].outSlope, kLargestSetting);
    EXPECT_EQ(back.maxCurve.keyframes[0].inSlope, -kLargestSetting);
}

TEST(NodeTransfer, MissingMembersReadAsZeroAndAreThenClamped) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    // Gives two members and leaves out the rest, which must become zero instead of keeping the
    // node's defaults. A number in place of a flag counts as false, even though it is 1, and the
    // duration is raised from 0.05 to the minimum of 0.1.
    ASSERT_TRUE(node->ReadJson(R"({"looping": 1, "lengthInSec": 0.05})"));
    EXPECT_FALSE(node->GetLoop());
    EXPECT_FLOAT_EQ(node->GetLengthInSec(), 0.1f);
    EXPECT_FALSE(node->GetInitialModule().enabled);
    EXPECT_EQ(node->GetInitialModule().maxNumParticles, 0);
    EXPECT_EQ(node->GetInitialModule().gravityModifier, 0);

    engine::RefPtr<RParticleSystem> written = RParticleSystem::create();
    written->setLengthInSec(0.05f);
    // The text still has the value from before the clamp. The long tail of digits is the float
    // nearest to 0.05, written with the precision of a double.
    EXPECT_NE(written->WriteJson().find(R"("lengthInSec":0.05000000074505806)"), std::string::npos);
    EXPECT_FLOAT_EQ(written->GetLengthInSec(), 0.1f);  // writing clamps the live settings
}

TEST(SceneValues, CurvesKeepTheirKeysAndTwoConstantsOne) {
    MinMaxCurve curve;
    MinMaxCurveData data;
    data.minMaxState = kMMCTwoConstants;
    data.scalar = 2;
    // In the state with two constants the first key of each curve counts, here 5 and 7, and the
    // later keys are dropped by the transfer.
    data.maxCurve.keyframes = {{0, 5, 0, 0, 0}, {0.5f, 6, 0, 0, 0}, {1, 7, 0, 0, 0}};
    data.minCurve.keyframes = {{0, 7, 0, 0, 0}, {0.5f, 1, 0, 0, 0}, {1, 1, 0, 0, 0}};
    data.maxCurve.preInfinity = 2;
    TransferMinMaxCurveFromData(curve, data);
    EXPECT_EQ(curve.maxCurve().GetKeyCount(), 1);
    EXPECT_EQ(curve.minCurve().GetKeyCount(), 1);
    // The scalar times the larger constant: 2 * 7 = 14. The larger one sits in the curve named as
    // the minimum, so both have to be looked at.
    EXPECT_EQ(CurveGetMaxValue(curve), 14);
    MinMaxCurveData back;
    TransferMinMaxCurveToData(curve, back);
    EXPECT_EQ(back.maxCurve.preInfinity, 2);
    EXPECT_EQ(back.maxCurve.postInfinity, 8);  // clamp reads back as 8

    data.minMaxState = kMMCTwoConstants;
    data.maxCurve.keyframes.clear();  // a constant without a key is 0
    TransferMinMaxCurveFromData(curve, data);
    // The last argument blends between the two constants, and 1 selects the maximum side, the one
    // whose keys were cleared. The minimum side would give 2 * 7 = 14.
    EXPECT_FLOAT_EQ(Evaluate(curve, 0.5f, 1), 0);

    data.minMaxState = kMMCCurve;
    data.maxCurve.keyframes = {{0, 5, 0, 0, 0}, {1, 9, 0, 0, 0}};
    TransferMinMaxCurveFromData(curve, data);
    EXPECT_EQ(curve.maxCurve().GetKeyCount(), 2);
    // For a plain curve the answer is the scalar, 2, although the last key would give 2 * 9 = 18.
    EXPECT_EQ(CurveGetMaxValue(curve), 2);
}

TEST(SceneValues, GradientsTakeEightKeysOfEachKind) {
    GradientNEWData data;
    for (int i = 0; i < 10; ++i) {
        // The index is stored in both the time and the red channel, so a kept key tells where it
        // came from. Of the ten keys the first eight stay, the last of them at 7000.
        data.colorKeys.push_back({static_cast<uint16_t>(i * 1000), engine::Color3B{uint8_t(i), 2, 3}});
    }
    for (int i = 0; i < 3; ++i) data.alphaKeys.push_back({static_cast<uint16_t>(i * 30000), 200});
    GradientNEW gradient;
    TransferGradientNEWFromData(gradient, data);
    EXPECT_EQ(gradient.m_NumColorKeys, 8);
    EXPECT_EQ(gradient.m_NumAlphaKeys, 3);
    // Colours and alphas share one array of keys but are counted separately. Slot 2 holds the
    // third alpha, while slot 3 has a colour and no alpha key, so its alpha stays 0.
    EXPECT_EQ(gradient.keys[2].a, 200);
    EXPECT_EQ(gradient.keys[3].a, 0);
    GradientNEWData back;
    TransferGradientNEWToData(gradient, back);
    EXPECT_EQ(back.colorKeys.size(), 8u);
    EXPECT_EQ(back.colorKeys[7].time, 7000);
    EXPECT_EQ(back.alphaKeys[2].alpha, 200);
}

TEST(SceneValues, BurstsSizeTheQuadBufferAndKeepFour) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    // A lifetime of 5 at a rate of 10, together with the bursts, means there will be particles to
    // draw, but setting the bursts alone must not yet create quads.
    node->GetInitialModule().startLifetime.scalar = 5;
    node->GetEmissionModule().GetEmissionData().rate.scalar = 10;
    EmissionData bursts;
    bursts.bursts = {{0, 30}, {1, 10}};
    node->setEmissionModuleBurstData(bursts);
    EXPECT_EQ(node->getQuads().size(), 0u);  // nothing drawn yet
    EmissionData back;
    TransferEmissionToData(node->GetEmissionModule().GetEmissionData(), back);
    ASSERT_EQ(back.bursts.size(), 2u);
    EXPECT_EQ(back.bursts[1].count, 10);

    // Keeps the two bursts there are and adds four more, making six, of which the module takes
    // four.
    bursts.bursts.resize(6, {2, 1});
    node->setEmissionModuleBurstData(bursts);
    EXPECT_EQ(node->GetEmissionModule().GetEmissionData().m_BurstCount, 4);
}

TEST(Properties, InheritBitsFramesAndRendererScale) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    // Bit 0 belongs to the colour and bit 1 to the size. Bit 4 is set as well, to show that the
    // setters leave bits alone that are not theirs: 10001 becomes 10011 with the size on, then
    // 10010 with the colour off.
    node->GetSubEmitterModule().inheritBits = 0b10001;
    node->setSubEmitterModuleInheritSize(true);
    EXPECT_EQ(node->GetSubEmitterModule().inheritBits, 0b10011u);
    node->setSubEmitterModuleInheritColor(false);
    EXPECT_EQ(node->GetSubEmitterModule().inheritBits, 0b10010u);
    EXPECT_TRUE(node->getSubEmitterModuleInheritSize());

    UVModule& uv = node->GetUVModule();
    // The flag is cleared by hand so that each setter's effect can be seen. A start of 0 and a
    // count of 9 are the values already held, so they must not mark the frames for a new lookup,
    // while a start of 2 must.
    uv.framesDirty = false;
    node->setUVModuleFrameStartIndex(0);
    node->setUVModuleFrameCount(9);
    EXPECT_FALSE(uv.framesDirty);
    node->setUVModuleFrameStartIndex(2);
    EXPECT_TRUE(uv.framesDirty);
    uv.framesDirty = false;
    node->setUVModuleFrameNamePrefix("spark_");
    EXPECT_TRUE(uv.framesDirty);
    // With the new prefix the count reads 0 and no longer the 9 that was set before.
    EXPECT_EQ(node->getUVModuleFrameCount(), 0);

    // One setter has to update two places, the renderer and the read-only state, which would
    // otherwise disagree about the scale.
    node->setRendererScale(2);
    EXPECT_EQ(node->getRendererScale(), 2);
    EXPECT_EQ(node->GetReadOnlyState().rendererScale, 2);

    const MinMaxCurveData curve = linearCurve(4);
    node->setVelocityModuleYCurve(curve);
    const MinMaxCurveData back = node->getVelocityModuleYCurve();
    EXPECT_EQ(back.scalar, 4);
    EXPECT_EQ(back.minMaxState, kMMCCurve);
    ASSERT_EQ(back.maxCurve.keyframes.size(), 2u);
    EXPECT_EQ(back.maxCurve.keyframes[1].value, 1);
    EXPECT_EQ(node->getBlendFunc(), engine::BlendFunc::kAlphaPremultiplied);  // before a scene gives one
}

// The pixels are all opaque white, which looks the same with or without premultiplied alpha. The
// flag passed in is therefore the one thing that tells two pictures of the same size apart.
engine::RefPtr<engine::Texture> picture(int width, int height, bool premultiplied) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 255);
    return engine::Texture::create(engine::Image(width, height, engine::PixelFormat::RGBA8888, pixels, premultiplied));
}

TEST(Properties, TexturesKeepTheBlendingConsistent) {
    const engine::BlendFunc additive{GL_SRC_ALPHA, GL_ONE};
    for (bool premultiplied : {true, false}) {
        SCOPED_TRACE(premultiplied);
        engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
        // The picture is a temporary whose own reference ends with this statement, so any later
        // use of the texture rests on a reference held by the node.
        node->setTexture(picture(100, 50, premultiplied).get());
        EXPECT_EQ(node->isPremultiplied(), premultiplied);
        // Until a blend function is set by hand, the texture's alpha form decides it, so that
        // colour and blending match.
        EXPECT_EQ(node->getBlendFunc(),
                  premultiplied ? engine::BlendFunc::kAlphaPremultiplied : engine::BlendFunc::kAlphaNonPremultiplied);
        EXPECT_TRUE(node->getUseQuadVertexInfo());  // a 100 x 50 picture is no square
        // The height in relation to the width: 50 / 100 = 0.5.
        EXPECT_EQ(node->getQuadVertexInfo().extents[2], 0.5f);
        node->setBlendFunc(additive);
        EXPECT_EQ(node->getBlendFunc(), additive);
        // Additive blending multiplies by the source alpha itself, so the node no longer counts as
        // premultiplied, even with a premultiplied texture.
        EXPECT_FALSE(node->isPremultiplied());
        // A null frame takes the texture away but leaves the chosen blend function as it is.
        node->setDisplayFrame(nullptr);
        EXPECT_EQ(node->getTexture(), nullptr);
        EXPECT_EQ(node->getBlendFunc(), additive);
    }
    engine::RefPtr<RParticleSystem> square = RParticleSystem::create();
    square->setTexture(picture(32, 32, true).get());
    EXPECT_FALSE(square->getUseQuadVertexInfo());

    // With a material the texture changes, but the quads keep the vertex info they had.
    engine::RefPtr<RParticleSystem> material = RParticleSystem::create();
    // The flag has to be on before the texture is set, since setting the texture is what would
    // otherwise fill in the vertex info.
    material->setUseMaterialFile(true);
    material->setTexture(picture(100, 50, true).get());
    EXPECT_NE(material->getTexture(), nullptr);
    EXPECT_FALSE(material->getUseQuadVertexInfo());
    EXPECT_EQ(material->getQuadVertexInfo().extents[2], 1.0f);
}

TEST(Properties, PremultipliedTexturesDarkenTheColourByItsAlpha) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->setTexture(picture(32, 32, true).get());
    node->GetShapeModule().enabled = false;
    // With an alpha of 128 the colour is scaled by 128 / 255, about 0.502: 200 becomes 100, 100
    // becomes 50 and 50 becomes 25. The alpha itself stays at 128.
    node->GetInitialModule().startColor.maxColor = {200, 100, 50, 128};
    ParticleSystemParticles& ps = node->GetParticles();
    // Makes room for one particle by hand, so Start can fill in its values without an emission
    // step. The module changes above must come first, because Start reads the colour from the
    // module.
    ps.array_resize(1);
    node->GetInitialModule().Start(node->GetReadOnlyState(), node->GetState(), ps, engine::Mat4(1), 0, 0);
    engine::Quad quad;
    // There is room for exactly one quad, which is enough because the store holds one particle.
    // The assertion stops the test before the colour is read if no quad was written.
    ASSERT_EQ(node->GetRenderer().Render(*node, &quad, engine::Mat4(1)), 1u);
    EXPECT_EQ(quad.tl.color, engine::Color4B(100, 50, 25, 128));
}

}  // namespace
}  // namespace KPS
