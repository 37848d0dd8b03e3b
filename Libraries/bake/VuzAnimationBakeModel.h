#pragma once

// One baked animation: its slots, the draw orders met while baking and the frames from which they apply, its events by
// frame, the tracks of its bone attachments (one point per frame), its bounds, frame count and frame rate. Players
// read it every frame; it owns none of its slots (the loader does).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bake/VuzSlotBakeModel.h"

namespace engine {
class Node;
}

namespace bake {

struct DrawOrderMD {
    int frame = 0;
    int index = 0;
    bool operator==(const DrawOrderMD&) const = default;
};

struct EventMD {
    int frame = 0;
    std::vector<std::string> eventNames;
    bool operator==(const EventMD&) const = default;
};

class VuzAnimationBakeModel {
public:
    VuzAnimationBakeModel() = default;
    VuzAnimationBakeModel(std::string fileName, const std::string& animationName);
    virtual ~VuzAnimationBakeModel() = default;
    // The tracks by position point into the model's own map.
    VuzAnimationBakeModel(const VuzAnimationBakeModel&) = delete;
    VuzAnimationBakeModel& operator=(const VuzAnimationBakeModel&) = delete;

    VuzSlotBakeModel* getSlotFromKey(int slotIndex) const;
    VuzSlotBakeModel* findSlotFromKey(int slotIndex) const;
    void addSlotByName(VuzSlotBakeModel* slot);
    void setSlotArr(const std::map<int, VuzSlotBakeModel*>& slots);
    const std::map<int, VuzSlotBakeModel*>& getSlotArr() const { return _slotMap; }
    virtual int getSlotCount() const { return _slotCount; }
    /// The first draw order, naming every drawn slot once.
    std::vector<int> getAllSlotKey() const;
    /// The slot drawn at `position` in frame `frame`; `cursor` is the draw-order index entry in use, 0 when a play
    /// starts. Null when the draw orders do not name a slot there.
    VuzSlotBakeModel* getSlotByDrawOrder(int position, int frame, int& cursor) const;

    void setDrawOrderArr(const std::vector<std::vector<int>>& orders) { _drawOrders = orders; }
    const std::vector<std::vector<int>>& getDrawOrderArr() const { return _drawOrders; }
    void setDrawOrderArrIndex(const std::vector<DrawOrderMD>& index);
    const std::vector<DrawOrderMD>& getDrawOrderArrIndex() const { return _drawOrderIndex; }
    void setEventArr(const std::vector<EventMD>& events) { _events = events; }
    const std::vector<EventMD>& getEventArr() const { return _events; }
    /// Schedules each frame's events on `node`; the callback gets each name in turn. Without a callback, or at a
    /// frame rate of nought, nothing is scheduled.
    void handleEventByFrame(engine::Node* node, const std::function<void(const std::string&)>& callback) const;

    void setBoneAttachs(const std::map<std::string, std::vector<engine::Vec2>>& attachs);
    const std::map<std::string, std::vector<engine::Vec2>>& getBoneAttachs() const { return _boneAttachs; }
    std::vector<std::string> getAllgetBoneAttachs() const;
    const std::vector<std::string>& getAllboneAttachNames() const { return _boneAttachNames; }
    int getBoneAttachsSearchIndex(const std::string& name) const;
    /// Point `index` of a track; (0, 0) when there is no such track or point.
    virtual engine::Vec2 getABakeModePoint(const std::string& name, int index) const;
    engine::Vec2 getABakeModePoint(int trackPosition, int index) const;

    const std::string& getFileName() const { return _fileName; }
    void setFileName(std::string name) { _fileName = std::move(name); }
    const std::string& getAimationName() const { return _animationName; }
    void setAimationName(std::string name) { _animationName = std::move(name); }
    int getTotalBakeFrame() const { return _totalFrames; }
    void setTotalBakeFrame(int frames) { _totalFrames = frames; }
    int getCurrentFrameRate() const { return _frameRate; }
    void setCurrentFrameRate(int rate) { _frameRate = rate; }
    float getLastDrawOverTime() const { return _lastDrawOverTime; }
    void setLastDrawOverTime(float frames) { _lastDrawOverTime = frames; }
    int getMaxXPos() const { return _maxX; }
    int getMaxYPos() const { return _maxY; }
    int getMinXPos() const { return _minX; }
    int getMinYPos() const { return _minY; }
    void setMaxXPos(int v) { _maxX = v; }
    void setMaxYPos(int v) { _maxY = v; }
    void setMinXPos(int v) { _minX = v; }
    void setMinYPos(int v) { _minY = v; }
    engine::Vec2 getLeftBottom() const { return _leftBottom; }
    void setLeftBottom(engine::Vec2 p) { _leftBottom = p; }
    engine::Vec2 getRightTopPos() const { return _rightTop; }
    void setRightTopPos(engine::Vec2 p) { _rightTop = p; }
    engine::Vec2 getLeftBottomSubSizePos() const { return _leftBottomSubSize; }
    void setLeftBottomSubSizePos(engine::Vec2 p) { _leftBottomSubSize = p; }
    engine::Vec2 getRightTopSubSizePos() const { return _rightTopSubSize; }
    void setRightTopSubSizePos(engine::Vec2 p) { _rightTopSubSize = p; }

    virtual bool isMixAnimation() const { return false; }
    bool isBakeFinish() const { return _bakeFinished; }
    void setBeginLastDraw() { _beginLastDraw = true; }
    bool isBeginLastDraw() const { return _beginLastDraw; }

    // Baking, frame by frame; frames count from 1 and every record made in a frame belongs to it.
    /// Starts the next frame. The slot keys must be 0 to n - 1 (std::out_of_range otherwise).
    void drawOneFrame();
    /// `setupIndices`: the skeleton's draw order, first drawn first, as setup slot indices.
    void updateDrawOrder(const std::vector<int>& setupIndices);
    void addEventData(const std::string& name);
    void addboneAttachNames(const std::string& name);
    void bakeAModePointBeginPos(const std::string& name, engine::Vec2 position);
    void bakeAModePoint(const std::string& name, engine::Vec2 position);
    /// Finishes the slots, drops those never drawn, sets the bounds and registers the model with the loader's current
    /// bake unless the loader already has this animation.
    void setBakeFinish(float lastDrawOverTime);

private:
    void _indexTracks();

    bool _bakeFinished = false;
    bool _beginLastDraw = false;
    std::vector<std::string> _boneAttachNames;
    std::map<std::string, engine::Vec2> _beginPositions;
    std::vector<VuzSlotBakeModel*> _slotTable;
    int _slotCount = 0;
    int _drawOrderIndexCount = 0;
    // The tracks of `_boneAttachs` in name order, so that a track is found by its position; a point added to a track
    // is seen through both. Rebuilt whenever a name comes or the map is replaced (a map's elements stay where they
    // are).
    std::vector<const std::vector<engine::Vec2>*> _tracksByPosition;
    std::string _fileName;
    std::string _animationName;
    std::map<std::string, std::vector<engine::Vec2>> _boneAttachs;
    std::map<int, VuzSlotBakeModel*> _slotMap;
    std::vector<std::vector<int>> _drawOrders;
    std::vector<DrawOrderMD> _drawOrderIndex;
    std::vector<EventMD> _events;
    int _totalFrames = 0;
    float _lastDrawOverTime = 0;
    int _maxX = 0, _maxY = 0, _minX = 0, _minY = 0;
    engine::Vec2 _leftBottom{0, 0}, _rightTop{0, 0}, _leftBottomSubSize{0, 0}, _rightTopSubSize{0, 0};
    int _frameRate = 30;
};

}  // namespace bake
