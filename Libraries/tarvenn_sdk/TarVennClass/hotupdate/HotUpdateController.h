#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/AsyncWorker.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/CallbackList.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateState.pb.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/Instructions.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/Transfers.h"

namespace TRHotUpdate {

/// Why a check is made; the server is told.
enum class HotUpdateTiming { Normal, OnStart };

/// How a run ended.
struct DownloadSummary {
    bool success = false;
    int downloadedBytes = 0;
    int downloadedFileCount = 0;
    /// Every asset that the run was to add or remove, relative to the resource root.
    std::vector<std::string> changedPaths;
    /// Always 0.
    float progress = 0;
};

/// Keeps assets and settings up to date without a new release. A run asks the server what has changed, downloads
/// patches, commits them, and applies them through the search paths and the settings store. Runs happen on a worker
/// thread, one at a time, and hold the state mutex throughout; the main thread never takes it on its own account.
///
/// Make and destroy it on the main thread. The triggers and getters are safe on any thread, but an observer, which runs
/// inside a run, must not call the getters.
class HotUpdateController {
public:
    struct Options {
        /// "scheme://host:port". Empty switches hot update off.
        std::string host;
        int retryDelaySeconds = TRUtils::HttpRequestConfig("").retryDelay;
    };

    /// For the host in app.txt. The first call applies what is installed and queues a check.
    static HotUpdateController* getInstance();

    explicit HotUpdateController(Options options);
    /// Breaks off a run that is under way.
    ~HotUpdateController();

    /// Back from the background: takes up the trial of the launch again, and checks again, unless a check is under way
    /// or the last began less than twenty minutes ago.
    void onResume();
    /// Checks now, with `extras` laid over the request's members. False when a check is under way or hot update is off.
    bool startHotUpdate(const base::Json::Object& extras = {});
    /// Checks after whatever is under way.
    void forceUpdate();
    /// Whether a check is queued or running.
    bool isBusy() const { return _awaitingMainThread > 0 || _checkWorker.isBusy(); }

    // The trial of the patches. A patch is on trial until a launch with it in force has come through; the next launch
    // after one that did not sets aside every patch still on trial, until the server offers another version of it.
    // A stop whose line names a file of a patch sets that patch aside for the next launch directly. Main thread.
    /// The game started, showed home or its first level, and was played for a while: the patches that were in force
    /// from the start of this launch are no longer on trial.
    void onLaunchCameThrough();
    /// Seconds of play past which a launch still loading has failed: the shipped loading reads only the pack's and the
    /// patches' own files, which takes a few seconds, and it waits for nothing from the network.
    static constexpr int kHungLoadSeconds = 120;
    /// The launch was still loading after `kHungLoadSeconds` of play: it has failed its trial, and neither an end in
    /// order nor the background, which a player who waits for good comes to, takes it for the player's own leaving.
    void onLoadingHung();
    /// Going to the background is the player's own leaving: a launch killed there has not failed. A patch that a run
    /// puts in force during a launch is tried from the start of the next.
    void onPause();

    /// "name:version" of each patch, joined by "_"; empty during a run.
    std::string getCurrentHotUpdatePatchInfo();
    // These three wait for a run to end.
    std::string getCurrentHotUpdateKVInfo();
    LocalState getCurrentLocalState();
    base::Json getCurrentLocalStateDebugInfo();

    CallbackList<DownloadState> onChange;
    CallbackList<DownloadSummary> onHotUpdateEnd;
    CallbackList<> onHotUpdateStart;
    CallbackList<AskForUpdateConfig> onAskUpgrade;

private:
    // Triggers and runs.
    void _addHotUpdateTask(HotUpdateTiming timing, const base::Json::Object& extras = {});
    void _check(HotUpdateTiming timing, const base::Json::Object& installInfo, const base::Json::Object& extras);
    void _execHotUpdate(HotUpdateTiming timing);
    void _runStep(HotUpdateTiming timing);
    void _fetchHotUpdateInstructions(HotUpdateTiming timing);
    void _processInstructions(const std::string& text);
    DownloadSummary _summary() const;
    void _sendHotUpdateCompleteEvent() { _postEvent("HotUpdateComplete", {}); }
    void _sendHotUpdateFailedEvent(const std::string& message) {
        _postEvent("HotUpdateFail", {{"error_msg", message}});
    }
    void _postEvent(const std::string& name, std::map<std::string, std::string> parameters);
    /// The work is dropped if the controller is gone by then.
    void _post(std::function<void()> work);
    void _stopAtExit();

    // State.
    void _restoreState();
    void _storeState();
    /// Marks these key-value updates as applied and stores that, on the store worker.
    void _asyncStoreState(std::vector<std::string> writtenIds);
    void _onStateChanged();
    void _setToWaitingState();
    void _setToStartState(const std::string& body);
    /// Returns false, for the failing step to pass on.
    bool _setErrorState(const std::string& message);
    std::string _patchInfo() const;
    std::string _kvInfo() const;

    // Sync and download.
    void _syncHotUpdatePatchs();
    bool _organizeLocalPatch();
    void _cleanPatch();
    void _downloadResources();
    bool _downloadPatch(PatchUpdateInfo& patch);
    bool _downloadAndExtractProcess(AssetDownloadState& asset, const std::string& folder);
    bool _extractZipedFile(AssetDownloadState& asset, const std::string& folder);

    // Commit.
    void _commitResources();
    bool _commitPatch(PatchUpdateInfo& patch);
    bool _commitEntries(PatchUpdateInfo& patch, LocalPatchInfo& record);
    bool _commitAddOperation(AssetCommitState& entry, const std::string& folder, int remaining);
    bool _commitRemoveOperation(AssetCommitState& entry, LocalPatchInfo& record);
    bool _finishEntry(AssetCommitState& entry, bool succeeded, std::string_view failure = "资源提交失败: {}");
    void _commitKVUpdate(const KVInfo& update);
    LocalPatchInfo* findLocalPatch(const std::string& name);
    std::optional<LocalPatchInfo> _createLocalPatchWithDownloadPatch(const PatchUpdateInfo& patch) const;
    std::optional<std::string> _createDeleteFolder(const std::string& name, int64_t version) const;

    // Apply.
    void _applyLocalPatch();
    bool _applyLocalPatchSync();
    /// The local state, with only those key-value updates that nobody has been given to write yet.
    LocalState _takeStateToApply();
    void _markApplied(const std::vector<std::string>& ids);
    /// Main thread. Returns the ids of the key-value updates that it wrote.
    std::vector<std::string> applyLocalPatch(const LocalState& state) const;
    /// Main thread, as the launch applies what the last run left: `_readableFolders` and then `_setPatchFolders`.
    void updateSearchPaths(const LocalState& state) const;
    /// Any thread: the folders of the patches in force whose files can all be read. It reads every file that changed
    /// since it last looked, so an update runs it on its worker and hands the main thread only the list.
    std::vector<std::string> _readableFolders(const LocalState& state) const;
    /// Main thread: the search paths, with exactly these folders of the patches in front of the game's own.
    void _setPatchFolders(const std::vector<std::string>& folders) const;
    /// The folders of the patches in force that can be read; `below` are the search paths under the patches.
    std::vector<std::string> _foldersInForce(const LocalState& state, const std::vector<std::string>& below) const;
    /// Loads the trials, and sets aside the patches that the last launch began with and left on trial, before any is
    /// put in force.
    void _restoreTrials();
    void _storeTrials() const;
    /// The launch is under way, with the patches in force now, until it comes through, ends in order or leaves.
    void _beginTrial();
    /// The trial of this version of the patch, a new one for a version that has none. Under `_trialMutex`.
    PatchTrial& _trialOf(const LocalPatchInfo& record) const;
    /// Whether this version of the patch was in force when the launch began. Under `_trialMutex`.
    bool _startedWithIt(const PatchTrial& trial) const;
    /// Whether a patch that was in force when the launch began is on trial still. Under `_trialMutex`.
    bool _anyStartedOnTrial() const;
    void _onForeground();
    void _onProgramEnd(std::optional<std::string_view> stopLine);
    /// The first of the patch's files that cannot be read, and why, or nothing.
    std::optional<std::string> _whyPatchUnreadable(const LocalPatchInfo& record,
                                                   const std::vector<std::string>& below) const;

    const Options _options;
    /// Empty when hot update is off.
    std::string _dir;

    std::mutex _stateMutex;
    LocalState _localState;
    DownloadState _downloadState;
    /// Key-value updates on their way to the settings store, or in it.
    std::set<std::string> _handedOver;

    /// A copy that the triggers can read without the mutex.
    std::atomic<int64_t> _lastRequestTime = 0;

    /// What was found of each file of the patches by its path, so that a file is read again only when it changes.
    /// Both the update's worker and the launch's main thread look, under `_checkMutex`.
    mutable std::mutex _checkMutex;
    struct CheckedFile {
        int64_t size = -1;
        int64_t stamp = 0;
        std::optional<std::string> why;
    };
    mutable std::map<std::string, CheckedFile> _checkedFiles;
    /// "name:version" of the patches set aside in this run, each named once.
    mutable std::set<std::string> _setAside;
    /// Under `_trialMutex`, which is taken after `_checkMutex` where both are.
    mutable std::mutex _trialMutex;
    mutable PatchTrials _trials;
    struct InForce {
        int64_t version = 0;
        std::vector<std::string> folders;
    };
    /// The patches in force now, by name, and those in force when the launch began.
    mutable std::map<std::string, InForce> _inForce;
    std::map<std::string, InForce> _startedWith;
    /// A launch that has come through, or ended, is no longer under way, nor is one in the background.
    bool _cameThrough = false;
    mutable bool _ended = false;
    /// The launch was still loading after the bound: only coming through ends it now.
    bool _loadingHung = false;
    /// Checks that wait for the main thread to describe the install.
    std::atomic<int> _awaitingMainThread = 0;
    Interrupter _interrupter;
    const std::shared_ptr<char> _alive = std::make_shared<char>();
    AsyncWorker _storeWorker;
    AsyncWorker _checkWorker;
};

}  // namespace TRHotUpdate
