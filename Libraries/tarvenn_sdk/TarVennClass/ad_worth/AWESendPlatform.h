#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"

namespace ad::event {

/// How a platform computes the value it sends. "fixed" needs no worth update; the others read one.
enum AWEWorthSendType : int { noSend = 0, interval = 1, normal = 2, x100 = 3, sumPortion = 4, multiple = 5, fixed = 6 };
enum AWEWorthUpdateType : int { minusInterval = 0, zero = 1, none = 2, worthUpdateUnset = 3 };
enum AWETimeUpdateType : int { addInterval = 0, totalPlayTime = 1, timeUpdateUnset = 2 };

/// The value rule under "send"; the fallback when it is missing (with a message when required) or unknown.
AWEWorthSendType _initSendType(const Object& config, int fallback, bool required);
/// True, with a message, when the name is already in the set; otherwise it is entered.
bool _checkKeyisExist(std::set<std::string>& keys, const std::string& key);
/// Counts a Facebook purchase into the debug total and the user statistics slots that watch it.
void sendFacebookPurchaseDebugEvent(float value);

/// The value counter that a platform reads, and how it is advanced after a send ("worthUpdate").
class AWEWorthUpdate : public engine::Ref {
public:
    explicit AWEWorthUpdate(const Object& config);
    /// 0 for a negative key or an unset update type.
    float getBeSentWorth(AWEWorthSendType rule, float platformValue) const;
    void updateData() const;
    int getKey() const { return _key; }

private:
    int _key = -1;
    AWEWorthUpdateType _type = worthUpdateUnset;
    float _value = 0;
};

/// The play-time mark that a platform advances after a send ("timeUpdate").
class AWETimeUpdate : public engine::Ref {
public:
    explicit AWETimeUpdate(const Object& config);
    void updateData() const;
    int getKey() const { return _key; }

private:
    int _key = -1;
    AWETimeUpdateType _type = timeUpdateUnset;
    /// Seconds.
    int _interval = 0;
};

/// A named event with a value rule ("facebookCustom", "tiktok", "adJust").
struct AWEPlatformCustomBody {
    explicit AWEPlatformCustomBody(const Object& config);
    std::string name;
    AWEWorthSendType send = noSend;
    /// Read as an integer: configurations rely on 2.7 meaning 2.
    float value = -1;
};

struct AWEEcmpThreshold {
    double min = 0;
    std::string suffix;
};

/// Event names chosen by eCPM thresholds: the base name plus the suffix of every threshold below the eCPM.
struct AWEDynamicCustom {
    explicit AWEDynamicCustom(const Object& config);
    std::string baseName;
    std::string ecpmField;
    std::vector<AWEEcmpThreshold> thresholds;
    AWEWorthSendType send = noSend;
    float value = -1;
};
using AWEDynamicFacebookCustom = AWEDynamicCustom;
using AWEDynamicAdjustCustom = AWEDynamicCustom;

/// The "sendPlatform" of a value event: what it reports to each outside service at a send, and how it advances the
/// counters it consumed afterwards. Services are told in a fixed order: Google conversions, Facebook (queued),
/// Firebase, the Google ad-revenue event, TikTok, Adjust, a user-statistics counter. Main thread only.
class AWESendPlatform : public engine::Ref {
public:
    /// Autoreleased.
    static AWESendPlatform* create(const Object& config);

    void sendMsgToPlatform();

    /// The name with each ${key} placeholder replaced by its own text (unknown keys by nothing).
    std::string _checkIsNeedReplaceEventNameAndReplace(const std::string& name) const;
    std::string _replaceTypeLvAvgEcpm() const;
    std::string _replaceTypeDayWorthLevel(int day) const;

private:
    AWESendPlatform() = default;

    void _init(const Object& config);
    void _initUpdateData(const Object& config);
    void _initPlatforms(const Object& config);
    void _initFirebase(const Object& config);
    void _initFacebook(const Object& config);
    void _initGoogleARO(const Object& config);
    void _initCustomInt(const Object& config);
    static int _getS2SEventType(const std::string& name);
    std::string _replaceEventName(const std::string& key) const;
    std::vector<std::string> _generateDynamicFacebookEventNames(const AWEDynamicCustom& custom) const;
    std::vector<std::string> _generateDynamicAdjustEventNames(const AWEDynamicCustom& custom) const;
    /// The value of a platform's rule: its own value for "fixed", else what the worth update gives (0 without one).
    float _valueOf(AWEWorthSendType rule, float platformValue) const;
    void _sendEvents();
    void _sendAdjust(const std::string& name, float value) const;
    void _updateSendedValueAndData();

    int _s2sEventType = 0;
    std::string _googleCustomName;
    float _googlePurchaseValue = -1;
    int _customIntSlot = -1;
    int _customIntIncrement = -1;
    std::optional<AWEPlatformCustomBody> _facebookCustom;
    std::optional<AWEDynamicFacebookCustom> _dynamicFacebookCustom;
    std::optional<AWEPlatformCustomBody> _adjust;
    std::optional<AWEDynamicAdjustCustom> _dynamicAdjustCustom;
    int _facebookIndex = -1;
    AWEWorthSendType _facebookSend = noSend;
    float _facebookValue = 1.0f;
    std::optional<AWEPlatformCustomBody> _tiktok;
    std::string _firebaseName;
    AWEWorthSendType _firebaseSend = noSend;
    float _firebaseValue = 1.0f;
    bool _googleARO = false;
    AWEWorthSendType _googleAROSend = noSend;
    float _googleAROValue = 1.0f;
    engine::RefPtr<AWETimeUpdate> _timeUpdate;
    engine::RefPtr<AWEWorthUpdate> _worthUpdate;
};

}  // namespace ad::event
