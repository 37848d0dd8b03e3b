/*
 * Looks at a file's bytes to find out whether they fit the kind that its name ends in.
 * whyUnreadable() first tests text kinds for valid text, then runs the check registered for the
 * extension; a kind without one passes. The registry is shared by all threads under its mutex, and
 * setFileCheck() can extend it or replace the built-in entries.
 */
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchChecks.h"

#include <map>
#include <mutex>

#include "base/Json.h"
#include "base/Strings.h"
#include "engine/core/Plist.h"
#include "sandove/reader/SandoveProtobufCache.h"

namespace TRHotUpdate {
namespace {

/// The kinds that are read as text: each must be UTF-8 before its own check.
constexpr std::string_view kTextKinds[] = {".csv",  ".txt",   ".json", ".plist", ".fnt", ".vert",
                                           ".frag", ".atlas", ".ini",  ".xml",   ".yaml"};

/// The first bytes of each kind of picture that the engine decodes.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::optional<std::string> sceneCheck(std::string_view name, std::string_view bytes) {
    if (sandove::parseSceneFile(bytes, name)) return std::nullopt;
    return "no scene file";
}

std::optional<std::string> jsonCheck(std::string_view, std::string_view bytes) {
    std::string error;
    base::Json::parse(bytes, &error);
    // The error text is the only sign of failure used here; the parsed value is dropped.
    if (error.empty()) return std::nullopt;
    return "no JSON: " + error;
}

std::optional<std::string> plistCheck(std::string_view, std::string_view bytes) {
    if (engine::plist::parse(bytes)) return std::nullopt;
    return "no property list";
}

std::optional<std::string> pngCheck(std::string_view, std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return std::nullopt;
    return "no PNG picture";
}

std::optional<std::string> webpCheck(std::string_view, std::string_view bytes) {
    // The header takes 12 bytes: "RIFF" at 0 to 3, a size at 4 to 7, which is not compared, and
    // "WEBP" at 8 to 11.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return std::nullopt;
    return "no WebP picture";
}

struct Checks {
    std::mutex mutex;
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, FileCheck, std::less<>> byKind{
        {".sandove", sceneCheck}, {".json", jsonCheck}, {".plist", plistCheck},
        {".png", pngCheck},       {".webp", webpCheck},
    };
};

Checks& checks() {
    // Never deleted, so the registry still works while other static objects are destroyed at exit.
    static auto* instance = new Checks;
    return *instance;
}

std::string_view kindOf(std::string_view name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // A dot counts only in the last part of the path: "ui/a.png" gives ".png", "v1.2/readme" gives
    // nothing, and "a.tar.gz" gives ".gz".
    return dot == name.npos || (slash != name.npos && dot < slash) ? std::string_view() : name.substr(dot);
}

}  // namespace

// The extension must start with its dot and hold no second one, or kindOf() never yields it.
// `check` must hold a function, since whyUnreadable() calls it untested.
void setFileCheck(const std::string& extension, FileCheck check) {
    Checks& all = checks();
    const std::lock_guard lock(all.mutex);
    all.byKind[extension] = std::move(check);
}

std::optional<std::string> whyUnreadable(std::string_view name, std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const std::string_view kind = kindOf(name);
    if (std::ranges::find(kTextKinds, kind) != std::end(kTextKinds) && !base::isWholeText(bytes)) return "no text";
    FileCheck check;
    {
        Checks& all = checks();
        const std::lock_guard lock(all.mutex);
        const auto found = all.byKind.find(kind);
        if (found == all.byKind.end()) return std::nullopt;
        // Copied so that it runs after the lock is released: a slow check does not hold up other
        // threads, and one that calls setFileCheck() does not deadlock.
        check = found->second;
    }
    return check(name, bytes);
}

}  // namespace TRHotUpdate
