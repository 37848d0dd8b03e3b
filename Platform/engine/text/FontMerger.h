#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What bitmap fonts ask of run-time atlas merging, for labels inside a merge area. Until one is installed, every
/// font is used as it is.
class FontMerger {
public:
    virtual ~FontMerger() = default;

    /// `merger` must live until it is replaced.
    static void install(FontMerger* merger) { _installed = merger; }
    static FontMerger* installed() { return _installed; }

    /// Requests a merge of the area unless one has been started.
    virtual void ensureMergeRequested(const std::string& areaId) = 0;
    /// The name of the area's merged copy of the font, if there is one and it has every character of `text`.
    virtual std::optional<std::string> findMergedFont(const std::string& areaId, const std::string& fontFile,
                                                      const std::string& text) = 0;
    /// The sprite sheets into which the area has merged the picture; none before its merge has been started.
    virtual std::vector<std::string> findSheetsOfImage(const std::string& areaId, const std::string& imageName) = 0;

private:
    static inline FontMerger* _installed = nullptr;
};

}  // namespace engine
