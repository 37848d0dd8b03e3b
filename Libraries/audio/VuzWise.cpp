/*
 * Brings the audio service up, steps it, shuts it down, and applies the player's sound settings.
 * The first getInstance() builds the single object and init() starts the sound engine, reads the
 * banks, then applies the saved settings. clearAndReset() undoes this in reverse: the caches give
 * back their engine objects and banks before the engine stops.
 */
#include "audio/VuzWise.h"

#include "audio/AudioProtocolWise.h"
#include "audio/KvfSound.h"
#include "audio/LibCsv.h"
#include "audio/VWTools.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vibrator.h"

using engine::Scheduler;

namespace {

constexpr size_t kLongestApplicationName = 63;

VuzWise* instance = nullptr;

}  // namespace

VuzWise::VuzWise() : _engine(*sound::Engine::getInstance()) {}

VuzWise::~VuzWise() = default;

VuzWise* VuzWise::getInstance() {
    // The pointer is set before init() runs, so a getInstance() made during init() finds this
    // object instead of building a second one.
    if (!instance) {
        instance = new VuzWise;
        instance->init();
    }
    return instance;
}

void VuzWise::init() {
    _running = std::make_shared<bool>();
    initSoundEngine();
    Scheduler::getInstance()->scheduleUpdate(
        this, [this](float) { update(); }, Scheduler::kSystemPriority + 1);
    _engine.registerObject(kDefaultObject);
    readBankInfo();
    if (_bankInfos.empty()) _engine.reportProblem("no bank lies beside Init.bnk");
    verifyBankInfo();

    _settings.setup("_2021_02_27_VuzWise", false);
    _settings.loadData();
    // Each setter is handed its own saved value, which puts that value into effect; a slot without
    // one counts as on. The first two post events by name, so the banks must have been read by
    // now.
    setBGMEnable(isBGMEnable());
    setSFXEnable(isSFXEnable());
    setVibrateEnable(isVibrateEnable());
    vuzprotocol::VuzAudio::getInstance()->setAudioImpl(std::make_shared<AudioProtocolWise>());
}

std::string VuzWise::getDirForEngineIO(const std::string& file) {
    return vw::VWTools::removeLastPathComponent(engine::FileUtils::getInstance()->fullPathForFilename(file));
}

void VuzWise::update() {
    _emitterCache.update();
    KvfSound::GetInstance()->Update();
}

void VuzWise::applicationDidEnterBackground() {
    _settings.saveData();
    _engine.setSuspended(true);
}

void VuzWise::applicationWillEnterForeground() {
    _engine.setSuspended(false);
}

void VuzWise::applicationWillTerminate() {
    _shutDown();
}

void VuzWise::_shutDown() {
    // The step callback goes first, so update() no longer runs on a stopped engine. Dropping
    // `_running` before the engine terminates makes reports still on their way find the service
    // gone.
    Scheduler::getInstance()->unscheduleUpdate(this);
    _running.reset();
    terminateSoundEngine();
}

void VuzWise::initSoundEngine() {
    KvfSound::GetInstance()->Initialize(getDirForEngineIO("Init.bnk"));
}

void VuzWise::terminateSoundEngine() {
    KvfSound::GetInstance()->Terminate();
}

VWReturn VuzWise::clearAndReset() {
    _engine.unregisterObject(kDefaultObject);
    _eventCache.clear();
    _emitterCache.clear();
    _bankCache.clear();
    _volumeCache.clear();
    _shutDown();
    // The pointer is nulled before the delete, so the next getInstance() builds a new service. No
    // member may be touched after this line.
    delete std::exchange(instance, nullptr);
    return {};
}

VWResult VuzWise::setApplicationName(const std::string& name) {
    return _engine.openLink(name.substr(0, kLongestApplicationName)) ? VW_LinkRestarted : VW_LinkFailed;
}

void VuzWise::setUp(const VuzWiseParams& params) {
    _renaming = params;
    if (!params.enabled) return;
    _renameTable = vw::LibCsv::create();
    _renameTable->setUp({false, params.csvPath});
    _renameTable->read();
}

std::string VuzWise::getNewName(const std::string& name) const {
    const std::string renamed = _renaming.enabled ? _renameTable->getString(name, 1) : "";
    return renamed.empty() ? name : renamed;
}

void VuzWise::setBGMEnable(bool on) {
    // Forced, so that the event goes out even while an earlier instance of it plays.
    postEvent(on ? "unmuteBGM" : "muteBGM", true);
    _store(Slot::Music, on);
}

void VuzWise::setSFXEnable(bool on) {
    postEvent(on ? "unmuteSFX" : "muteSFX", true);
    _store(Slot::Effects, on);
}

void VuzWise::setVibrateEnable(bool on) {
    engine::Vibrator::getInstance()->setEnable(on);
    _store(Slot::Vibration, on);
}

void VuzWise::_clearLogs() {
    _withLogs({});
}

VWReturn VuzWise::_withLogs(VWReturn result) {
    // Taking empties both logs, so a message is handed out once; _clearLogs() uses the same step
    // and discards the result.
    result.errorText = _errorLog.take();
    result.tipText = _tipLog.take();
    return result;
}
