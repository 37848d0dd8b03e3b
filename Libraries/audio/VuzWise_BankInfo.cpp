/*
 * Reads the text tables beside the sound banks into `_bankInfos` and answers lookups by name or id
 * from them. At start-up readBankInfo() loads the tables of the whole folder; _bankAt() adds a
 * single bank later, or reads one without keeping it. Lookups walk the banks in name order and
 * stop at the first match, so a name held by two banks resolves the same way each time.
 */
#include "audio/KvfSound.h"
#include "audio/VWTools.h"
#include "audio/VuzWise.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"

using engine::FileUtils;

namespace {

constexpr std::string_view kBankExtension = ".bnk";

/// Looks for a switch or a state in one bank.
bool searchMember(const VWBankInfo::ByName<VWSwitchInfo>& members, const VWBankInfo::ByName<VWSwitchGroupInfo>& groups,
                  const std::string& name, std::string& eventName, std::string& groupName, std::string& reserved) {
    const auto member = members.find(name);
    if (member == members.end()) return false;
    groupName = member->second.group;
    // A group that the bank does not list is replaced by an empty one: the member still counts as
    // found, with its group name set but no owner event and no reserved text.
    const VWSwitchGroupInfo group = groups.contains(groupName) ? groups.at(groupName) : VWSwitchGroupInfo{};
    eventName = group.ownerEvents.empty() ? "" : group.ownerEvents.front();
    reserved = group.reserved;
    return true;
}

}  // namespace

void VuzWise::readBankInfo() {
    for (const std::string& name : getAllBanksName()) {
        // "Init" yields null and is skipped. Reading again replaces a bank's record, which drops
        // volumes set on its events and leaves earlier pointers into it invalid.
        if (auto bank = readOneBank(name)) _bankInfos[name] = std::move(bank);
    }
}

std::vector<std::string> VuzWise::getAllBanksName() {
    std::vector<std::string> names;
    const std::string folder = addSearchPathByBnk("Init.bnk");
    if (folder.empty()) return names;
    for (std::string& file : FileUtils::getInstance()->listFiles(folder)) {
        // For "Music.bnk" the match is at 5 and four characters go, leaving "Music". Files without
        // the extension, such as the text tables, are passed over.
        const size_t extension = file.find(kBankExtension);
        if (extension != std::string::npos) names.push_back(file.erase(extension, kBankExtension.size()));
    }
    return names;
}

std::shared_ptr<VWBankInfo> VuzWise::readOneBank(const std::string& name) {
    if (name == "Init") {
        _errorLog.add("Warn:不读取Init.txt");
        return nullptr;
    }
    const std::string file = name + ".txt";
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    // What could be read is kept: the events after a cut are missing.
    if (!VWBankInfo::isWhole(text)) base::logError("The sound bank table {} is damaged", file);
    // Since parsing never fails, "Init" is the one name that gives null; an empty text still gives
    // a bank record.
    return std::make_shared<VWBankInfo>(VWBankInfo::parse(name, text, _errorLog, _tipLog));
}

std::string VuzWise::addSearchPathByBnk(const std::string& bankFile) {
    const std::string folder = getDirForEngineIO(bankFile);
    if (!folder.empty()) KvfSound::GetInstance()->AddSearchPath(folder);
    return folder;
}

// With `keep`, a bank already known is returned as it stands, including changed event volumes, and
// a new one is recorded for later lookups. Without it the table is read afresh and belongs to the
// caller alone. A path such as "sounds/Music.bnk" is reduced to "Music", the key in `_bankInfos`.
std::shared_ptr<VWBankInfo> VuzWise::_bankAt(const std::string& bankPath, bool keep) {
    if (!FileUtils::getInstance()->isFileExist(bankPath)) {
        _errorLog.add(base::format("Error : 找不到文件`%s`!", bankPath.c_str()));
        return nullptr;
    }
    const std::string name = vw::VWTools::removeExtension(vw::VWTools::getLastPathComponent(bankPath));
    if (keep && _bankInfos.contains(name)) return _bankInfos.at(name);
    if (keep) addSearchPathByBnk(bankPath);
    const auto bank = readOneBank(name);
    if (!bank) _errorLog.add(base::format("Error : 解析失败`%s`!", bankPath.c_str()));
    if (bank && keep) _bankInfos[name] = bank;
    return bank;
}

std::vector<std::string> VuzWise::getAllBanks() const {
    std::vector<std::string> names;
    for (const auto& [name, bank] : _bankInfos) names.push_back(name);
    return names;
}

// The pointer leads into the bank's own record, so a write through it, as setEventVolume() makes,
// lasts for later lookups. It holds only while that record stays in `_bankInfos`.
VWEventInfo* VuzWise::_findEvent(const std::string& name) const {
    for (const auto& [bankName, bank] : _bankInfos) {
        if (const auto found = bank->eventInfos.find(name); found != bank->eventInfos.end()) return &found->second;
    }
    return nullptr;
}

VWEventInfo* VuzWise::_expectEvent(const std::string& name) {
    VWEventInfo* event = _findEvent(name);
    if (event) return event;
    _errorLog.add(base::format("Error:事件`%s`不存在", name.c_str()));
    // Having no banks at all was reported at start-up.
    if (!_bankInfos.empty() && !name.empty()) engine::MissingAssets::report("sound", name);
    return nullptr;
}

VWResult VuzWise::searchEventByID(uint32_t id, const VWEventInfo*& info) const {
    info = nullptr;
    for (const auto& [bankName, bank] : _bankInfos) {
        // This table is unordered, so if two events of one bank share an id, either may be the one
        // returned.
        for (const auto& [name, event] : bank->eventInfos) {
            if (event.id != id) continue;
            info = &event;
            return VW_EventFound;
        }
    }
    return VW_EventNotFound;
}

bool VuzWise::searchSwitch(const std::string& name, std::string& eventName, std::string& groupName,
                           std::string& reserved) const {
    // Stops at the first bank that lists the switch, even if its group has no owner event. On a
    // miss the output strings keep what the caller had in them.
    return std::ranges::any_of(_bankInfos, [&](const auto& bank) {
        return searchMember(bank.second->switchInfos, bank.second->switchGroupInfos, name, eventName, groupName,
                            reserved);
    });
}

bool VuzWise::searchState(const std::string& name, std::string& eventName, std::string& groupName,
                          std::string& bankName, std::string& reserved) const {
    for (const auto& [key, bank] : _bankInfos) {
        if (!searchMember(bank->stateInfos, bank->stateGroupInfos, name, eventName, groupName, reserved)) continue;
        // postEventByState() needs this name to load the bank before it sets the state.
        bankName = bank->bankName;
        return true;
    }
    return false;
}

bool VuzWise::searchParameter(const std::string& name, std::string& eventName) const {
    for (const auto& [bankName, bank] : _bankInfos) {
        const auto found = bank->paramInfos.find(name);
        // A bank that lists the parameter without owners does not end the search, unlike for
        // switches and states: a later bank may still supply the event.
        if (found == bank->paramInfos.end() || found->second.ownerEvents.empty()) continue;
        eventName = found->second.ownerEvents.front();
        return true;
    }
    return false;
}

bool VuzWise::verifyBankInfo() const {
    for (const auto& [name, bank] : _bankInfos) verifyOwnerEventsExist(*bank);
    return true;
}

void VuzWise::verifyOwnerEventsExist(const VWBankInfo& bank) {
    const auto verify = [&](const auto& table) {
        for (const auto& [name, info] : table) {
            for (const std::string& owner : info.ownerEvents) {
                if (!bank.eventInfos.contains(owner))
                    base::logDebug("{} lacks {}'s owner {}", bank.bankFile, name, owner);
            }
        }
    };
    verify(bank.stateGroupInfos);
    verify(bank.switchGroupInfos);
    verify(bank.paramInfos);
}

VWSandoveInfo VuzWise::getEventsByBnk(const std::string& bankPath) {
    // Old messages are dropped first, so that the result carries just those from this read.
    _clearLogs();
    VWSandoveInfo info;
    if (const auto bank = _bankAt(bankPath, false)) {
        for (const auto& [name, event] : bank->eventInfos) {
            auto& params = info.eventList.emplace_back(name, std::vector<VWSandoveParam>{}).second;
            // Only the name comes from the table; value and range keep their defaults of 0 and 0
            // to 100. Parameters come out sorted by name, events in no fixed order.
            for (const std::string& parameter : event.gameParams) params.push_back({parameter});
        }
    }
    info.result = _withLogs({});
    return info;
}
