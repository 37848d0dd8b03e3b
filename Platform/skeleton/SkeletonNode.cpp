/*
 * Holds a skeleton with its atlas and animation state, moves it on in update and turns the posed
 * slots into textured quads in draw. The init variants load what they need and end in setUp, which
 * replaces the old set and settles who deletes the data and atlas. Until that succeeds there is no
 * state or skeleton, so the forwarding calls check for it first. In draw, slotRegion builds one
 * quad per visible slot, and neighbouring quads with the same texture share a render command.
 */
#include "skeleton/SkeletonNode.h"

#include <array>
#include <utility>

#include "engine/render/Renderer.h"
#include "skeleton/SkeletonBinary.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {

using namespace engine;

SkeletonNode::~SkeletonNode() {
    releaseSkeleton();
}

// The state was built on the mixes, and the mixes and skeleton on the data, so they go in that
// order, before the data is deleted. Clearing the pointers and flags makes a second call harmless.
void SkeletonNode::releaseSkeleton() {
    _state.reset();
    _mixes.reset();
    _skeleton.reset();
    if (_ownsData) delete _data;
    if (_ownsAtlas) delete _atlas;
    _data = nullptr, _atlas = nullptr;
    _ownsData = _ownsAtlas = false;
}

bool SkeletonNode::setUp(SkeletonData* data, bool ownsData, Atlas* atlas, bool ownsAtlas) {
    // What is handed back in stays alive: its ownership passes to the new set-up.
    if (data && data == _data) ownsData = std::exchange(_ownsData, false) || ownsData;
    // Taking the flag away before releaseSkeleton keeps the atlas from being deleted there.
    // Ownership is never lost this way: if the node owned the atlas and gets it back with
    // `ownsAtlas` false, it still owns it.
    if (atlas && atlas == _atlas) ownsAtlas = std::exchange(_ownsAtlas, false) || ownsAtlas;
    releaseSkeleton();
    // The cache is keyed by attachment address, and new data could reuse an address of the old.
    _regions.clear();
    _atlas = atlas, _ownsAtlas = ownsAtlas && atlas;
    // Without data the node keeps the atlas but has no skeleton or state; initialize still runs,
    // and the caller gets false.
    if (data) {
        _data = data, _ownsData = ownsData;
        _skeleton = std::make_unique<Skeleton>(*data);
        _mixes = std::make_unique<AnimationStateData>(*data);
        _state = std::make_unique<AnimationState>(*_mixes);
    }
    initialize();
    return data != nullptr;
}

bool SkeletonNode::initWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    std::unique_ptr<Atlas> atlas = Atlas::load(atlasFile);
    // The skeleton is not read when the atlas failed to load. setUp is called all the same, so a
    // failed load also drops the previous skeleton.
    auto data = atlas ? SkeletonBinary::readFile(skeletonFile, scale) : nullptr;
    return setUp(data.release(), true, atlas.release(), true);
}

bool SkeletonNode::initWithBinaryFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    auto data = atlas ? SkeletonBinary::readFile(skeletonFile, scale) : nullptr;
    // The caller keeps ownership of the atlas and must keep it alive while the node uses it,
    // unless the node already owned that same atlas.
    return setUp(data.release(), true, atlas, false);
}

bool SkeletonNode::initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    std::unique_ptr<Atlas> atlas = Atlas::load(atlasFile);
    auto data = atlas ? SkeletonJson::readFile(skeletonFile, scale) : nullptr;
    return setUp(data.release(), true, atlas.release(), true);
}

bool SkeletonNode::initWithJsonFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    auto data = atlas ? SkeletonJson::readFile(skeletonFile, scale) : nullptr;
    return setUp(data.release(), true, atlas, false);
}

void SkeletonNode::setDataFile(const std::string& path) {
    _dataFile = path;
    changeSkeleton(_dataFile, _atlasFile, 1);
}

void SkeletonNode::setAtlasFile(const std::string& path) {
    _atlasFile = path;
    changeSkeleton(_dataFile, _atlasFile, 1);
}

void SkeletonNode::changeSkeleton(const std::string& dataFile, const std::string& atlasFile, float scale) {
    // Lets the two file setters be called in either order: the first merely stores its path, and
    // the second finds both and loads. After that, each further call loads again.
    if (dataFile.empty() || atlasFile.empty()) return;
    releaseSkeleton();
    initWithBinaryFile(dataFile, atlasFile, scale);
}

bool SkeletonNode::initWithData(SkeletonData* data, bool ownsData) {
    // Keeps the present atlas. Passing false does not give up ownership, since setUp recognises
    // its own atlas and carries the flag over.
    return setUp(data, ownsData, _atlas, false);
}

// Gives null while nothing is loaded. The calls below do likewise: they return null or false, or
// do nothing.
TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    return _state ? _state->setAnimation(track, name, loop) : nullptr;
}
TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return _state ? _state->addAnimation(track, name, loop, delay) : nullptr;
}
TrackEntry* SkeletonNode::setEmptyAnimation(int track, float mix) {
    return _state ? _state->setEmptyAnimation(track, mix) : nullptr;
}
void SkeletonNode::setEmptyAnimations(float mix) {
    if (_state) _state->setEmptyAnimations(mix);
}
TrackEntry* SkeletonNode::getCurrent(int track) const {
    return _state ? _state->getCurrent(track) : nullptr;
}
void SkeletonNode::clearTracks() {
    if (_state) _state->clearTracks();
}
void SkeletonNode::clearTrack(int track) {
    if (_state) _state->clearTrack(track);
}
const Animation* SkeletonNode::findAnimation(const std::string& name) const {
    return _data ? _data->findAnimation(name) : nullptr;
}
// Mix times belong to the loaded skeleton, so they are lost when setUp replaces it and must be set
// again.
void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    if (_mixes) _mixes->setMix(from, to, seconds);
}
bool SkeletonNode::setSkin(const std::string& name) {
    return _skeleton && _skeleton->setSkin(name);
}
void SkeletonNode::setToSetupPose() {
    if (_skeleton) _skeleton->setToSetupPose();
}
void SkeletonNode::setBonesToSetupPose() {
    if (_skeleton) _skeleton->setBonesToSetupPose();
}
void SkeletonNode::setSlotsToSetupPose() {
    if (_skeleton) _skeleton->setSlotsToSetupPose();
}
// Listeners are stored in the animation state: set before loading they are dropped, and a reload
// discards them.
void SkeletonNode::setEventListener(EventListener listener) {
    if (_state) _state->setEventListener(std::move(listener));
}
void SkeletonNode::setCompleteListener(EntryListener listener) {
    if (_state) _state->setCompleteListener(std::move(listener));
}
void SkeletonNode::setTrackCompleteListener(TrackEntry* entry, EntryListener listener) {
    if (entry) entry->setCompleteListener(std::move(listener));
}

void SkeletonNode::update(float seconds) {
    if (!_state) return;
    RefPtr<SkeletonNode> alive(this);  // A listener may remove the node from its parent.
    // The time scale stretches the step: 0.1 seconds at a scale of 2 advance the tracks by 0.2.
    _state->update(seconds * _timeScale);
    if (!_state) return;  // A listener reloaded the node.
    // World transforms come last because they are worked out from the pose that apply has just
    // set.
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

const Atlas::Region* SkeletonNode::regionOf(const RegionAttachment& attachment) {
    // Each attachment is looked up by name once; a region that was not found is remembered as
    // null, so it is not searched for in every frame.
    const auto [found, added] = _regions.try_emplace(&attachment, nullptr);
    if (added) found->second = _atlas->findRegion(attachment.path);
    return found->second;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Fills `out` and returns true only if the slot has something to draw; on false `out` is left
// untouched. The quad is in the skeleton's own space, as draw hands the node's transform to the
// command.
bool SkeletonNode::slotRegion(int slotIndex, SlotRegion& out, const Color3B& tint, float opacity) {
    if (!_skeleton || !_atlas || slotIndex < 0 || size_t(slotIndex) >= _skeleton->slots().size()) return false;
    const Skeleton::Slot& slot = _skeleton->slots()[size_t(slotIndex)];
    const RegionAttachment* attachment = slot.attachment;
    if (!attachment) return false;
    const Atlas::Region* region = regionOf(*attachment);
    if (!region) return false;
    const Atlas::Page& page = _atlas->getPages()[region->page];
    Texture* texture = page.texture.get();
    if (!texture || region->originalWidth <= 0 || region->originalHeight <= 0) return false;
    // The region may be trimmed: its pixels fill only part of the attachment's box, about the box's centre.
    const float ow = static_cast<float>(region->originalWidth), oh = static_cast<float>(region->originalHeight);
    // These are fractions of the untrimmed box. With an original width of 100, a trimmed width of
    // 40 and an offset of 10, cx is 0.6 and hw is 0.2, so the pixels span 0.4 to 0.8.
    const float cx = 0.5f + region->offsetX / ow, cy = 0.5f + region->offsetY / oh;
    const float hw = region->width / ow / 2, hh = region->height / oh / 2;
    std::array<float, 8> corners;
    if (!_skeleton->regionCorners(slotIndex, corners, {cx - hw, cy - hh, cx + hw, cy + hh})) return false;
    const Color& c = slot.color;
    const Color& a = attachment->color;
    // Slot, attachment and node opacity multiply: 0.5, 0.5 and 1 give 0.25, stored as 63 because
    // the cast cuts off the fraction.
    const float alpha = c.a * a.a * opacity;
    Color4B color(static_cast<uint8_t>(tint.r * c.r * a.r), static_cast<uint8_t>(tint.g * c.g * a.g),
                  static_cast<uint8_t>(tint.b * c.b * a.b), static_cast<uint8_t>(alpha * 255));
    // Has to agree with the blend function chosen for the texture, or half-transparent edges come
    // out too bright or too dark.
    if (texture->hasPremultipliedAlpha()) color = premultiplied(color);
    // Corners: bottom-left, bottom-right, top-right, top-left. A rotated region is turned a quarter clockwise.
    const Vec2 uvBL = region->rotate ? Vec2(region->u, region->v) : Vec2(region->u, region->v2);
    const Vec2 uvBR = region->rotate ? Vec2(region->u, region->v2) : Vec2(region->u2, region->v2);
    const Vec2 uvTR = region->rotate ? Vec2(region->u2, region->v2) : Vec2(region->u2, region->v);
    const Vec2 uvTL = region->rotate ? Vec2(region->u2, region->v) : Vec2(region->u, region->v);
    out.quad.bl = {{corners[0], corners[1], 0}, color, uvBL};
    out.quad.br = {{corners[2], corners[3], 0}, color, uvBR};
    out.quad.tr = {{corners[4], corners[5], 0}, color, uvTR};
    out.quad.tl = {{corners[6], corners[7], 0}, color, uvTL};
    out.texture = texture;
    out.attachment = attachment;
    out.page = &page;
    out.blend = texture->hasPremultipliedAlpha() ? BlendFunc::kAlphaPremultiplied : BlendFunc::kAlphaNonPremultiplied;
    return true;
}

void SkeletonNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    _quads.clear();
    _commands.clear();
    _drawnRegions = 0;
    if (!_skeleton || !_atlas) return;
    // Comes before the loop because slotRegion skips slots whose page has no texture.
    _atlas->loadTextures();
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    std::vector<Run>& runs = _runs;
    runs.clear();
    SlotRegion shown;
    for (const int slotIndex : _skeleton->drawOrder()) {
        if (!slotRegion(slotIndex, shown, tint, opacity)) continue;
        // Only neighbours are joined, which keeps the draw order: textures A, A, B, A give three
        // runs, starting at quads 0, 2 and 3. A skipped slot does not break a run.
        if (runs.empty() || runs.back().texture != shown.texture) runs.push_back({shown.texture, _quads.size(), 0});
        ++runs.back().count;
        _quads.push_back(shown.quad);
        ++_drawnRegions;
    }
    // Sized once before the loop, since the renderer is given the address of each command and a
    // later resize could move them.
    _commands.resize(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        const BlendFunc blend = runs[i].texture->hasPremultipliedAlpha() ? BlendFunc::kAlphaPremultiplied
                                                                         : BlendFunc::kAlphaNonPremultiplied;
        // The span points into `_quads`, which is complete by now; growing it after this could
        // leave the span dangling.
        _commands[i].init(_globalZOrder, runs[i].texture, getProgramState(), blend,
                          std::span<const Quad>(_quads.data() + runs[i].first, runs[i].count), transform);
        renderer->addCommand(&_commands[i]);
    }
}

}  // namespace skeleton
