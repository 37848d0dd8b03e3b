/*
 * Lays one beam on each segment of an aim path, so that width and picture run on from one beam to
 * the next. For a new path setLinePosition places the end effect, makes the beams and bounce
 * effects that are lacking, applies the style if needed, and then gives each beam its place,
 * widths and offset. Beams and effects are hidden rather than removed, so their number follows the
 * longest path so far. The beams share one shader program, which init takes from the cache or
 * builds and stores there.
 */
#include "bubble/shooter/AimLine.h"

#include <cmath>
#include <stdexcept>

#include "base/Strings.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"

using namespace engine;

namespace {

constexpr char kProgramKey[] = "aim_line_shader";
/// The height of a beam's picture, which repeats along the path.
constexpr float kBeamLength = 256;
constexpr float kEndWidth = 0.5f;
constexpr int kAimEffectZ = 100;
/// The taper of a beam that is not yet laid along a path.
constexpr float kStartFactor = 0.15f;

std::string upperImage(int style) {
    return base::format("单图_发射线_%d_上层.webp", style);
}

std::string baseImage(int style) {
    return base::format("单图_发射线_%d_基础.webp", style);
}

Texture* repeatingTexture(const std::string& image) {
    if (!FileUtils::getInstance()->isFileExist(image)) return nullptr;
    Texture* texture = TextureCache::getInstance()->addImage(image);
    // With repeat wrapping, coordinates past 1 start the picture over, as a segment longer than
    // one picture needs.
    if (texture) texture->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    return texture;
}

}  // namespace

bool AimLine::init() {
    auto* programs = ProgramCache::getInstance();
    _program = programs->getProgram(kProgramKey);
    if (!_program) {
        const auto* files = FileUtils::getInstance();
        const std::string vertex = files->getStringFromFile("aim_line.vert");
        const std::string fragment = files->getStringFromFile("aim_line.frag");
        // Off screen nothing compiles them, and a damaged source would pass unseen.
        if (Program::isWholeSource(vertex) && Program::isWholeSource(fragment)) {
            _program = Program::createWithSources(vertex, fragment, "precision highp float;\n precision highp int;\n");
        }
        if (_program) programs->addProgram(_program, kProgramKey);
    }
    if (!_program) throw std::runtime_error("The aim line cannot be drawn: aim_line.vert or aim_line.frag is damaged.");
    _aimEffect = QCoreLayer::requireLayer("关卡内_发射线_瞄准粒子");
    addChild(_aimEffect, kAimEffectZ);
    _aimEffect->setVisible(false);
    return true;
}

void AimLine::setLinePosition(const std::vector<BsMathUtils::Line>& lines, int style) {
    // Only the effect's own timelines show it (they are played below when the style changes), so that a scene
    // decides when the end of the path sparkles.
    if (lines.empty()) {
        _aimEffect->setVisible(false);
        return;
    }
    _aimEffect->setPosition(lines.back().b);

    // Read before _showBeams adds to the list, since afterwards the list is never the shorter one.
    const bool grows = lines.size() > _beams.size();
    if (!_showBeams(lines.size())) return;
    // A path of n segments has n - 1 bounces, so three segments need two effects.
    while (_bounceEffects.size() + 1 < lines.size()) {
        QCoreLayer* effect = QCoreLayer::Layer("关卡内_发射线_反弹粒子");
        // An effect that cannot be loaded costs only its sparkle: the beams are still laid.
        if (!effect) break;
        addChild(effect);
        _bounceEffects.push_back(effect);
    }
    // New beams carry the pictures of style 0 and new effects have played no timeline, so they
    // need the style even when it is unchanged.
    if (grows || style != _style) _applyStyle(style);
    for (size_t i = 0; i < _bounceEffects.size(); ++i) {
        // Effect i sits where segment i ends. The last segment has none, as the end effect stands
        // there.
        _bounceEffects[i]->setVisible(i + 1 < lines.size());
        if (i + 1 < lines.size()) _bounceEffects[i]->setPosition(lines[i].b);
    }

    float total = 0;
    for (const auto& line : lines) total += glm::distance(line.a, line.b);
    // The width falls evenly with the distance travelled, from 1 to 0.5. Segments of 300 and 100
    // units run from 1 to 0.625 and from 0.625 to 0.5, so neighbours meet at one width. A path
    // without length stays at 1.
    const auto widthAt = [total](float length) { return std::lerp(1.0f, kEndWidth, total > 0 ? length / total : 0); };
    float before = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float after = before + glm::distance(lines[i].a, lines[i].b);
        _refreshLineEffect(_beams[i], lines[i].a, lines[i].b, widthAt(before), widthAt(after));
        // The offset counts the pictures already laid. After a first segment of 300 units the
        // second starts at 300 / 256, about 1.17, where the first left off.
        _beams[i]->getProgramState()->setUniformFloat("u_y_offset", before / kBeamLength);
        before = after;
    }
}

bool AimLine::_showBeams(size_t count) {
    while (_beams.size() < count) {
        Sprite* beam = _createLineEffect();
        if (!beam) return false;
        // Hidden until the count is complete: if a later beam cannot be made, the caller stops
        // before placing this one.
        beam->setVisible(false);
        addChild(beam);
        _beams.push_back(beam);
    }
    for (size_t i = 0; i < _beams.size(); ++i) _beams[i]->setVisible(i < count);
    return true;
}

void AimLine::_applyStyle(int style) {
    _style = style;
    // Every bounce sparkle takes the style, the hidden ones too: the style is applied again only when it changes or
    // beams are added, so one left out would show the old style's colours at the next, longer path.
    for (QCoreLayer* effect : _bounceEffects) effect->playAnim(std::to_string(style));
    _aimEffect->playAnim(std::to_string(style));

    Texture* upper = repeatingTexture(upperImage(style));
    Texture* base = repeatingTexture(baseImage(style));
    for (Sprite* beam : _beams) {
        // A style whose picture is missing leaves the beams with the one they had.
        if (upper) beam->setTexture(upper);
        if (base) beam->getProgramState()->setUniformTexture("u_add0", base);
    }
}

Sprite* AimLine::_createLineEffect() {
    const std::string image = upperImage(0);
    Texture* texture = repeatingTexture(image);
    if (!texture) NativeUtils::buglyLog("瞄准线图片找不到:" + image);
    Sprite* beam = Sprite::create(image);
    if (!beam) {
        NativeUtils::buglyLog("瞄准线创建失败");
        return nullptr;
    }
    // Blending for premultiplied colours: the beam's colour is added as it is, and its alpha only
    // weakens what lies behind.
    beam->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    // Each beam needs a state of its own, because widths, repeats and offset differ from beam to
    // beam while the program is shared.
    ProgramState* state = ProgramState::create(_program);
    state->setUniformTexture("u_add0", texture);
    state->setUniformTexture("u_mask", repeatingTexture("单图_发射线_噪声纹理.webp"));
    state->setUniformFloat("u_factor", kStartFactor);
    state->setUniformFloat("u_y_repeat", 1);
    state->setParameterAutoBinding("u_time", "TIME");
    beam->setProgramState(state);
    return beam;
}

void AimLine::_refreshLineEffect(Sprite* beam, const Vec2& from, const Vec2& to, float widthScale, float endFactor) {
    const float repeats = glm::distance(from, to) / kBeamLength;
    ProgramState* state = beam->getProgramState();
    state->setUniformFloat("u_start_factor", widthScale);
    state->setUniformFloat("u_factor", endFactor);
    state->setUniformFloat("u_y_repeat", repeats);
    // The picture is 256 units high, so a segment of 384 gets a vertical scale of 1.5. The shader
    // is given the same 1.5 as its repeat count.
    beam->setScale(widthScale, repeats);
    // The sprite is placed by its centre, so it goes to the middle of the segment and is turned
    // there.
    beam->setPosition((from + to) / 2.0f);
    beam->setRotation(BsMathUtils::dir2rotation(to - from));
}
