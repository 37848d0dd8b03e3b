/*
 * Runs material text through the parser, the loader and the shader programs, and checks the
 * outcome as uniforms, log lines or letters on a small screen. writeMaterial puts a material and
 * its two shaders into the sandbox, and the tests load that one path again after each new text.
 * Tests that only read uniforms and states do without a stage; those built on Shaders draw on an
 * offscreen stage. Drawn colours must match the palette exactly, so a wrong uniform or a leaked GL
 * state appears as another letter.
 */
#include "Pictures.h"
#include "base/Strings.h"
#include "engine/render/Program.h"
#include "engine/render/Properties.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

namespace engine::pictures {
namespace {

using Shaders = SmallStage;

/// Writes "fx/test.material", whose one pass holds a shader block with `inShader`, and then `inPass`.
std::string writeMaterial(const std::string& inShader, const std::string& inPass, const std::string& fragment = "x") {
    // Each call overwrites the same three files, so a material has to be loaded before the next
    // one is written. The default fragment "x" is no shader and serves only tests that do not
    // draw.
    support::writeAsset("fx/test.vert", Program::kDefaultVertexShader);
    support::writeAsset("fx/test.frag", fragment);
    // Both shader names lack the folder "fx", so they are found only if the lookup starts beside
    // the material. The line breaks around the insertions keep a closing brace off the last
    // statement of either text.
    support::writeAsset("fx/test.material",
                        "material glow { technique first {\npass\n{ shader {  // beside this file\n"
                        "vertexShader = test.vert\nfragmentShader = test.frag\n" +
                            inShader + "\n}\n" + inPass + "\n} } }");
    return "fx/test.material";
}

// A missing uniform throws, and so does std::get when the stored type is not T, so a test fails
// instead of comparing a wrong value.
template <typename T>
T uniformOf(const Material& material, const std::string& name) {
    const auto* value = material.getFirstProgramState()->getUniform(name);
    return value ? std::get<T>(*value) : throw std::runtime_error(name + " is not set");
}

TEST(Properties, NamesTheLineOfAMistake) {
    const std::pair<std::string, const char*> cases[] = {
        {"a {\n}\n}", "line 3"}, {"a {\nb = 1", "line 2"},           {"a\nb = 1", "line 2"},
        {"\n= 1", "line 2"},     {std::string(9999, '{'), "line 1"}, {"a { b }", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(Properties::parse(text, &error));
        EXPECT_TRUE(error.starts_with(where)) << error;
    }
}

// Order inside the pass matters. u_early gets its value before editorUniforms names it and is not
// recorded; u_amount, u_tint and u_clock come after and are. u_fixed is marked false, so it stays
// a plain uniform.
TEST(CustomMaterial, RecordsOnlyUniformsAlreadyMarkedEditable) {
    CustomMaterial* material = CustomMaterial::createWithFilename(writeMaterial("u_plain = -2", R"(
        uniforms { u_early = 1 }
        editorUniforms {
            u_early = true
            u_amount = true
            u_tint = true
            u_clock = true
            u_fixed = false
        }
        uniforms {
            u_amount = 0.5
            u_tint = 1, 2, 3
            u_clock = TIME
            u_fixed = 4
        }
        renderState {
            blend = true
            blendSrc = one_minus_src_alpha
            blendDst = nonsense
        }
        unknownBlock { }
        uniforms { u_late = 1 })"));
    EXPECT_EQ(material->getName(), "glow");
    ASSERT_EQ(material->getParamsFloat().size(), 1u);
    EXPECT_EQ(material->getParamsVec3().at(0).value, Vec3(1, 2, 3));
    EXPECT_EQ(material->getParamsString().at(0).value, "TIME");
    EXPECT_EQ(uniformOf<float>(*material, "u_plain"), -2);
    // u_late stands in a block after the unknown one and is not set at all.
    EXPECT_EQ(material->getFirstProgramState()->getUniform("u_late"), nullptr);
    EXPECT_TRUE(material->useBlendFunc());
    // 771 is GL_ONE_MINUS_SRC_ALPHA, as the file asks; the unreadable blendDst falls back to 1,
    // GL_ONE.
    EXPECT_EQ(material->getBlendFunc(), (BlendFunc{771, 1}));

    // A recorded parameter changes in the list too, while one that was not recorded still reaches
    // its uniform.
    material->setParamFloat("u_amount", 3);
    material->setParamFloat("u_fixed", 5);
    EXPECT_EQ(material->getParamsFloat()[0].value, 3);
    EXPECT_EQ(uniformOf<float>(*material, "u_fixed"), 5);

    // The calls add up: 9999.9 + 0.2 passes 10000, and the clock then restarts at exactly 0,
    // without carrying over the 0.1.
    material->updateUniformTime(9999.9f);
    EXPECT_EQ(uniformOf<float>(*material, "u_time"), 9999.9f);
    material->updateUniformTime(0.2f);
    EXPECT_EQ(uniformOf<float>(*material, "u_time"), 0);
}

TEST(CustomMaterial, SamplersTakeAFrameOrAPictureBesideTheFile) {
    writeAsset("fx/noise.png", "rg/by");
    // The frame is two pixels wide and starts at the second of four, which gives the offset 1/4
    // and the width 2/4 expected below.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture("rgby"), {1, 0, 2, 1}), "f");

    const Material* plain = Material::createWithFilename(
        writeMaterial("sampler u_noise {\npath = noise.png\nmipmap = TRUE\nwrapS = repeat\n}", ""));
    // Only wrapS and the minifying filter differ from the defaults, the latter because of the
    // mipmap; TRUE in capitals counts as true.
    EXPECT_EQ(uniformOf<RefPtr<Texture>>(*plain, "u_noise")->getTexParameters(),
              (TexParams{GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE}));
    EXPECT_EQ(uniformOf<Vec2>(*plain, "u_texRectSize"), Vec2(1, 1));

    const Material* framed = Material::createWithFilename(writeMaterial("sampler u_noise { path = f }", ""));
    EXPECT_EQ(uniformOf<Vec2>(*framed, "u_texRectOffset"), Vec2(0.25f, 0));
    EXPECT_EQ(uniformOf<Vec2>(*framed, "u_texRectSize"), Vec2(0.5f, 1));
}

// The shader samples one point, the centre of the sprite's frame, and paints the whole sprite with
// it. The centre of "rgb" is g, and adding full red makes it y. The define GAIN has to arrive with
// its value, or the shader does not compile.
TEST_F(Shaders, AMaterialPaintsItsSpriteWhileEnabledAndFollowsItsFrame) {
    const std::string file = writeMaterial(
        "defines = A;GAIN 1.0\nsampler u_own {\neditorTexture = true\nminFilter = NEAREST\nmagFilter = NEAREST\n}",
        "uniforms { u_red = 0 }", R"(
        uniform sampler2D u_own;
        uniform vec2 u_texRectOffset, u_texRectSize;
        uniform float u_red;
        void main() { gl_FragColor = texture2D(u_own, u_texRectOffset + u_texRectSize / 2.0) + vec4(u_red * GAIN, 0, 0, 0); })");
    Sprite* shown = stage.add(sprite("rgb", kSize));
    shown->setCustomMaterial(file);
    EXPECT_EQ(shown->getCustomMaterial()->getMaterialPath(), file);
    EXPECT_EQ(screen(3, 1), "rgb");

    shown->setMaterialEnable(true);
    EXPECT_EQ(screen(3, 1), "ggg");
    shown->getCustomMaterial()->setParamFloat("u_red", 1);
    EXPECT_EQ(screen(3, 1), "yyy");
    // The new frame covers three of four pixels, so its centre lies at 0.75 / 2 = 0.375, inside
    // the second pixel, k; with the red added that is r.
    shown->setSpriteFrame(SpriteFrame::createWithTexture(texture("wkwb"), {0, 0, 3, 1}));
    shown->setContentSize(kSize);
    EXPECT_EQ(screen(3, 1), "rrr");

    // A missing file clears the material, and the sprite shows its own picture although materials
    // are still enabled.
    shown->setCustomMaterial("nowhere.material");
    EXPECT_EQ(shown->getCustomMaterial(), nullptr);
    EXPECT_EQ(screen(3, 1), "wkw");
}

// A missing file is an expected answer and stays silent; a file that exists but cannot be used is
// logged once by name.
TEST_F(Shaders, DamagedFilesGiveNoneAndOneLogLine) {
    const support::LogCapture log;
    EXPECT_EQ(Program::createWithFilenames("no.vert", "no.frag"), nullptr);
    EXPECT_EQ(Material::createWithFilename("no.material"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    // The material is enabled before it is set, so either order has to work. When its shader
    // fails, the sprite is drawn as if it had none.
    Sprite* shown = stage.add(sprite("r", kSize));
    shown->setMaterialEnable(true);
    shown->setCustomMaterial(writeMaterial("", "", "not a shader"));
    EXPECT_EQ(screen(1, 1), "r");
    EXPECT_EQ(log.count("test.frag"), 1);

    support::writeAsset("bad.material", "material {");
    EXPECT_EQ(Material::createWithFilename("bad.material"), nullptr);
    EXPECT_EQ(log.count("bad.material"), 1);
    // The custom kind answers a damaged file with an empty material instead of null, so callers
    // must check its techniques.
    EXPECT_TRUE(CustomMaterial::createWithFilename("bad.material")->getTechniques().empty());
}

// The comments in the sample hold one brace each, which must not count as code. The cut at "void"
// + 9 leaves just "void main", and the cut at "if" leaves the brace of main open. The last case is
// complete but has a stray byte after it.
TEST(Program, OnlyACutOrOverwrittenSourceIsCalledDamaged) {
    constexpr std::string_view kWhole =
        "uniform float u_main; /* { */\n// }\nvoid main () {\n    if (u_main > 0.0) { }\n}\n";
    const std::pair<std::string, bool> cases[] = {
        {std::string(kWhole), true},
        {base::replaceAll(kWhole, "\n", "\r\n"), true},
        {std::string(kWhole.substr(0, kWhole.size() - 1)), true},         // no break after the last line
        {std::string(kWhole.substr(0, kWhole.find("if"))), false},        // cut inside main
        {std::string(kWhole.substr(0, kWhole.find("void") + 9)), false},  // cut inside its head
        {std::string(kWhole.substr(0, kWhole.find("// }"))), false},      // cut above main
        {std::string(kWhole.substr(0, kWhole.find("*/"))), false},        // cut inside a comment
        {std::string(kWhole) + "\xFF\n", false},
    };
    for (const auto& [source, whole] : cases) EXPECT_EQ(Program::isWholeSource(source), whole) << source;
}

// The second picture is chosen through a_extra0, while the sprite's own texture only acts as a
// mask through its alpha.
TEST_F(Shaders, ExtraAttributesAndASecondTextureReachACustomProgram) {
    Program* program = Program::createWithSources(
        R"(attribute vec4 a_position, a_extra0; attribute vec2 a_texCoord; uniform mat4 u_viewProjection; varying vec4 v;
           void main() { gl_Position = u_viewProjection * a_position; v = vec4(a_extra0.xy, a_texCoord); })",
        R"(uniform sampler2D u_texture0, u_picture; varying vec4 v;
           void main() { gl_FragColor = texture2D(u_picture, v.xy) * texture2D(u_texture0, v.zw).a; })");
    ProgramState* state = ProgramState::create(program);
    state->setUniformTexture("u_picture", texture("wwrg/wwby"));
    Sprite* piece = stage.add(sprite("ww/w.", kSize));
    piece->setProgramState(state);
    // The rectangle selects the right half, "rg/by". Without flips its lower row shows on top,
    // giving "by/rg", and the transparent corner of the mask turns g into k. Flipping both axes
    // gives "gr/yb", masked at the same corner.
    piece->updateExpandVecWithRect({0.5f, 0}, {1, 1}, false, false, 0);
    EXPECT_EQ(screen(2, 2), "by/rk");
    piece->updateExpandVecWithRect({0.5f, 0}, {1, 1}, true, true, 0);
    EXPECT_EQ(screen(2, 2), "gr/yk");
}

// Culling BACK keeps the anticlockwise triangle and culling FRONT removes it. The red box drawn
// next has to show in both cases, so the culling may not outlast the command.
TEST_F(Shaders, AMaterialsRenderStateEndsWithItsCommand) {
    struct Triangle : Node {
        void draw(Renderer* renderer, const Mat4&, uint32_t) override {
            // The function runs when the renderer reaches the command, after draw has queued its
            // address. Command and material are therefore members and not locals.
            command.func = [this, renderer] {
                const Vertex anticlockwise[] = {{{0, 0, 0}}, {{99, 0, 0}}, {{0, 99, 0}}};
                if (material->bind(Mat4(1))) renderer->drawWithCurrentState(GL_TRIANGLES, anticlockwise);
            };
            renderer->addCommand(&command);
        }
        RefPtr<Material> material;
        CustomCommand command;
    };
    Triangle* triangle = stage.add(autoreleased(new Triangle));
    stage.add(box(Color3B::kRed, {20, 0, 20, 40}));
    for (const auto& [side, expected] : {std::pair("BACK", "wr"), {"FRONT", "kr"}}) {
        triangle->material = Material::createWithFilename(
            writeMaterial("", std::string("renderState {\ncullFace = true\ncullFaceSide = ") + side + "}",
                          "void main() { gl_FragColor = vec4(1); }"));
        EXPECT_EQ(screen(2, 1), expected);
    }
}

}  // namespace
}  // namespace engine::pictures
