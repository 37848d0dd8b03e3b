#pragma once

#include <string>

#include "tarvenn_sdk/TarVennClass/AdSource/AdSource.h"

namespace adsource {

/// What attribution keeps in the engine's settings store: the last record of each channel, the best record, which
/// channels have answered for good, whether the server was told to ignore this user, and a short attribution log.
class AdSourceData {
public:
    static AdSourceData* getInstance();

    /// Autoreleased; empty when nothing (or nothing readable) is stored.
    AdSource* getSource(int from) const;
    void saveAdSource(const AdSource& source);
    AdSource* getMaxPrioritySource() const;
    void saveMaxPrioritySource(const AdSource& source);

    static std::string _key_isSourceReuestFinished(int from);
    bool isSourceRequestFinished(int from) const;
    void setSourceReuestFinished(int from);

    bool isIgnoreS2SRequestSent() const;
    void onIgnoreS2SRequestSent();

    /// Appends while the log is at most 1,999 characters long, and then marks it not uploaded.
    void addAndSaveLog(const std::string& line);
    /// A line of "key@_@value", shortened with "_cutted" when it would be 501 characters or more.
    void addAndSaveLog(const std::string& key, const std::string& value);
    std::string getSourceLogString() const;
    void setLogSynched(bool isSynched);
    /// True until something is logged.
    bool isLogSynched() const;

private:
    AdSourceData() = default;
    static AdSource* _read(const std::string& key);
};

}  // namespace adsource
