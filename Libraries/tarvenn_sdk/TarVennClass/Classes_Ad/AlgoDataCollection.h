#pragma once

#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AlgoBase.h"

namespace ad {

/// The floor algorithm that needs no model. The pool's parameters give rows of price points for the fill levels 0.1 to
/// 1.0; the row of the pool's best floor so far makes a rising curve over the floor indices, and the ladder that scores
/// best on it is chosen among up to 1000 candidates.
class AlgoDataCollection : public AlgoBase {
public:
    static AlgoDataCollection* create();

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
    std::vector<float> getFeaturesVector() const override { return _features; }

    /// The reference price, 100, as a floor index.
    int xMax() const { return _xMax; }
    /// The level reached at a floor index, from the row of the current max success index.
    double _discreteFunction(int index) const;
    /// Minus the ladder's score over low ... high.
    double _lambdaFunction_2(const std::vector<int>& ladder, int low, int high) const;
    void setMaxSuccessIndex(int index) { _maxSuccessIndex = index; }

private:
    /// Ladders longer than this are refused: 2 to the power of "Max_layer", minus 1, floors.
    static constexpr int kMaxLayerLimit = 10;
    static constexpr double kReferencePrice = 100.0;

    void _updateParaValues();
    int _priceToFloor(float price) const;
    void _updateFeaturesVector(const std::vector<double>& features);
    void _calculatRequestPrices(std::vector<int>& result, int low, int high, int count) const;
    std::vector<int> _computeFloors(const std::vector<double>& features);

    int _maxLayer = 0;
    double _referencePrice = 0;
    std::vector<std::vector<double>> _rows;
    int _startFloorIndex = 0;
    int _xMax = 0;
    int _maxSuccessIndex = 0;
    std::vector<float> _features;
    /// Why the parameters cannot be used; empty when they can.
    std::string _configError;
};

}  // namespace ad
