/*
 * Parses the text that lists a sound bank's contents into maps by name. `blocksOf` first sorts the
 * lines into blocks by title; `parse` then reads events, next switches and states through one
 * shared table, and last the game parameters. Events must come first, because groups and
 * parameters enter their names into the events that own them. `isWhole` uses the same block
 * reading to judge whether a text was cut off in its last line.
 */
#include "audio/VWBankInfo.h"

#include <sstream>

#include "audio/VWTools.h"
#include "base/Strings.h"

namespace {

// `None` also stands for being outside any known block.
enum class VWTitleType { None, Event, SwitchGroup, Switch, StateGroup, State, GameParameter };

using Lines = std::vector<std::string>;
using NameSet = std::set<std::string> VWEventInfo::*;

/// The first three words, empty where the line has fewer.
std::array<std::string, 3> wordsOf(const std::string& line) {
    std::array<std::string, 3> words;
    std::istringstream(line) >> words[0] >> words[1] >> words[2];
    return words;
}

uint32_t idOf(const std::string& field) {
    // Goes through 64 bits because an unsigned 32-bit id such as 3000000000 does not fit a signed
    // int.
    return static_cast<uint32_t>(base::toInt64(field));
}

VWTitleType titleOf(const std::string& line) {
    static const std::map<std::string, VWTitleType> kTitles = {
        {"Event ID", VWTitleType::Event},   {"Switch Group", VWTitleType::SwitchGroup},
        {"Switch ID", VWTitleType::Switch}, {"State Group", VWTitleType::StateGroup},
        {"State ID", VWTitleType::State},   {"Game Parameter", VWTitleType::GameParameter},
    };
    const auto words = wordsOf(line);
    // Two words joined by one space, so a tab between them in the file matches as well.
    const auto found = kTitles.find(words[0] + " " + words[1]);
    return found == kTitles.end() ? VWTitleType::None : found->second;
}

struct Blocks {
    std::map<VWTitleType, Lines> lines;
    /// The block of the file's last line, None when that line is no data line.
    VWTitleType lastKind = VWTitleType::None;
};

// A block runs from its title to the next blank line. Within a block, a line is data even if it
// looks like a title. Outside, each line is tried as a title, so the lines under an unknown one
// are skipped.
Blocks blocksOf(const std::string& text) {
    Blocks blocks;
    VWTitleType kind = VWTitleType::None;
    for (std::string& line : base::split(text, "\n")) {
        // Without this, a blank line with a Windows ending would not count as empty and its block
        // would run on.
        if (line.ends_with('\r')) line.pop_back();
        // Reset for each line, so that the final value speaks of the last line alone.
        blocks.lastKind = VWTitleType::None;
        if (line.empty() || kind == VWTitleType::None) {
            kind = titleOf(line);
        } else {
            blocks.lines[kind].push_back(std::move(line));
            blocks.lastKind = kind;
        }
    }
    return blocks;
}

/// Whether a data line holds the fields that its kind cannot do without: an id and a name, and a switch's or a
/// state's group.
bool hasItsFields(VWTitleType kind, std::string line) {
    constexpr size_t kIdAndName = 2;
    switch (kind) {
        // A title or a blank line has no fields to lack.
        case VWTitleType::None: return true;
        case VWTitleType::Event: return !wordsOf(line)[1].empty();
        case VWTitleType::Switch:
        case VWTitleType::State: return !wordsOf(line)[2].empty();
        case VWTitleType::SwitchGroup:
        case VWTitleType::StateGroup:
        case VWTitleType::GameParameter: {
            Lines fields;
            // Split at tabs as in `readOwned`, so that both see the same fields.
            vw::VWTools::splitString(line, '\t', fields);
            return fields.size() >= kIdAndName;
        }
    }
    return true;
}

/// Reads the line of a group or a parameter, and enters its name in the given set of each of its owner events.
VWParamInfo readOwned(std::string line, VWBankInfo& bank, NameSet names) {
    constexpr size_t kNotesField = 3;
    Lines fields;
    vw::VWTools::splitString(line, '\t', fields);
    // Short lines get empty fields here, which keeps the fixed indexes below in range.
    fields.resize(kNotesField + 1);
    VWParamInfo info{idOf(fields[0]), fields[1], {}};
    // The fields "12", "Music", "x" and "Play_A,Play_B" give id 12, the name Music and two owners;
    // the third field is not used.
    vw::VWTools::splitString(fields[kNotesField], ',', info.ownerEvents);
    for (const std::string& owner : info.ownerEvents) {
        const auto event = bank.eventInfos.find(owner);
        // An owner that this bank does not list is passed over here but stays in `ownerEvents`.
        if (event != bank.eventInfos.end()) (event->second.*names).insert(info.name);
    }
    return info;
}

/// Switches and states are read alike.
struct GroupKind {
    // The member pointers let one loop in `parse` fill either the switch maps or the state maps.
    VWTitleType groupTitle, memberTitle;
    VWBankInfo::ByName<VWSwitchGroupInfo> VWBankInfo::*groups;
    VWBankInfo::ByName<VWSwitchInfo> VWBankInfo::*members;
    NameSet groupsOfEvent;
    // Format texts: `noMembers` takes the group's name, `repeated` the bank's name and then the
    // member's. Their placeholders must keep to that order.
    const char* noMembers;
    const char* repeated;
};

constexpr GroupKind kGroupKinds[] = {
    {VWTitleType::SwitchGroup, VWTitleType::Switch, &VWBankInfo::switchGroupInfos, &VWBankInfo::switchInfos,
     &VWEventInfo::switchGroups, "没有找到%s(SwitchGroup)的Switch集", "%s.txt中,%s(Switch)命名重复,建议更改"},
    {VWTitleType::StateGroup, VWTitleType::State, &VWBankInfo::stateGroupInfos, &VWBankInfo::stateInfos,
     &VWEventInfo::stateGroups, "没有找到%s(StateGroup)的State集", "Warn: %s.txt中,%s(State)命名重复,建议更改"},
};

}  // namespace

bool VWBankInfo::isWhole(const std::string& text) {
    if (!base::isWholeText(text)) return false;
    const std::string_view last = base::unendedLine(text);
    // An empty `last` leaves nothing to check. Otherwise the line must have its fields: an event
    // line that stops after the id makes the text not whole.
    return last.empty() || hasItsFields(blocksOf(text).lastKind, std::string(last));
}

VWBankInfo VWBankInfo::parse(const std::string& bankName, const std::string& text, VWLog& errors, VWLog& tips) {
    VWBankInfo bank;
    bank.bankName = bankName;
    bank.bankFile = bankName + ".bnk";
    auto blocks = std::move(blocksOf(text).lines);
    // Indexing creates an empty list for a block that the text lacks, so the loop simply does not
    // run.
    for (const std::string& line : blocks[VWTitleType::Event]) {
        const auto [id, name, unused] = wordsOf(line);
        // When an event name repeats, the later line replaces the earlier.
        bank.eventInfos[name] = {{}, {}, {}, name, idOf(id), VWEventInfo::kFullVolume, bankName};
    }
    for (const GroupKind& kind : kGroupKinds) {
        // Gathered before the groups are read, because each group takes its finished set of
        // members.
        std::map<std::string, std::set<std::string>> membersByGroup;
        for (const std::string& line : blocks[kind.memberTitle]) {
            const auto [id, name, group] = wordsOf(line);
            membersByGroup[group].insert(name);
            // The first of two equal names wins. If groups A and B both have a member On, both
            // sets hold it, but the member map keeps A's entry when that line comes first, and a
            // tip is added.
            if (!(bank.*kind.members).emplace(name, VWSwitchInfo{idOf(id), name, group}).second) {
                tips.add(base::format(kind.repeated, bankName.c_str(), name.c_str()));
            }
        }
        for (const std::string& line : blocks[kind.groupTitle]) {
            const VWParamInfo group = readOwned(line, bank, kind.groupsOfEvent);
            const std::set<std::string>& members = membersByGroup[group.name];
            // A group without members is reported and still entered, with an empty set.
            if (members.empty()) errors.add(base::format(kind.noMembers, group.name.c_str()));
            (bank.*kind.groups)[group.name] = {group, "", members};
        }
    }
    for (const std::string& line : blocks[VWTitleType::GameParameter]) {
        const VWParamInfo parameter = readOwned(line, bank, &VWEventInfo::gameParams);
        // As with events, the last line of a repeated name stays.
        bank.paramInfos[parameter.name] = parameter;
    }
    return bank;
}
