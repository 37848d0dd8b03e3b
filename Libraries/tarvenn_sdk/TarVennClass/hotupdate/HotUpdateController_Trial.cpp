#include <filesystem>

#include "base/Files.h"
#include "base/Log.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

namespace fs = std::filesystem;

namespace TRHotUpdate {
namespace {

constexpr const char* kTrialsFile = "/tr_hot_update_trials.bin";

/// Whether the byte can be part of a file's name as lines write it: a name that a line holds ends where one cannot.
bool isNameByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code >= 0x80 || std::isalnum(code) || byte == '_' || byte == '-';
}

/// Whether the line names the file, standing as a name of its own rather than as the end of a longer one.
bool namesFile(std::string_view line, std::string_view name) {
    if (name.empty()) return false;
    for (size_t at = line.find(name); at != line.npos; at = line.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !isNameByte(line[at - 1])) && (end == line.size() || !isNameByte(line[end]))) return true;
    }
    return false;
}

/// The first file of the folders that the line names, by its path in its folder or by its own name.
std::optional<std::string> fileNamedIn(std::string_view line, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code error;
        for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
             entry.increment(error)) {
            if (!entry->is_regular_file(error)) continue;
            const std::string name = fs::relative(entry->path(), folder, error);
            if (namesFile(line, name) || namesFile(line, entry->path().filename().string())) return name;
        }
    }
    return std::nullopt;
}

}  // namespace

void HotUpdateController::_restoreTrials() {
    const std::lock_guard lock(_trialMutex);
    const auto bytes = base::readRecord(_dir + kTrialsFile);
    if (bytes && !_trials.ParseFromString(*bytes)) {
        // A trial that cannot be read is begun again: the patches are tried once more, none is lost.
        base::logError("The hot update's trials of its patches cannot be read, and begin again");
        _trials.Clear();
    }
    if (!_trials.launchunderway()) return;
    _trials.set_launchunderway(false);
    const bool hung = _trials.launchhunginloading();
    _trials.set_launchhunginloading(false);
    for (PatchTrial& trial : *_trials.mutable_patches()) {
        if (!trial.ontrial() || trial.setaside() || !trial.inforceatstart()) continue;
        trial.set_ontrial(false);
        trial.set_setaside(true);
        trial.set_why(hung ? fmt::format("the last launch with it in force did not finish loading in {} s of play",
                                         kHungLoadSeconds)
                           : "the last launch with it in force stopped, or was ended, before it came through");
    }
    _storeTrials();
}

void HotUpdateController::_storeTrials() const {
    if (!base::saveRecord(_dir + kTrialsFile, _trials.SerializeAsString()))
        base::logError("The hot update's trials of its patches cannot be written");
}

PatchTrial& HotUpdateController::_trialOf(const LocalPatchInfo& record) const {
    auto& trials = *_trials.mutable_patches();
    auto found = std::ranges::find(trials, record.patchname(), &PatchTrial::patchname);
    PatchTrial& trial = found == trials.end() ? *_trials.add_patches() : *found;
    if (found == trials.end() || trial.version() != record.version()) {
        trial.Clear();
        trial.set_patchname(record.patchname());
        trial.set_version(record.version());
        trial.set_ontrial(true);
    }
    return trial;
}

bool HotUpdateController::_startedWithIt(const PatchTrial& trial) const {
    const auto found = _startedWith.find(trial.patchname());
    return found != _startedWith.end() && found->second.version == trial.version();
}

bool HotUpdateController::_anyStartedOnTrial() const {
    return std::ranges::any_of(_trials.patches(),
                               [&](const PatchTrial& trial) { return trial.ontrial() && _startedWithIt(trial); });
}

void HotUpdateController::_beginTrial() {
    const std::lock_guard lock(_trialMutex);
    _startedWith = _inForce;
    for (PatchTrial& trial : *_trials.mutable_patches()) trial.set_inforceatstart(_startedWithIt(trial));
    _trials.set_launchunderway(_anyStartedOnTrial());
    _trials.set_launchhunginloading(false);
    _storeTrials();
}

void HotUpdateController::onLaunchCameThrough() {
    if (_dir.empty()) return;
    const std::lock_guard lock(_trialMutex);
    if (_ended || std::exchange(_cameThrough, true)) return;
    for (PatchTrial& trial : *_trials.mutable_patches()) {
        if (_startedWithIt(trial)) trial.set_ontrial(false);
    }
    _trials.set_launchunderway(false);
    _trials.set_launchhunginloading(false);
    _loadingHung = false;
    _storeTrials();
}

void HotUpdateController::onLoadingHung() {
    if (_dir.empty()) return;
    const std::lock_guard lock(_trialMutex);
    if (_ended || _cameThrough || !_anyStartedOnTrial()) return;
    _loadingHung = true;
    _trials.set_launchunderway(true);
    _trials.set_launchhunginloading(true);
    _storeTrials();
    base::logError(
        "The game has not finished loading in {} s of play: the patches on trial in force since the start "
        "are set aside from the next launch",
        kHungLoadSeconds);
}

void HotUpdateController::onPause() {
    if (_dir.empty()) return;
    const std::lock_guard lock(_trialMutex);
    if (_ended || _loadingHung || !_trials.launchunderway()) return;
    _trials.set_launchunderway(false);
    _storeTrials();
}

void HotUpdateController::_onForeground() {
    if (_dir.empty()) return;
    const std::lock_guard lock(_trialMutex);
    if (_ended || _cameThrough || _trials.launchunderway() || !_anyStartedOnTrial()) return;
    _trials.set_launchunderway(true);
    _storeTrials();
}

void HotUpdateController::_onProgramEnd(std::optional<std::string_view> stopLine) {
    const std::lock_guard lock(_trialMutex);
    _ended = true;
    // An end in order is the player's own: the patches still on trial are tried again at the next launch, unless it
    // was still loading after the bound, where a player who waits for good comes to close the game.
    if (!stopLine && !_loadingHung) _trials.set_launchunderway(false);
    for (PatchTrial& trial : *_trials.mutable_patches()) {
        const auto found = _inForce.find(trial.patchname());
        if (!stopLine || trial.setaside() || found == _inForce.end() || found->second.version != trial.version())
            continue;
        if (const auto file = fileNamedIn(*stopLine, found->second.folders)) {
            trial.set_ontrial(false);
            trial.set_setaside(true);
            trial.set_why(fmt::format("the game stopped on its file {:?}", *file));
            base::logError(
                "The patch {:?} of version {} is set aside from the next launch: the game stopped on its "
                "file {:?}",
                trial.patchname(), trial.version(), *file);
        }
    }
    // A stop before the launch came through fails it, in the background as well: the game closes after the stop, and
    // its close goes to the background first, which took the launch for the player's leaving.
    if (stopLine && !_cameThrough && _anyStartedOnTrial()) _trials.set_launchunderway(true);
    _storeTrials();
}

}  // namespace TRHotUpdate
