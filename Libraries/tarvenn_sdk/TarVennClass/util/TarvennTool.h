#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/core/TarvennTime.h"

namespace engine {
class Node;
}

/// The SDK's utilities: random and sticky draws, time since the first launch, named stopwatches, paths, archives and
/// the upload encoding. Main thread only.
class TarvennTool {
public:
    static TarvennTool* getInstance();

    static void SetLogMode(bool on);
    static bool IsLogMode();
    static std::string getCurrentLanguageCode();
    /// False when the device reports from 1 to 300 MB of free memory; 0 or less means that it does not say.
    static bool isMemorySafe();
    /// Opens the maker's web site, when one is set.
    static void openTarvennCpiUrl();

    // Ranges include both ends; one that is empty gives `a`.
    static int randomInt(int a, int b);
    static int randomIntEx(int a, int b);
    static float randomFloat(float a, float b);
    /// Lower-case letters and digits.
    static std::string randomString(int length);
    /// `count` distinct values in random order, padded with zeros when the range is too small.
    static std::vector<int> randomIntVector(int a, int b, int count);

    // Drawn anew by every call of the app's first run; later runs read the last draw back.
    static int getABTestForFirstLaunchRandom(const std::string& key, int a, int b);
    static int getABTestForFirstLaunchRandom(const std::string& key, const std::set<int>& values);
    static int getABCTestForFirstLaunchRandom(const std::string& key, const int* values, int count);
    // Kept while the stored value is still on offer. Nothing stored reads as 0, so 0 must not be on offer.
    static int getABTestRandomValue(const std::string& key, const std::set<int>& values);
    static int getABTestRandomInt(const std::string& key, int a, int b);

    /// The device clock in seconds.
    static long getClientTimestamp() { return TarvennTime::getClientTimestamp(); }
    static long getCurTimeSec() { return getClientTimestamp(); }
    static TarvennTimeInfo getTimeInfo() { return TarvennTime::getInstance()->getTimeInfo(); }
    static long getCalibrateTimestamp() { return getTimeInfo().timestamp; }
    static int getIntervalSecForFirstLaunch();
    static int getIntervalMinForFirstLaunch();
    /// Counted from 1, in spans of 24 hours.
    static int getIntervalDayForFirstLaunch();
    /// Counted from 0, changing at UTC midnight.
    static int getIntervalDayForFirstLaunchUTC(long timestamp = getClientTimestamp());
    /// Counted from 0, changing at local midnight.
    static int getIntervalDayForFirstLaunchByRealDate();
    static int getIntervalDayForInstall();

    // Named stopwatches: seconds follow the device clock, milliseconds the monotonic one. One never started reads 0.
    static void resetStartTime(const std::string& name);
    static void setStartTime(const std::string& name);
    static int getIntervalTimeForStart(const std::string& name);
    static void setStartTimeMsec(const std::string& name);
    static int getIntervalTimeMsecForStart(const std::string& name);

    // Both kinds of slash separate. A text without the separator or the dot is returned whole.
    static bool isPath(const std::string& text);
    static std::string getFileNameForPath(const std::string& path);
    static std::string getFileNameNoSuffix(const std::string& path);
    static std::string getSuffix(const std::string& path);
    /// The names of the regular files directly in `folder`, sorted; none, and a line on standard error, when it
    /// cannot be read.
    static std::vector<std::string> getFilePathVector(const std::string& folder);

    /// Unpacks the asset `zipName` under the writable path.
    static bool loadZIP(const std::string& zipName, const std::string& password);
    /// Copies `assetZip` to `localZip` unless that exists, and unpacks it there.
    static bool loadZIP(const std::string& localZip, const std::string& assetZip, const std::string& password);
    /// Extracts the archive beside itself and, when all went well, deletes it.
    static bool unCompress(const char* zipPath, const std::string& password);

    /// zlib, then URL-safe Base64. The decoders give an empty text for anything that they cannot read.
    static std::string compress(const std::string& text);
    static std::string decompress(const std::string& text);
    /// The upload encoding (see PayloadCodec.h). It has no key and keeps no secret.
    static std::string encrypt(const std::string& text);
    static std::string decrypt(const std::string& text);
    /// Lower-case hex; empty for an empty text.
    static std::string getMD5(const std::string& text);

    /// Shrinks the node on a screen shorter than the design height.
    static void smartScaleHeightNoContentSize(engine::Node* node);
    static void swallowTouches(engine::Node* node);

private:
    TarvennTool() = default;

    std::map<std::string, int64_t> _marks;
};
