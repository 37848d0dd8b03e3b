#pragma once

#include <optional>
#include <set>
#include <string>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWETypes.h"

// Readers of value-event configuration objects. A missing key gives the fallback, and the message when it was
// required; a present key of another type reads as 0, false or "".
namespace ad::event {

using Object = base::Json::Object;

/// A configuration check: like every SDK assertion it stops nothing, and a failed one is also logged as a warning.
void _report(bool condition, const std::string& message);

int _initInt(const std::string& key, int fallback, const Object& config, bool required);
float _initFloat(const std::string& key, float fallback, const Object& config, bool required);
std::string _initString(const std::string& key, const std::string& fallback, const Object& config, bool required);
bool _initBool(const std::string& key, bool fallback, const Object& config, bool required);
/// UTC, with a message, for a name that is not a TimeType.
TimeType _initTimeType(const std::string& name);
/// True, with a message, when the key was there already; otherwise it is entered.
bool _checkKeyisExist(std::set<int>& keys, int key);
/// The object of a member; empty when it is missing or not an object.
const Object& _objectOf(const base::Json& value);
/// The leading decimal number of a key ("7" and "7d" give 7); nothing when it has none.
std::optional<int> _leadingNumber(const std::string& key);

// The key registries of one read of the value-event file, emptied after it.
/// Event numbers built in this read.
extern std::set<int> kEventNumSet;
/// Play-time and value counter keys that conditions use.
extern std::set<int> kConditionTimeKey;
extern std::set<int> kConditionWorthKey;
/// The same keys as the send platforms reset or move them.
extern std::set<int> kSendPlatformTimeKey;
extern std::set<int> kSendPlatformWorthKey;
/// Facebook event indices and Firebase event names declared in this read.
extern std::set<int> kFacebookEvents;
extern std::set<std::string> kFirebaseEvents;

}  // namespace ad::event
