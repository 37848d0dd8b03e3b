#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "base/ProgramEnd.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/ClientInfo.h"
#include "tarvenn_sdk/TarVennClass/net/HttpClients.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;

namespace TRHotUpdate {
namespace {

constexpr int64_t kResumeIntervalSeconds = 1200;
/// The layout of the local state that this version writes.
constexpr int64_t kStateVersion = 1;
constexpr int kMaxSteps = 16;
/// Only a name lookup cannot be interrupted; exit does not wait for one any longer than this.
constexpr std::chrono::milliseconds kExitPatience(300);

bool isTerminal(HotUpdateStage stage) {
    return stage == Waiting || stage == HotUpdateComplete || stage == Error;
}

}  // namespace

HotUpdateController* HotUpdateController::getInstance() {
    static HotUpdateController* const instance = [] {
        auto* controller = new HotUpdateController({TarvennAppConfig::getInstance()->getHotUpdateHost()});
        // Only for one that was built; its first request waits for the main thread, so none is under way yet.
        TRUtils::stopBeforeHttpTeardown([] { instance->_stopAtExit(); });
        return controller;
    }();
    return instance;
}

HotUpdateController::HotUpdateController(Options options) : _options(std::move(options)) {
    if (_options.host.empty()) return;
    _dir = engine::FileUtils::getInstance()->getWritablePath() + "tr_hot_update";
    engine::FileUtils::getInstance()->createDirectory(_dir);
    _restoreState();
    // What this version stores next is of its own layout, so the state is marked so; a later version then carries it
    // over again rather than take it as its own.
    if (_localState.stateversion() > kStateVersion) {
        base::logWarning("The hot update's state was stored by a later version, of layout {}, and is kept as layout {}",
                         _localState.stateversion(), kStateVersion);
    }
    _localState.set_stateversion(kStateVersion);
    _restoreTrials();
    // Settings left by an interrupted run take one task to finish that run, before the fresh check.
    if (_applyLocalPatchSync()) _addHotUpdateTask(HotUpdateTiming::OnStart);
    _addHotUpdateTask(HotUpdateTiming::OnStart);
    _beginTrial();
    base::addEndListener([this, alive = std::weak_ptr(_alive)](std::optional<std::string_view> stopLine) {
        if (!alive.expired()) _onProgramEnd(stopLine);
    });
}

HotUpdateController::~HotUpdateController() {
    _interrupter.interrupt();
    _checkWorker.cancelPendingTasks();
    _storeWorker.cancelPendingTasks();
    _storeState();
}

void HotUpdateController::_stopAtExit() {
    _interrupter.interrupt();
    if (!_checkWorker.cancelPendingTasksWithin(kExitPatience)) return;
    _storeWorker.cancelPendingTasks();
    _storeState();
}

void HotUpdateController::onResume() {
    _onForeground();
    if (!isBusy() && base::WallClock::nowSeconds() - _lastRequestTime >= kResumeIntervalSeconds) forceUpdate();
}

bool HotUpdateController::startHotUpdate(const Json::Object& extras) {
    if (_dir.empty() || isBusy()) return false;
    _addHotUpdateTask(HotUpdateTiming::Normal, extras);
    return true;
}

void HotUpdateController::forceUpdate() {
    if (!_dir.empty()) _addHotUpdateTask(HotUpdateTiming::Normal);
}

void HotUpdateController::_addHotUpdateTask(HotUpdateTiming timing, const Json::Object& extras) {
    ++_awaitingMainThread;
    _post([=, this] {
        _checkWorker.submitTask([=, this, installInfo = getInstallInfo()] { _check(timing, installInfo, extras); });
        --_awaitingMainThread;
    });
}

void HotUpdateController::_post(std::function<void()> work) {
    engine::Scheduler::getInstance()->post([alive = std::weak_ptr(_alive), work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

void HotUpdateController::_check(HotUpdateTiming timing, const Json::Object& installInfo, const Json::Object& extras) {
    const std::lock_guard lock(_stateMutex);
    // Members in key order, spaced: the form that the servers read.
    const std::string body =
        mergeJson(getHotUpdateDefaultClientInfo(installInfo, _localState), extras).dump(Json::Style::Spaced);
    const HotUpdateStage stage = _downloadState.stage();
    if (isTerminal(stage) || stage == Start || body != _downloadState.requestbody()) _setToStartState(body);
    _execHotUpdate(timing);
}

void HotUpdateController::_execHotUpdate(HotUpdateTiming timing) {
    onHotUpdateStart();
    for (int step = 0; step < kMaxSteps; ++step) {
        _runStep(timing);
        _onStateChanged();
        if (_interrupter.isInterrupted()) return;
        if (isTerminal(_downloadState.stage())) break;
    }
    if (_downloadState.stage() == Error) _sendHotUpdateFailedEvent(_downloadState.lasterrormsg());
    onHotUpdateEnd(_summary());
}

void HotUpdateController::_runStep(HotUpdateTiming timing) {
    switch (_downloadState.stage()) {
        case Start:
        case Syncing: return _syncHotUpdatePatchs();
        case SyncComplete:
        case FetchingList: return _fetchHotUpdateInstructions(timing);
        case FetchListComplete:
        case DownloadingResources: return _downloadResources();
        case DownloadResourcesComplete:
        case Commiting: return _commitResources();
        case CommitComplete:
        case ApplingLocalPatch: return _applyLocalPatch();
        case ApplyLocalPatchComplete: _downloadState.set_stage(HotUpdateComplete); return _sendHotUpdateCompleteEvent();
        default: return;
    }
}

void HotUpdateController::_fetchHotUpdateInstructions(HotUpdateTiming timing) {
    TRUtils::HttpRequestConfig request(
        fmt::format("{}/{}", "/hot-update", timing == HotUpdateTiming::OnStart ? "OnStart" : "Normal"));
    request.body = _downloadState.requestbody();
    request.retryDelay = _options.retryDelaySeconds;
    _downloadState.set_stage(FetchingList);

    const HttpResult result = requestWithRetry(_options.host, request, _interrupter);
    if (result.status == 200) {
        _processInstructions(result.body);
        if (_downloadState.stage() != Error) _downloadState.set_stage(FetchListComplete);
    } else {
        _setErrorState(result.status ? fmt::format("请求失败: {} body: {}", result.status, result.body) : result.error);
    }
}

void HotUpdateController::_processInstructions(const std::string& text) {
    std::string error;
    const Json answer = Json::parse(text, &error);
    if (!error.empty()) {
        base::logError("The hot update's answer does not parse, and changes nothing: {}", error);
        _setErrorState(error);
    }
    for (const Json& patch : answer["patch"].asArray()) {
        if (processPatch(_downloadState, patch, _dir)) continue;
        // Written as a quoted literal: the name is the server's, and may hold line breaks.
        base::logError("The hot update refuses the patch name {:?}, which is no single folder name",
                       storableText(patch["patch_name"].asString()));
        _setErrorState("补丁名为空");
    }
    for (const Json& update : answer["key_value"].asArray()) processKeyValueUpdate(_downloadState, update);
    if (const auto prompt = readUpgradePrompt(answer["ask_upgrade_config"])) onAskUpgrade(*prompt);
}

DownloadSummary HotUpdateController::_summary() const {
    DownloadSummary summary{_downloadState.stage() == HotUpdateComplete,
                            static_cast<int>(_downloadState.downloadedbytes()), _downloadState.downloadedfilecount()};
    for (const PatchUpdateInfo& patch : _downloadState.patches()) {
        for (const AssetCommitState& entry : patch.assetcommitstates()) {
            const std::string& path = entry.assetrelativepath();
            summary.changedPaths.push_back(path.substr(path.starts_with('/') ? 1 : 0));
        }
    }
    return summary;
}

void HotUpdateController::_postEvent(const std::string& name, std::map<std::string, std::string> parameters) {
    parameters["hotupdate_patch_info"] = _patchInfo();
    parameters["hotupdate_kv_info"] = _kvInfo();
    _post([name, parameters]() mutable {
        parameters["crash_count"] = std::to_string(TarvennFile::getCrashTimes());
        vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent(name, parameters);
    });
}

}  // namespace TRHotUpdate
