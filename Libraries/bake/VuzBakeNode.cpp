#include "VuzBakeNode.h"

#include <algorithm>
#include <cmath>

#include "bake/CommandBuff.h"
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzMixAnimationBakeModel.h"
#include "bake/VuzSpineBakeManage.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace bake {

VuzBakeNode* VuzBakeNode::create() {
    return engine::create<VuzBakeNode>();
}

VuzBakeNode* VuzBakeNode::create(const std::string& key) {
    VuzBakeNode* node = create();
    if (!node) return nullptr;
    node->_key = key;
    node->startAutoDraw();
    return node;
}

bool VuzBakeNode::init() {
    setProgramState(engine::ProgramCache::getInstance()->getBuiltInState(engine::BuiltInProgram::PositionTextureColor));
    return true;
}

VuzBakeNode::~VuzBakeNode() {
    unschedule(kFrameCallbackKey);
}

void VuzBakeNode::setBakeDataFile(const std::string& path) {
    _bakeDataFile = path;
    if (path.empty()) {
        _key.clear();
        _selfDraw = false;
        return;
    }
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string key = slash == std::string::npos ? path : path.substr(slash + 1);
    if (key.size() >= 3 && key.find(".vb") != std::string::npos) key.resize(key.size() - 3);
    _key = key;
    VuzSpineBakeManage::getInstance()->loadAnimationFile(_key, directory, false);
}

std::vector<std::string> VuzBakeNode::getAnimations() const {
    std::vector<std::string> names;
    VuzSpineBakeManage::getInstance()->fetchAnimations(_key, names);
    return names;
}

float VuzBakeNode::getAnimDuration(const std::string& name) const {
    const auto* model = VuzSpineBakeManage::getInstance()->getAnimateByName(_key, name);
    // At a frame rate of nought the animation never ends: 0, as for a name not found, keeps an endless length out of
    // the delays that callers build from it.
    if (!model || model->getCurrentFrameRate() == 0) return 0;
    return float(model->getTotalBakeFrame()) / float(model->getCurrentFrameRate());
}

void VuzBakeNode::setTexture(engine::Texture* texture) {
    engine::RefPtr<engine::Texture> old = std::move(_texture);
    _texture = texture;
    // The texture the node already has, given again, stays in the texture cache: it is still in use, and a lookup by
    // its name would load a second copy of it.
    if (old && old.get() != texture) engine::TextureCache::getInstance()->removeTexture(old.get());
}

void VuzBakeNode::addBigTexMap(const std::string& name, engine::Texture* texture) {
    base::logDebug("bake node: big texture {}", name);
    if (const auto it = _bigTextures.find(name); it != _bigTextures.end() && it->second) {
        engine::TextureCache::getInstance()->removeTexture(it->second.get());
    }
    _bigTextures[name] = texture;
}

void VuzBakeNode::removeBigTexMap(const std::string& name) {
    base::logDebug("bake node: big texture {} removed", name);
    const auto it = _bigTextures.find(name);
    if (it == _bigTextures.end()) return;
    if (it->second) engine::TextureCache::getInstance()->removeTexture(it->second.get());
    _bigTextures.erase(it);
}

void VuzBakeNode::notify(QBN_STATE state) const {
    if (_model) notify(_model->getAimationName(), state);
}

void VuzBakeNode::notify(const std::string& name, QBN_STATE state) const {
    // A copy, so that a listener that sets another one, or removes the node, runs to its end.
    if (const auto listener = _listener) listener(name, state);
}

bool VuzBakeNode::playAnimation(const std::string& name, bool loop, float speed) {
    const engine::RefPtr<VuzBakeNode> alive(this);  // the switch tells the listener, which may remove the node
    if (_key.empty()) {
        _selfDraw = false;
        return false;
    }
    // A name the loader does not have answers false, as the switch does: the node then shows nothing, and true would
    // tell the caller that the animation plays.
    if (!switchAnimation(name, loop)) return false;
    _selfDraw = true;
    scheduleFrameUpdate();
    // The model is shared by every node that shows this animation: the rate changes for all of them. A speed that is
    // no number plays at rate 0, and one past what an int holds at the largest rate.
    _model->setCurrentFrameRate(base::truncate(double(speed) * kFramesPerSecondAtSpeed1));
    _model->handleEventByFrame(this, _eventCallback);
    return true;
}

bool VuzBakeNode::switchAnimation(const std::string& name, bool loop) {
    const engine::RefPtr<VuzBakeNode> alive(this);  // the listener may remove the node
    // The listener hears of the stop before the new model is looked up; whatever it starts in answer is replaced by
    // the animation asked for here, which is set up afresh below.
    if (!_finished) stopCurrentAnimation();
    _model = VuzSpineBakeManage::getInstance()->getAnimateByName(_key, name);
    // A fade that is replaced goes with it.
    _fade.reset();
    if (!_model) return false;
    resetPlayInfo();
    _loop = loop;
    _finished = false;
    _paused = false;
    _reloadVertMap();
    return true;
}

void VuzBakeNode::resetPlayInfo() {
    ++_playEpoch;
    _firstUpdatePending = true;
    _frame = 1;
    _position = 1.f;
    _fraction = 0;
    _drawOrderCursor = 0;
    _totalFrames = _model ? _model->getTotalBakeFrame() : 0;
    _records.clear();
    _recordsByIndex.clear();
    if (!_model) return;
    int largest = 1;
    for (int key : _model->getAllSlotKey()) {
        const VuzSlotBakeModel* slot = _model->getSlotFromKey(key);
        if (!slot) continue;
        _records.try_emplace(slot->getSlotIndex());
        largest = std::max(largest, slot->getSlotIndex());
    }
    _recordsByIndex.assign(std::size_t(std::max(largest + 1, 2)), nullptr);
    for (auto& [index, record] : _records) {
        if (index >= 0) _recordsByIndex[std::size_t(index)] = &record;
    }
    for (int key : _model->getAllSlotKey()) {
        if (const VuzSlotBakeModel* slot = _model->getSlotFromKey(key))
            slot->initBKAE_FRAME_PLAY(_records[slot->getSlotIndex()]);
    }
}

void VuzBakeNode::_reloadVertMap() {
    ++_playEpoch;
    _vertexBuffers.clear();
    _scaledBuffers.clear();
    if (!_model) return;
    for (int key : _model->getAllSlotKey()) {
        const VuzSlotBakeModel* slot = _model->getSlotFromKey(key);
        if (!slot) continue;
        auto record = _records.find(slot->getSlotIndex());
        if (record == _records.end()) continue;
        // Sized by the slot's longest position list, so that every frame fits.
        _vertexBuffers.emplace_back(std::size_t(slot->getMaxVertCount()));
        _scaledBuffers.emplace_back(std::size_t(slot->getMaxVertCount()));
        record->second.vertexBuffer = int(_vertexBuffers.size() - 1);
        record->second.hasAttachNode = _attachMap.contains(slot->getSlotName());
    }
}

bool VuzBakeNode::playMixAnimation(const std::string& name, bool loop, float seconds, engine::Vec2 offset) {
    if (!_finished && _model && _model->isMixAnimation()) return false;
    // With nothing shown, or a fade that was stopped (which has no animation of its own), there is nothing to fade
    // from. A target played plainly answers as a play does.
    if (!_model || _model->isMixAnimation()) return playAnimation(name, loop, 1.0f);
    auto fade = std::make_unique<VuzMixAnimationBakeModel>();
    if (!fade->setMixInfo(_frame, seconds, _records, name, _model->getAimationName(), _key, offset)) {
        return playAnimation(name, loop, 1.0f);
    }
    // The fade tells no listener as it starts: it holds views into the slot buffers from here on, and a listener that
    // answered a stop with a switch would free them under it. The animation it replaces is not told of as stopped.
    _fade = std::move(fade);
    _model = _fade.get();
    // The fade runs from its start.
    _frame = 0;
    _position = 0;
    _fraction = 0;
    _loop = loop;
    _totalFrames = _model->getTotalBakeFrame();
    _finished = false;
    // As a play does, which is what a fade that cannot run becomes: a pause belonged to the animation replaced, and
    // the fade is stepped and drawn, so that it reaches its target also on a node that a timeline frame left unstepped.
    _paused = false;
    _selfDraw = true;
    scheduleFrameUpdate();
    return true;
}

void VuzBakeNode::endFade() {
    // The listener is told once the target has taken over, not before: whatever it does in answer (a switch, a stop,
    // a pause, another fade) then acts on the target and stands, where a takeover after it would undo a stop or a
    // pause, or run on from a fade that a switch had replaced.
    const std::string fadeName = _fade->getAimationName();
    _model = _fade->getNextAnimation();
    _fade.reset();
    resetPlayInfo();
    _reloadVertMap();
    _finished = false;
    _paused = false;
    notify(fadeName, QBN_STATE::FadeEnded);
}

void VuzBakeNode::setBakeFrame(const VuzBakeNodeFrame& frame) {
    const engine::RefPtr<VuzBakeNode> alive(this);  // the switch and the step tell the listener
    _timelineFrame = frame;
    if (frame.animationName.empty()) {
        _selfDraw = false;
        return;
    }
    if (!switchAnimation(frame.animationName, frame.loop)) return;
    unschedule(kFrameCallbackKey);
    _selfDraw = true;
    const auto epoch = _playEpoch;
    // A time that is no number would leave the position at NaN for every later step: it shows the start instead.
    updateSelfFunc(std::isnan(frame.time) ? 0.0f : frame.time, true);
    // An animation that the listener started at the end of that step keeps its own first step.
    if (_playEpoch == epoch) _firstUpdatePending = false;
}

bool VuzBakeNode::stopCurrentAnimation() {
    if (_finished) return false;
    _finished = true;
    _paused = false;
    notify(QBN_STATE::Stopped);
    return true;
}

bool VuzBakeNode::pauseCurrentAnimation() {
    if (_finished) return false;
    _paused = true;
    notify(QBN_STATE::Paused);
    return true;
}

bool VuzBakeNode::resumeCurrentAnimation() {
    if (_finished) return false;
    _paused = false;
    notify(QBN_STATE::Resumed);
    return true;
}

void VuzBakeNode::setFramePosition(float position) {
    // A step back (a loop or a seek) restarts the draw-order walk, so that the order follows the frame shown.
    const int before = _frame;
    _position = position;
    // An infinite position has no fraction (infinity less itself is NaN, which no colour byte holds).
    _fraction = std::isfinite(position) ? position - std::floor(position) : 0.0f;
    // A position far before the start, or minus infinity, gives the lowest frame number rather than an undefined cut.
    _frame = std::floor(position) + 1 < float(_totalFrames) ? base::truncate(std::floor(position) + 1) : _totalFrames;
    if (_frame < before) _drawOrderCursor = 0;
}

void VuzBakeNode::updateRealCurrentBakeFrame(float position) {
    setFramePosition(position);
}

void VuzBakeNode::startAutoDraw() {
    _selfDraw = true;
    scheduleFrameUpdate();
}

void VuzBakeNode::scheduleFrameUpdate() {
    if (!isScheduled(kFrameCallbackKey)) schedule(kFrameCallbackKey, [this](float dt) { update(dt); });
}

void VuzBakeNode::stopAutoDraw() {
    unschedule(kFrameCallbackKey);
}

void VuzBakeNode::update(float dt) {
    if (_selfDraw) updateSelfFunc(dt, false);
}

void VuzBakeNode::updateSelfFunc(float dt, bool direct) {
    if (!_model) return;
    const VuzAnimationBakeModel* const model = _model;
    const auto epoch = _playEpoch;
    if (_attachCount >= 1) {
        if (_singleAttach) {
            _singleAttach->updateSelfFunc(dt, direct);
            _attachChanged = false;
        } else {
            // Only a change made during this pass ends it: a flag left by an add or a removal since the last step
            // would stop the pass after the first node and leave the others a step behind.
            _attachChanged = false;
            for (auto& [slot, node] : _attachMap) {
                node->updateSelfFunc(dt, direct);
                if (_attachChanged) break;
            }
            _attachChanged = false;
        }
        // A play or a fade that an attach node's listener started here begins with the next step.
        if (_model != model || _playEpoch != epoch) return;
    }
    if (_finished) return;
    if (!_paused) setFramePosition(_position + float(_model->getCurrentFrameRate()) * dt);
    if (double(_position) < double(_totalFrames) - 1.0 + double(_model->getLastDrawOverTime())) return;
    if (_fade && _model == _fade.get()) {
        endFade();
    } else if (_loop && direct) {
        const int before = _frame;
        _frame = _totalFrames > 0 ? base::truncate(_position) % _totalFrames + 1 : 0;
        if (_frame < before) _drawOrderCursor = 0;
    } else if (_loop) {
        setFramePosition(_fraction + 1);
        _drawOrderCursor = 0;
    } else {
        _finished = true;
        _frame = _totalFrames;
        notify(QBN_STATE::Ended);
    }
}

void VuzBakeNode::handleEvent(const std::function<void(const std::string&)>& callback) {
    if (_model) _model->handleEventByFrame(this, callback);
}

void VuzBakeNode::changeSlotTex(const std::string& slot, const VuzSkinInfo& swap) {
    _swaps[slot] = swap;
    // The slot's coordinates must be written again for the new picture.
    for (auto& [index, record] : _records) {
        if (record.slotName == slot) record.written = false;
    }
}

bool VuzBakeNode::animationIsInscreen() {
    _inView = _model != nullptr;
    return _inView;
}

void VuzBakeNode::addAttachNodeBeforeSlot(const std::string& slot, VuzBakeNode* node) {
    if (!node) return;
    node->_selfDraw = false;
    _attachMap.emplace(slot, node);
    _attachChanged = true;
    attachNodeBeUpdated();
}

void VuzBakeNode::attachNodeBeUpdated() {
    _attachCount = int(_attachMap.size());
    _singleAttach = _attachMap.size() == 1 ? _attachMap.begin()->second : nullptr;
}

void VuzBakeNode::removeAttachNode(const std::string& slot) {
    if (const auto it = _attachMap.find(slot); it != _attachMap.end()) {
        it->second->_selfDraw = true;
        _attachMap.erase(it);
        _attachChanged = true;
        // Its slot no longer draws an attach node, so a single remaining one is not drawn there too.
        for (auto& [index, record] : _records) {
            if (record.slotName == slot) record.hasAttachNode = false;
        }
    }
    attachNodeBeUpdated();
}

void VuzBakeNode::removeAllAttachNode() {
    for (auto& [slot, node] : _attachMap) node->_selfDraw = true;
    _attachMap.clear();
    for (auto& [index, record] : _records) record.hasAttachNode = false;
    _singleAttach = nullptr;
    _attachCount = 0;
    _attachChanged = true;
}

void VuzBakeNode::addFatherNodeBindMove(const std::string& bone, VuzBakeNode* father) {
    if (bone.empty() || !father) return;
    _father = father;
    _fatherBone = bone;
    _fatherBoneIndex = -1;
    _fatherIndexModel = nullptr;
}

void VuzBakeNode::removeFatherNode() {
    _father = nullptr;
    _fatherBone.clear();
    _fatherBoneIndex = -1;
    _fatherIndexModel = nullptr;
}

int VuzBakeNode::getFatherBoneOffsetIndex(const std::string& bone) const {
    return _model ? _model->getBoneAttachsSearchIndex(bone) : -1;
}

engine::Vec2 VuzBakeNode::getFatherBoneOffset(const std::string& bone) const {
    if (!_model) return {0, 0};
    if (_frame <= 1) return _model->getABakeModePoint(bone, 0);
    const auto a = _model->getABakeModePoint(bone, _frame - 2);
    const auto b = _model->getABakeModePoint(bone, _frame - 1);
    return a + (b - a) * _fraction;
}

engine::Vec2 VuzBakeNode::getFatherBoneOffsetByIndex(int index) const {
    if (!_model) return {0, 0};
    if (_frame <= 1) return _model->getABakeModePoint(index, 0);
    const auto a = _model->getABakeModePoint(index, _frame - 2);
    const auto b = _model->getABakeModePoint(index, _frame - 1);
    return a + (b - a) * _fraction;
}

void VuzBakeNode::mergeTwoVert(engine::Vertex* dst, const engine::Vertex* src, int count,
                               const engine::Vec2& offset) const {
    if (count <= 0 || !dst || !src) return;
    const bool colours = dst[0].color != src[0].color;
    const auto towards = [this](std::uint8_t from, std::uint8_t to) {
        return std::uint8_t(float(from) + float(int(to) - int(from)) * _fraction);
    };
    for (int i = 0; i < count; ++i) {
        auto& d = dst[i];
        const auto& s = src[i];
        d.position.x = offset.x + d.position.x + (s.position.x - d.position.x) * _fraction;
        d.position.y = offset.y + d.position.y + (s.position.y - d.position.y) * _fraction;
        if (colours) {
            d.color = {towards(d.color.r, s.color.r), towards(d.color.g, s.color.g), towards(d.color.b, s.color.b),
                       towards(d.color.a, s.color.a)};
        }
    }
}

engine::Vec2 VuzBakeNode::fatherOffset() {
    if (!_father) return {0, 0};
    // The cached index belongs to the father's model of the time; a new model needs a new lookup.
    if (_fatherIndexModel != _father->_model) {
        _fatherIndexModel = _father->_model;
        _fatherBoneIndex = -1;
    }
    if (_fatherBoneIndex == -1 && _father->_model)
        _fatherBoneIndex = _father->_model->getBoneAttachsSearchIndex(_fatherBone);
    const engine::Vec2 point = _fatherBoneIndex == -1 ? _father->getFatherBoneOffset(_fatherBone)
                                                      : _father->getFatherBoneOffsetByIndex(_fatherBoneIndex);
    return (point + _displayOffset) * _bakeScale;
}

void VuzBakeNode::draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags) {
    if (_selfDraw) drawSelfFunc(renderer, transform, flags);
}

void VuzBakeNode::drawSelfFunc(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags) {
    if (!_model) return;
    // The first step and the attach nodes drawn in front of slots may tell listeners, which may remove this node.
    const engine::RefPtr<VuzBakeNode> alive(this);
    if (_firstUpdatePending) {
        _firstUpdatePending = false;
        updateSelfFunc(0, false);
        if (!_model) return;
    }
    if (_totalFrames <= 0) {
        _totalFrames = _model->getTotalBakeFrame();
        resetPlayInfo();
        _reloadVertMap();
    }
    // An animation of no frames draws nothing.
    if (_totalFrames <= 0) return;
    if (_fade && _model == _fade.get()) {
        drawMixBake(renderer, transform, flags);
    } else {
        drawBake(renderer, transform, flags);
    }
}

void VuzBakeNode::drawBake(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags) {
    if (_flipX) {
        _mirrored = transform;
        _mirrored[0][0] = -_mirrored[0][0];
    }
    if (!_inView || _frame % 5 == 0) {
        _inView = _model != nullptr;
        if (!_inView) return;
    }
    const engine::Vec2 offset = fatherOffset();
    const std::uint8_t opacity = getDisplayedOpacity();
    static const VuzSkinInfo kNoSwap;
    const VuzAnimationBakeModel* const model = _model;
    const auto epoch = _playEpoch;
    for (int i = 0; i < _model->getSlotCount(); ++i) {
        VuzSlotBakeModel* slot = _model->getSlotByDrawOrder(i, _frame, _drawOrderCursor);
        if (!slot) continue;
        const int index = slot->getSlotIndex();
        if (index < 0 || std::size_t(index) >= _recordsByIndex.size() || !_recordsByIndex[std::size_t(index)]) continue;
        BKAE_FRAME_PLAY& record = *_recordsByIndex[std::size_t(index)];
        if (_attachCount >= 1 && record.hasAttachNode) {
            VuzBakeNode* attach = _singleAttach;
            if (!attach) {
                const auto it = _attachMap.find(slot->getSlotName());
                attach = it == _attachMap.end() ? nullptr : it->second;
            }
            if (attach) attach->drawSelfFunc(renderer, transform, flags);
            // The attach node's first step may have told its listener, and an answer that changed this node's play
            // rebuilt the records and buffers this pass reads: the new play is drawn from the next frame on.
            if (_model != model || _playEpoch != epoch) return;
        }
        if (!slot->slotShoudBeDrawSlot()) continue;
        if (slot->getFrameSkip(_frame)) {
            slot->setFrameSkip(_frame, record);
            continue;
        }
        if (record.vertexBuffer < 0 || std::size_t(record.vertexBuffer) >= _vertexBuffers.size()) continue;
        auto& buffer = _vertexBuffers[std::size_t(record.vertexBuffer)];
        if (updateCalUV) record.written = false;
        const auto swapIt = _swaps.find(slot->getSlotName());
        const VuzSkinInfo& swap = swapIt == _swaps.end() ? kNoSwap : swapIt->second;
        engine::Texture* texture = nullptr;
        if (swapIt != _swaps.end()) {
            if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(swap.spriteFrameName)) {
                texture = frame->getTexture();
            }
        }
        if (!texture) texture = _texture ? _texture.get() : slot->getTexture(_frame);
        // The speech slot marks where a bubble goes, and often shows no picture of its own.
        if (slot->getSlotName() == kSpeechSlot) _speechPos = offset;
        // A slot with no texture is not drawn.
        if (!texture) continue;
        const engine::BlendFunc blend = slot->getBlendFunc(_frame);
        const bool interpolate = _frame > 1 && _frame <= _totalFrames;
        if (!slot->getTriangles(_frame, record, offset, _fraction, buffer.data(), interpolate, swap)) continue;
        // The record carries the buffer, so that a fade can start from the pose on screen.
        record.triangles.verts = buffer.data();
        BakeTriangles triangles = record.triangles;
        if (opacity != 255) {
            // Scaled for this draw only: the buffer keeps the slot's own colours from frame to frame.
            // Each slot has a scaled buffer of its own, as the renderer reads them all once the frame is drawn.
            auto& scaled = _scaledBuffers[std::size_t(record.vertexBuffer)];
            const float scale = float(opacity) / 255.f;
            for (int v = 0; v < triangles.vertCount; ++v) {
                scaled[std::size_t(v)] = buffer[std::size_t(v)];
                auto& c = scaled[std::size_t(v)].color;
                c = {std::uint8_t(float(c.r) * scale), std::uint8_t(float(c.g) * scale),
                     std::uint8_t(float(c.b) * scale), std::uint8_t(float(c.a) * scale)};
            }
            triangles.verts = scaled.data();
        }
        CommandBuff::getInstance()->addCommand(renderer, getGlobalZOrder(), texture, getProgramState(), blend,
                                               triangles, _flipX ? _mirrored : transform, flags);
    }
}

}  // namespace bake

namespace bake {

void VuzBakeNode::drawMixBake(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags) {
    if (!_inView || _frame % 5 == 0) {
        _inView = _model != nullptr;
        if (!_inView) return;
    }
    const engine::Vec2 offset =
        _father ? (_father->getFatherBoneOffset(_fatherBone) + _displayOffset) * _bakeScale : engine::Vec2(0, 0);
    // The fade's progress is kept within its length: a seek past either end (or to no number) would carry the
    // vertices beyond both poses and the colours out of their byte range.
    const float length = float(_fade->getTotalBakeFrame());
    const float progress = _position > 0 ? std::min(_position, length) : 0.f;
    for (int key : _fade->getMixBakeFrameArrAllKey()) {
        // The node's own texture stands for the slots' as in a plain draw, so that a node whose slots carry no
        // texture of their own does not vanish for the fade.
        engine::Texture* texture = _texture ? _texture.get() : _fade->getTexture(key);
        if (!texture) continue;
        const BakeTriangles& triangles = _fade->getTriangles(key, progress);
        for (int i = 0; i < triangles.vertCount; ++i) {
            triangles.verts[i].position.x += offset.x;
            triangles.verts[i].position.y += offset.y;
        }
        CommandBuff::getInstance()->addCommand(renderer, getGlobalZOrder(), texture, getProgramState(),
                                               _fade->getBlendFunc(key), triangles, transform, flags);
    }
}

}  // namespace bake
