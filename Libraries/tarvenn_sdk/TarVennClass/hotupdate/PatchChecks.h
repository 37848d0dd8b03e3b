#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Tells whether a file that a patch brings can be read as its kind, before the patch goes into the search paths: a
/// patch is outside input, and a server can serve a damaged file under a digest that matches it.
namespace TRHotUpdate {

/// Why the bytes of the file of that name cannot be read as the kind that the check is for, or nothing.
using FileCheck = std::function<std::optional<std::string>(std::string_view name, std::string_view bytes)>;

/// Sets the check for the files whose names end in `extension` (".csv"), in place of any before it. The hot update
/// knows scenes, JSON, property lists, pictures and text; a higher layer that reads a kind of its own adds its check.
void setFileCheck(const std::string& extension, FileCheck check);

/// Why a file of that name cannot be read, or nothing: the check for its kind, after that of text for a text kind.
/// An empty file is taken as whole here; whether it may be empty depends on the copy that it replaces.
std::optional<std::string> whyUnreadable(std::string_view name, std::string_view bytes);

}  // namespace TRHotUpdate
