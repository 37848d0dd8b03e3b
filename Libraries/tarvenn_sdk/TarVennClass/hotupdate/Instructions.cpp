/*
 * Turns the server's JSON answer into the messages that the download and commit steps work from.
 * processPatch() and processKeyValueUpdate() append to the DownloadState they are given, while
 * readUpgradePrompt() returns its result on its own. Text from the answer passes through
 * storableText() first, because the state is later saved.
 */
#include "tarvenn_sdk/TarVennClass/hotupdate/Instructions.h"

#include <fmt/format.h>

#include "base/Utf8.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchFiles.h"

using base::Json;

namespace TRHotUpdate {
namespace {

std::string text(const Json& json) {
    return storableText(json.asString());
}

AssetCommitState& addEntry(PatchUpdateInfo& patch, const Json& json, AssetOperations operation) {
    AssetCommitState& entry = *patch.add_assetcommitstates();
    entry.set_operation(operation);
    entry.set_assetrelativepath(text(json["config_path"]));
    return entry;
}

void addAsset(PatchUpdateInfo& patch, const Json& json) {
    AssetCommitState& entry = addEntry(patch, json, Add);
    entry.set_assetid(text(json["file_assetId"]));
    entry.set_md5(text(json["md5"]));
}

void removeAsset(PatchUpdateInfo& patch, const Json& json) {
    addEntry(patch, json, Remove);
}

void addDownloadInfo(PatchUpdateInfo& patch, const Json& json, bool isZip) {
    AssetDownloadState& asset = *patch.add_assetdownloadstates();
    asset.set_md5(text(json["md5"]));
    asset.set_downloadurl(text(json["url"]));
    asset.set_expiretime(json["expiretime"].asInt64());
    asset.set_fileid(text(json["file_id"]));
    asset.set_iszip(isZip);
}

}  // namespace

std::string storableText(std::string_view text) {
    // Decoding puts a replacement in place of ill-formed bytes, and encoding turns the result back
    // into UTF-8. The dereference relies on the lossy decoding leaving nothing that cannot be
    // encoded.
    return *base::utf8::fromUtf32(base::utf8::toUtf32Lossy(text));
}

bool processPatch(DownloadState& state, const Json& json, const std::string& dir) {
    // Added before the name is checked, so after a false result the state still holds this entry,
    // with its versions and name but no folder.
    PatchUpdateInfo& patch = *state.add_patches();
    patch.set_fromversion(json["from_version"].asInt64());
    patch.set_toversion(json["to_version"].asInt64());
    patch.set_patchname(text(json["patch_name"]));
    if (!isSingleName(patch.patchname())) return false;

    // The name becomes part of a path, hence the check above. With dir "/data", patch "ui" and
    // version 7 the folder is "/data/ui___7", so two versions of a patch never share one.
    patch.set_patchfoldername(fmt::format("{}/{}___{}", dir, patch.patchname(), patch.toversion()));
    for (const Json& item : json["add"].asArray()) addAsset(patch, item);
    for (const Json& item : json["delete"].asArray()) removeAsset(patch, item);
    // Plain files and archives share one list, told apart by iszip. _downloadPatch() follows its
    // order, so plain files are fetched before archives.
    for (const Json& item : json["file_download_list"].asArray()) addDownloadInfo(patch, item, false);
    for (const Json& item : json["zip_download_list"].asArray()) addDownloadInfo(patch, item, true);
    return true;
}

void processKeyValueUpdate(DownloadState& state, const Json& json) {
    KVInfo& update = *state.add_kvinfos();
    update.set_id(text(json["id"]));
    for (const Json& item : json["key_value"].asArray()) {
        LocalKeyValuePairs& pair = *update.add_pairs();
        pair.set_key(text(item["key"]));
        pair.set_value(text(item["value"]));
        pair.set_type(text(item["type"]));
    }
}

std::optional<AskForUpdateConfig> readUpgradePrompt(const Json& json) {
    if (json.asObject().empty()) return std::nullopt;
    // The values follow the order of the struct's members. Three of them are strings, so a changed
    // order would still compile and swap them.
    return AskForUpdateConfig{json["is_force"].asBool(), text(json["url"]), text(json["title"]), text(json["msg"])};
}

}  // namespace TRHotUpdate
