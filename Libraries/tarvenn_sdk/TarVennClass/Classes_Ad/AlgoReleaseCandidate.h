#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoBase.h"

namespace ad {

/// The floor algorithm of banner and interstitial pools under the release-candidate choice. A tree model predicts, for
/// every floor of the pool, a value from the player's history; the floors where the prediction does not rise above its
/// lower neighbour form a curve, and the ladder that scores best on it is searched among candidates or built by
/// bisection, by run type.
///
/// The model is evaluated only on the preload worker queue, where `reloadModel` also replaces it.
class AlgoReleaseCandidate : public AlgoBase {
public:
    static AlgoReleaseCandidate* create();
    ~AlgoReleaseCandidate() override;

    void init(AdShowType showType, std::string poolName) override;
    std::vector<int> getPreloadFloors(const std::vector<double>& features) override;
    int getNextIndexWithSuccess(int position, int floorCount) override {
        return walkAfterSuccess(position, floorCount);
    }
    int getNextIndexWithFailure(int position, int floorCount) override {
        return walkAfterFailure(position, floorCount);
    }
    int getStartIndex(int floorCount) override { return floorCount / 2; }
    void setFloorNum(int count) override;
    std::vector<float> getFeaturesVector() const override { return _featureVector; }
    void reloadModel() override;

    /// Of a price, the fractional floor position rounded: always one of the two neighbouring indices.
    int _priceToFloor_round(float price) const;
    int _priceToFloor_floor(float price) const;
    /// Keeps floor 0 and every floor whose prediction does not rise above that of the floor below it.
    void _pdfTransform();
    void setPredictions(std::vector<double> predictions) { _predictions = std::move(predictions); }
    const std::vector<double>& keptIndices() const { return _keptIndices; }
    const std::vector<double>& predictions() const { return _predictions; }

private:
    static constexpr int kLadderLength = 7;
    static constexpr int kMaxCandidates = 1000;
    static constexpr int kBisectionDepth = 3;
    static constexpr double kReferencePrice = 100.0;
    static constexpr size_t kModelFeatures = 11;

    AlgoReleaseCandidate();

    void _readParas();
    void _loadModel();
    double _priceToFloor(float price) const;
    void _predict(float a, float b, float c, float d, float e, float f);
    double _curve(double x) const;
    std::vector<int> _computeFloors(const std::vector<double>& features);
    void _calculatRequestPrices(std::vector<int>& result, int xMin, int xMax, int count, int maxIterations) const;
    void _calculatRequestPricesIterative(std::vector<int>& result, int low, int high, int maxDepth, int depth) const;
    int _oneResultMC(int low, int high) const;
    double _lambdaFunction_1(int x, int low, int high) const;
    double _lambdaFunction_2(const std::vector<int>& ladder, int low, int high) const;
    /// Raises the error of a failed call of the tree library.
    void _check(int status, const char* call, int line);

    void* _booster = nullptr;
    void* _dmat = nullptr;
    float _ecpmAvg = 0;
    int _xMax = 0;
    int _unsetFloorIndex = 0;
    std::vector<double> _predictions;
    std::vector<double> _keptIndices;
    std::vector<float> _featureVector = std::vector<float>(kModelFeatures, 0.0f);
    uint64_t _outLen = 0;
    std::string _predictConfig =
        R"({"type": 0,"training": false,"iteration_begin": 0,"iteration_end": 0,"strict_shape": false})";
    const uint64_t* _outShape = nullptr;
    const float* _outResult = nullptr;
    /// Why no pass can be computed; empty when one can. The model's is set and cleared on the worker queue.
    std::string _parasError;
    std::string _modelError;
};

}  // namespace ad
