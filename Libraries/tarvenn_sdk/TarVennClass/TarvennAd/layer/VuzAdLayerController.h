#pragma once

#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"

class TarvennAd;

namespace ad {
class AdAdapterTarvenn;
}

/// How the house interstitial was opened.
enum TarvennAdType { kTarvennAdInterstitial = 0, kTarvennAdMapIcon = 1, kTarvennAdTableView = 2 };

/// Shows one house ad as a full-screen interstitial: it puts the ad's files in reach (search path, sprite sheets,
/// pictures, sounds), builds VuzInterstitialAdLayer from the ad's scene over the running scene, records show, click and
/// close with the house-ad list, tells the adapter (or, without one, the game's delegate), and releases the files when
/// the ad closes. Main thread; lives for the rest of the process.
class VuzAdLayerController : public engine::Ref {
public:
    /// The key of the short wait between choosing an ad and showing it.
    static constexpr const char* kOpenKey = "openInterstitialAdLayer";
    static constexpr float kOpenDelay = 0.1f;

    static VuzAdLayerController* getInstance();

    /// Neither the ad nor the adapter is owned; a null adapter means that the game's delegate hears of the show.
    void openInterstitialAdLayer(TarvennAdType kind, TarvennAd* ad, int index, ad::AdAdapterTarvenn* adapter);
    /// The house interstitial of that position, when it has a complete creative.
    void openCallbackAdLayer(const std::string& position);
    void openIconAdLayer();
    /// The ad of that entry of the table-view placement's icons.
    void openTableViewAdLayer(int entry);
    /// Releases the files of the ad on screen and shows the ad at that index of the same list, a moment later.
    void changeInterstitialAdIndexLayer(int index);

    void open();
    void cacheAdRes();
    void removeAdRes();

    // What the interstitial layer reports.
    void showInterstitial();
    void clickInterstitial();
    void closeInterstitial();

    TarvennAd* getTarvennAd() const { return _ad; }
    int getCurAdIndex() const { return _index; }
    /// The files of the ad being shown; null while there is none.
    const base::Json& getResData() const { return _resData; }
    bool isVuzInterstitialAdLayerWaitShow() const { return _waitShow; }
    void setIsVuzInterstitialAdLayerWaitShow(bool wait) { _waitShow = wait; }

private:
    VuzAdLayerController() = default;

    /// Ends an open that shows nothing, so that whoever asked for it hears an end.
    void _endFailedOpen();

    base::Json _resData;
    std::string _position;
    bool _waitShow = false;
    TarvennAdType _kind = kTarvennAdInterstitial;
    TarvennAd* _ad = nullptr;
    ad::AdAdapterTarvenn* _adapter = nullptr;
    int _index = 0;
    /// A show has been reported and its close not yet.
    bool _showing = false;
};
