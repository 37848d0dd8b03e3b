#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennInterstitialAd.h"

base::Json TarvennInterstitialAd::getValidAdResData() {
    std::scoped_lock lock(mutex());
    const int count = getAdMaxNum();
    for (int tries = 1;; ++tries) {
        base::Json data = getAdResData(_index);
        if (!data.isNull() || tries >= count) return data;
        if (++_index >= count) _index = 0;
    }
}

int TarvennInterstitialAd::getCurShowAdIndex() const {
    std::scoped_lock lock(mutex());
    return _index;
}

void TarvennInterstitialAd::closeAd() {
    std::scoped_lock lock(mutex());
    if (++_index >= getAdMaxNum()) _index = 0;
}
