#pragma once

#include <optional>
#include <string>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateState.pb.h"

/// Reading the hot-update server's answer. A missing or mistyped member reads as empty.
namespace TRHotUpdate {

/// The server asks the player to install a newer version of the app.
struct AskForUpdateConfig {
    bool is_force = false;
    std::string url;
    std::string title;
    std::string msg;
};

/// Appends one patch update, whose folder lies in `dir`. False, leaving it without assets, when its name is unusable.
bool processPatch(DownloadState& state, const base::Json& json, const std::string& dir);
void processKeyValueUpdate(DownloadState& state, const base::Json& json);
/// Nothing for an object without members.
std::optional<AskForUpdateConfig> readUpgradePrompt(const base::Json& json);

/// With ill-formed bytes replaced: one such text would keep a whole state file from being read back.
std::string storableText(std::string_view text);

}  // namespace TRHotUpdate
