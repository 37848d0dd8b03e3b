#pragma once

// A scene node that plays baked skeletal animations: it never evaluates bones, but asks an animation model for each
// slot's triangles of the current frame and submits them, in the frame's draw order, through the shared command pool.
// Around that: looping, pause, resume and stop with a state listener, baked events, per-slot image swaps, other bake
// nodes drawn in front of a named slot, and following a bone point of another bake node.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bake/VuzSlotBakeModel.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture;
}

namespace bake {

class VuzAnimationBakeModel;
class VuzMixAnimationBakeModel;

/// The timeline's view of the node: time in seconds from the start of the animation.
struct VuzBakeNodeFrame {
    std::string animationName;
    float time = 0;
    bool loop = true;
};

enum class QBN_STATE { Ended = 1, Stopped = 2, Paused = 3, Resumed = 4, FadeEnded = 5 };

class VuzBakeNode : public engine::Node {
public:
    /// When set, every drawn slot rewrites its texture coordinates and colours on every draw.
    static inline bool updateCalUV = false;
    /// Speed 1 plays this many baked frames per second.
    static constexpr int kFramesPerSecondAtSpeed1 = 15;

    static VuzBakeNode* create();
    static VuzBakeNode* create(const std::string& key);
    ~VuzBakeNode() override;
    bool init() override;

    void setBakeDataFile(const std::string& path);
    const std::string& getBakeDataFile() const { return _bakeDataFile; }
    const std::string& getBakeFileKey() const { return _key; }
    void setBakeSpineID(std::string id) { _spineId = std::move(id); }
    std::vector<std::string> getAnimations() const;
    float getAnimDuration(const std::string& name) const;
    void setTexture(engine::Texture* texture);
    engine::Texture* getTexture() const { return _texture.get(); }
    void addBigTexMap(const std::string& name, engine::Texture* texture);
    void removeBigTexMap(const std::string& name);

    /// False when no bake file key is set or the name is not found.
    bool playAnimation(const std::string& name, bool loop, float speed);
    bool switchAnimation(const std::string& name, bool loop);
    /// Fades from the pose on screen into the named animation over `seconds`; false while a fade plays. Without a
    /// current model, without a pose drawn since it began, or when the two do not fit, the target is played without a
    /// fade.
    bool playMixAnimation(const std::string& name, bool loop, float seconds, engine::Vec2 offset = {0, 0});
    void setBakeFrame(const VuzBakeNodeFrame& frame);
    const VuzBakeNodeFrame& getBakeFrame() const { return _timelineFrame; }
    bool stopCurrentAnimation();
    bool pauseCurrentAnimation();
    bool resumeCurrentAnimation();
    bool IscurrentAnimationFinished() const { return _finished; }
    bool currentAnimationIsPaused() const { return _paused; }
    void updateLoop(bool loop) { _loop = loop; }
    void updateRealCurrentBakeFrame(float position);
    float getRealCurrentBakeFrame() const { return _position; }
    int getCurrentFrameNumber() const { return _frame; }
    VuzAnimationBakeModel* getCurrentModel() const { return _model; }
    void startAutoDraw();
    void stopAutoDraw();
    /// Runs `update` every frame from now on; the one registration that playing, showing a frame and scene loading
    /// share, so a node never advances twice in a frame.
    void scheduleFrameUpdate();
    bool isFrameUpdateScheduled() const { return isScheduled(kFrameCallbackKey); }
    void _startSelfDraw() { _selfDraw = true; }
    void _stopSelfDraw() { _selfDraw = false; }
    bool isSelfDraw() const { return _selfDraw; }
    void updateSelfFunc(float dt, bool direct);
    void resetPlayInfo();
    void _reloadVertMap();

    void setQBNListener(const std::function<void(const std::string&, QBN_STATE)>& listener) { _listener = listener; }
    void setEventCallBack(std::function<void(const std::string&)> callback) { _eventCallback = std::move(callback); }
    void handleEvent(const std::function<void(const std::string&)>& callback);

    void setFlipX(bool flip) { _flipX = flip; }
    bool isFlipX() const { return _flipX; }
    void setDisPos(const engine::Vec2& offset) { _displayOffset = offset; }
    void setBakeScale(const engine::Vec2& scale) { _bakeScale = scale; }
    void changeSlotTex(const std::string& slot, const VuzSkinInfo& swap);
    engine::Vec2 getSpeechPos() const { return _speechPos; }
    bool animationIsInscreen();

    void addAttachNodeBeforeSlot(const std::string& slot, VuzBakeNode* node);
    void removeAttachNode(const std::string& slot);
    void removeAllAttachNode();
    void attachNodeBeUpdated();
    void addFatherNodeBindMove(const std::string& bone, VuzBakeNode* father);
    void removeFatherNode();
    int getFatherBoneOffsetIndex(const std::string& bone) const;
    engine::Vec2 getFatherBoneOffset(const std::string& bone) const;
    engine::Vec2 getFatherBoneOffsetByIndex(int index) const;
    /// Moves `count` vertices of `dst` from where they are towards `src` by the play position's fraction, plus
    /// `offset`; their colours too, when the first vertices' colours differ. z stays.
    void mergeTwoVert(engine::Vertex* dst, const engine::Vertex* src, int count, const engine::Vec2& offset) const;

    void update(float dt) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags) override;
    void drawSelfFunc(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags);

private:
    static constexpr const char* kFrameCallbackKey = "VuzBakeNode.frame";
    static constexpr const char* kSpeechSlot = "slot_duihua";

    void drawBake(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags);
    void drawMixBake(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags);
    void endFade();
    engine::Vec2 fatherOffset();
    void setFramePosition(float position);
    void notify(QBN_STATE state) const;
    void notify(const std::string& name, QBN_STATE state) const;

    VuzBakeNodeFrame _timelineFrame;
    std::vector<std::vector<engine::Vertex>> _vertexBuffers;
    std::vector<std::vector<engine::Vertex>> _scaledBuffers;  // colours scaled by opacity, for this draw only
    int _totalFrames = -1;
    int _frame = -1;
    float _position = -1.f;
    float _fraction = 0;
    std::map<int, BKAE_FRAME_PLAY> _records;
    std::vector<BKAE_FRAME_PLAY*> _recordsByIndex;
    int _drawOrderCursor = 0;
    // Counts rebuilds of the play records and vertex buffers, so that a pass that calls out (to an attach node, to a
    // listener) can tell whether the references it holds into them are still good.
    std::uint64_t _playEpoch = 0;
    std::string _spineId;
    bool _loop = false;
    bool _firstUpdatePending = true;
    bool _finished = true;
    bool _paused = false;
    bool _flipX = false;
    VuzAnimationBakeModel* _model = nullptr;  // the loader's, or the fade below
    std::unique_ptr<VuzMixAnimationBakeModel> _fade;
    std::string _key;
    std::string _bakeDataFile;
    std::function<void(const std::string&, QBN_STATE)> _listener;
    std::map<std::string, VuzBakeNode*> _attachMap;  // not retained
    bool _attachChanged = false;
    VuzBakeNode* _singleAttach = nullptr;
    int _attachCount = 0;
    bool _selfDraw = false;
    VuzBakeNode* _father = nullptr;  // not retained
    std::string _fatherBone;
    const VuzAnimationBakeModel* _fatherIndexModel = nullptr;  // the father model that the cached index belongs to
    engine::Vec2 _displayOffset{0, 0};
    engine::Vec2 _bakeScale{1, 1};
    bool _inView = true;
    int _fatherBoneIndex = -1;
    engine::Mat4 _mirrored{1};
    engine::RefPtr<engine::Texture> _texture;
    std::unordered_map<std::string, engine::RefPtr<engine::Texture>> _bigTextures;
    std::function<void(const std::string&)> _eventCallback;
    engine::Vec2 _speechPos{0, 0};
    std::unordered_map<std::string, VuzSkinInfo> _swaps;
};

}  // namespace bake
