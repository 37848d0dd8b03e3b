#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/VWLog.h"

struct VWEventInfo {
    static constexpr int kFullVolume = 100;

    /// Those that name this event as an owner.
    std::set<std::string> switchGroups, stateGroups, gameParams;
    std::string name;
    uint32_t id = 0;
    /// In percent.
    int volume = kFullVolume;
    std::string bankName;
};

struct VWParamInfo {
    uint32_t id = 0;
    std::string name;
    /// The events that use it, in the file's order.
    std::vector<std::string> ownerEvents;
};

struct VWSwitchGroupInfo : VWParamInfo {
    std::string reserved;
    std::set<std::string> members;
};

struct VWSwitchInfo {
    uint32_t id = 0;
    std::string name;
    std::string group;
};

using VWStateGroupInfo = VWSwitchGroupInfo;
using VWStateInfo = VWSwitchInfo;

/// The names and ids in a bank, from the text file that lies beside it.
struct VWBankInfo {
    template <typename T>
    using ByName = std::unordered_map<std::string, T>;

    /// Whether a bank's text is not damaged: UTF-8, and with its id, name and group in a last line that no line
    /// break ends. Lines end in LF or CR LF.
    static bool isWhole(const std::string& text);
    /// Never fails. A group without members is noted in `errors`, a repeated switch or state in `tips`.
    static VWBankInfo parse(const std::string& bankName, const std::string& text, VWLog& errors, VWLog& tips);

    std::string bankName;
    std::string bankFile;
    ByName<VWEventInfo> eventInfos;
    ByName<VWStateGroupInfo> stateGroupInfos;
    ByName<VWSwitchGroupInfo> switchGroupInfos;
    ByName<VWSwitchInfo> switchInfos;
    ByName<VWStateInfo> stateInfos;
    ByName<VWParamInfo> paramInfos;
};
