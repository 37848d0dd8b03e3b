#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

class ADSAIterator;

/// A floor algorithm of the dynamic strategy: before each pass it chooses the floors (indices into the pool's
/// ascending price list) to try, and where to move among them after a success or a failure. Positions are places in
/// the floor list that `getPreloadFloors` returned.
class AlgoBase : public engine::Ref {
public:
    /// What an algorithm falls back on when it cannot compute a pass.
    static const std::vector<int>& defaultLadder();

    virtual void init(AdShowType showType, std::string poolName) = 0;
    virtual std::vector<int> getPreloadFloors(const std::vector<double>& features);
    /// Negative to stop.
    virtual int getNextIndexWithSuccess(int position, int floorCount) = 0;
    virtual int getNextIndexWithFailure(int position, int floorCount) = 0;
    /// Negative for none.
    virtual int getStartIndex(int floorCount) = 0;
    /// The length of the pool's key list.
    virtual void setFloorNum(int) {}
    /// The features of the last computation, for the pass record.
    virtual std::vector<float> getFeaturesVector() const { return {}; }
    virtual void reloadModel() {}
    /// Takes what a pass needs of main-thread state; runs on the main thread before each pass.
    virtual void readInputs();

    /// The walk of the model algorithms over a ladder of `floorCount` floors, which starts in its middle.
    static int walkAfterSuccess(int position, int floorCount);
    static int walkAfterFailure(int position, int floorCount);
    /// The value in a text stream's default form, left-padded with "0" to `width` characters.
    static std::string rt_num2string(float value, int width);

    bool needsWorkerThread() const { return _needsWorkerThread; }
    int runType() const { return _runType; }

    /// Makes the ladder strictly ascending within low ... high, keeping its length where the range allows.
    void _genValidResult(std::vector<int>& ladder, int low, int high) const;

protected:
    std::string _country;
    AdShowType _showType = Unknown;
    std::string _poolName;
    bool _needsWorkerThread = false;
    int _runType = 1;
    /// Read on the main thread by `readInputs`, so that a pass on the worker touches no shared state.
    int _daysSinceFirstLaunch = 0;
    int _sessionNum = 0;
    int _userGroup = 0;

    /// Sends, from the main thread, the event of a pass that fell back on the default ladder.
    void _reportError(const std::string& eventName, const std::string& error, float inputPrice) const;
    /// The ladder that `compute` gives; when it raises an error, that is reported and the default ladder serves.
    std::vector<int> _floorsOrDefault(const std::string& eventName, const std::vector<double>& features,
                                      const std::function<std::vector<int>()>& compute) const;
    /// The candidate with the smallest value; the earlier one on equal values. Empty candidates are skipped.
    static std::vector<int> _bestCandidate(ADSAIterator& candidates,
                                           const std::function<double(const std::vector<int>&)>& value);
};

}  // namespace ad
