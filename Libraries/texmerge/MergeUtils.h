#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"

/// Helpers that the merge service and its areas share: character sets of font texts, the texture of a source atlas,
/// a delayed call that needs no scene, and conversions over the name maps. Main thread only; no state.
namespace mtp {

using CharSet = std::set<uint32_t>;
using NameSet = std::set<std::string>;
/// Source property list to frame names.
using NameMap = std::map<std::string, NameSet>;
using NameMap2 = std::map<std::string, NameMap>;

/// Ill-formed UTF-8 contributes only its ASCII bytes.
void stringInsertToUtf32CodePoint(const std::string& text, CharSet& chars);
std::string codePointSetToUtf8String(const CharSet& chars);
bool isInCharSet(const std::string& text, const CharSet& chars);
bool isInCharSet(const std::string& text, const std::string& otherText);

/// Empty when no texture file of the atlas is found.
std::string getExistTextureFullPathOfPlistName(const std::string& plistName);
NameSet getSpriteFramesNamesFromPlistFile(const std::string& plistName);

/// Calls fn once after `delay` seconds, on a node of its own that needs no scene.
void schedule_once(float delay, std::function<void()> fn);

NameSet merge2Set(NameSet a, NameSet b);
void merge2SetFromSet(NameSet& a, const NameSet& b);
void merge2SetFromVector(NameSet& a, const std::vector<std::string>& list);
void merge2MapFromMap(NameMap& a, const NameMap& b);
void merge2MapFromMap_2(NameMap2& a, const NameMap2& b);
NameMap getPlistFrames(const NameMap2& m);

void readJson2Map(const base::Json& json, NameMap& map);
base::Json serializeMap2Json(const NameMap& map);

std::string ProtobufString2Base64String(const std::string& bytes);
std::string Base64String2ProtobufString(const std::string& text);

}  // namespace mtp
