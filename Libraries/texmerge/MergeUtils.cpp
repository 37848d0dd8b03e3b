/*
 * Turns texts into sets of code points and back, finds the texture and frame names behind a
 * property list, runs a delayed call, and unions or converts the name maps that areas store. The
 * character functions all decode through the same routine, so a text is tested against a set by
 * the rules that filled the set. The unions build on each other by level, from sets to maps to
 * maps of maps. Missing or unreadable property lists give empty results, not errors.
 */
#include "texmerge/MergeUtils.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Utf8.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace mtp {

void stringInsertToUtf32CodePoint(const std::string& text, CharSet& chars) {
    // Adds to what `chars` already holds, so several calls can collect the letters of several
    // texts.
    if (auto wide = base::utf8::toUtf32(text)) {
        for (char32_t c : *wide) chars.insert(static_cast<uint32_t>(c));
        return;
    }
    // The bytes 'A', 0xFF, 'B' add 65 and 66 here.
    for (unsigned char byte : text) {
        if (byte < 128) chars.insert(byte);
    }
}

std::string codePointSetToUtf8String(const CharSet& chars) {
    std::string text;
    // The set is ordered, so each character comes out once and in code point order: a set filled
    // from "baab" gives "ab".
    for (uint32_t c : chars) base::utf8::append(text, static_cast<char32_t>(c));
    return text;
}

bool isInCharSet(const std::string& text, const CharSet& chars) {
    // An empty text needs no character, so it passes even against an empty set.
    if (text.empty()) return true;
    CharSet wanted;
    stringInsertToUtf32CodePoint(text, wanted);
    for (uint32_t c : wanted) {
        if (!chars.contains(c)) return false;
    }
    return true;
}

bool isInCharSet(const std::string& text, const std::string& otherText) {
    CharSet other;
    stringInsertToUtf32CodePoint(otherText, other);
    return isInCharSet(text, other);
}

std::string getExistTextureFullPathOfPlistName(const std::string& plistName) {
    if (plistName.empty()) return {};
    auto* files = engine::FileUtils::getInstance();
    const std::string stem(base::withoutExtension(plistName));
    // The order decides when several files exist: a .webp wins over a .png. The property list is
    // parsed only when none of the three is there.
    for (const char* extension : {".webp", ".png", ".jpg"}) {
        const std::string path = files->fullPathForFilename(stem + extension);
        if (!path.empty() && files->isFileExist(path)) return path;
    }
    const std::string plistPath = files->fullPathForFilename(plistName);
    if (plistPath.empty()) return {};
    const auto root = engine::plist::parse(files->getStringFromFile(plistPath));
    if (!root) return {};
    const std::string texture = (*root)["metadata"]["textureFileName"].asString();
    if (texture.empty()) return {};
    // The texture name is taken relative to the list's own folder: "ui/a.plist" naming "b.png"
    // gives "ui/b.png".
    const size_t slash = stem.rfind('/');
    return (slash == std::string::npos ? std::string() : stem.substr(0, slash + 1)) + texture;
}

NameSet getSpriteFramesNamesFromPlistFile(const std::string& plistName) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistName);
    if (path.empty()) return {};
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) return {};
    const auto root = engine::plist::parse(text);
    if (!root) return {};
    NameSet names;
    for (const auto& [name, frame] : (*root)["frames"].asMap()) names.insert(name);
    return names;
}

void schedule_once(float delay, std::function<void()> fn) {
    engine::Node* node = engine::Node::create();
    // This reference keeps the node alive while the timer waits; the autorelease in the callback
    // gives it up.
    node->retain();
    // No scene enters or leaves this node, so both calls are made by hand around the timer.
    node->onEnter();
    node->scheduleOnce(
        "node_scheduleOnce",
        [node, fn = std::move(fn)](float) {
            fn();
            node->onExit();
            // The node goes at the end of the frame, not inside its own callback.
            node->autorelease();
        },
        delay);
}

NameSet merge2Set(NameSet a, NameSet b) {
    // Both sets were taken by value, so the caller's sets stay as they are unless moved in.
    a.merge(b);
    return a;
}

void merge2SetFromSet(NameSet& a, const NameSet& b) {
    a.insert(b.begin(), b.end());
}

void merge2SetFromVector(NameSet& a, const std::vector<std::string>& list) {
    a.insert(list.begin(), list.end());
}

void merge2MapFromMap(NameMap& a, const NameMap& b) {
    for (const auto& [key, names] : b) {
        auto it = a.find(key);
        if (it != a.end()) {
            // {x: {1}} with {x: {2}, y: {3}} added becomes {x: {1, 2}, y: {3}}; nothing in `a` is
            // removed.
            merge2SetFromSet(it->second, names);
        } else {
            a.emplace(key, names);
        }
    }
}

void merge2MapFromMap_2(NameMap2& a, const NameMap2& b) {
    for (const auto& [key, inner] : b) {
        auto it = a.find(key);
        if (it != a.end()) {
            merge2MapFromMap(it->second, inner);
        } else {
            a.emplace(key, inner);
        }
    }
}

NameMap getPlistFrames(const NameMap2& m) {
    NameMap all;
    // The outer keys are dropped: a property list found under two of them gets one entry with the
    // frames of both.
    for (const auto& [key, inner] : m) merge2MapFromMap(all, inner);
    return all;
}

void readJson2Map(const base::Json& json, NameMap& map) {
    if (!json.isObject()) return;
    for (const auto& [key, value] : json.asObject()) {
        if (!value.isArray()) continue;
        NameSet names;
        for (const auto& item : value.asArray()) names.insert(item.asString());
        // Replaces the names under this key instead of adding to them. Keys that the JSON lacks,
        // or holds as something other than an array, keep their old names.
        map[key] = std::move(names);
    }
}

base::Json serializeMap2Json(const NameMap& map) {
    base::Json::Object object;
    for (const auto& [key, names] : map) {
        // An empty set becomes an empty array, so its key survives the way back through
        // `readJson2Map`.
        base::Json::Array items(names.begin(), names.end());
        object.emplace(key, base::Json(std::move(items)));
    }
    return base::Json(std::move(object));
}

std::string ProtobufString2Base64String(const std::string& bytes) {
    return base::base64Encode(bytes);
}

std::string Base64String2ProtobufString(const std::string& text) {
    if (text.empty()) return {};
    return base::base64Decode(text).value_or("");
}

}  // namespace mtp
