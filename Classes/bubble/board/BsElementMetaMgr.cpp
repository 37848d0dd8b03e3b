#include "bubble/board/BsElementMetaMgr.h"

#include <charconv>
#include <cstdint>
#include <set>
#include <stdexcept>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsGrid.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsUtils.h"
#include "bubble/board/rounds/BsWalkerCompass.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "engine/core/FileUtils.h"

namespace {

constexpr char kAttributesKey[] = "属性";
constexpr char kParamsKey[] = "初始参数";
constexpr char kAreaKey[] = "占用网格";

/// A number of the element files that sizes what an element does, and the values that play can take.
struct NumberRange {
    const char* name;
    bool attribute;  ///< else an initial parameter
    bool integer;    ///< read as an int, else as a float
    double lowest;
    double highest;
};

// Counts stay below a billion, so that a view's step of one up or down from them stays within an int.
constexpr double kMostCount = 1e9;
// A butterfly strikes only bubbles that the board shows, and no more bubbles than that are there to strike.
constexpr double kMostButterflies = BsBoardLayout::kCellsInFullRow * BsBoardLayout::kMaxVisibleRows;
// The board holds the round while a wait runs, and the player has no shot until it ends.
constexpr double kLongestWait = 10;

// Below 0 each means what 0 does, but a count at the lowest int would overflow as it is taken down, as a count at the
// highest would as a view shows the step before it.
constexpr NumberRange kRanges[] = {
    {"butterfly_count", true, true, 0, kMostButterflies},
    {BsAttr::kHitPoints, true, true, 0, kMostCount},
    {BsAttr::kDye, true, true, 0, kMostCount},
    {"爆炸前摇时长", false, false, 0, kLongestWait},
};

/// Brings each number of the ranges back within them, with one line naming the file for all that it changed.
void clampNumbers(const std::string& file, BsAttributeMap& attributes, BsValueMap& params) {
    std::string changed;
    for (const NumberRange& range : kRanges) {
        BsValue* value = nullptr;
        if (range.attribute) {
            const auto found = attributes.find(range.name);
            if (found != attributes.end()) value = &found->second.value;
        } else if (const auto found = params.find(range.name); found != params.end()) {
            value = &found->second;
        }
        if (!value) continue;
        const double read = range.integer ? value->asInt() : value->asDouble();
        if (read >= range.lowest && read <= range.highest) continue;
        const double kept = read > range.highest ? range.highest : range.lowest;
        changed += fmt::format("{}{} {} as {}", changed.empty() ? "" : ", ", range.name, value->asDouble(), kept);
        *value = range.integer ? BsValue(static_cast<int>(kept)) : BsValue(static_cast<float>(kept));
    }
    if (!changed.empty())
        base::logWarning("the element file '{}' gives numbers that play cannot take; it reads {}", file, changed);
}

/// A key that the logic or the view of a kind reads with no fallback, or looks up in a table of words: an element
/// of the kind cannot be made without it, and the line that says so names the file instead of the lookup.
struct KindKey {
    int kind;
    bool attribute;  ///< else an initial parameter
    const char* name;
    bool (*fits)(const BsValue& value);
    const char* expected;  ///< what `fits` takes, for the line
};

/// Any value: the kind reads it leniently, as every scalar converts, but it has no fallback when it is missing.
bool isGiven(const BsValue&) {
    return true;
}

bool isWalkerHeading(const BsValue& value) {
    return BsWalkerCompass::isDirection(value.asString());
}

/// A colour from 1 to 8: a dye of no colour would paint bubbles that match nothing, and the arrow's view has no name
/// for it.
bool isDyeColor(const BsValue& value) {
    const int color = value.asInt();
    return color > 0 && BsColorUtils::getColor(color - 1) != BsBubColor_None;
}

/// A value as a file writes it, for a line: a number in its shortest form, where `asString` gives all its places.
std::string shown(const BsValue& value) {
    const bool real = value.getType() == BsValue::Type::Float || value.getType() == BsValue::Type::Double;
    return real ? fmt::format("{}", value.asDouble()) : value.asString();
}

constexpr KindKey kKindKeys[] = {
    {BsKind::kFlash, false, "爆炸前摇时长", isGiven, "a wind-up time"},
    {BsKind::kStoryTarget, false, "区域", isGiven, "an area"},
    {BsKind::kWalker, true, BsAttr::kDirection, isWalkerHeading, "one of l, lt, lb, r, rt, rb"},
    {BsKind::kDyeArrow, true, BsAttr::kDye, isDyeColor, "a colour from 1 to 8"},
    {BsKind::kPainter, true, BsAttr::kDye, isDyeColor, "a colour from 1 to 8"},
};

constexpr std::pair<BsEventType, const char*> kPriorityColumns[] = {
    {BsEventType::Explode, "priority_t2"},
    {BsEventType::Collision, "priority_t3"},
    {BsEventType::Drop, "priority_t4"},
    {BsEventType::MatchColor, "priority_t5"},
    {BsEventType::NeighborMatchColor, "priority_t6"},
    {BsEventType::Round, "priority_t11"},
};

/// How a fault or a doubt of a kind's file ends: the row that names the file, since a row copied under another kind's
/// id gives that kind a file that was never made for it.
std::string namedBy(int tid) {
    return fmt::format(" (row {} of {} names it)", tid, BsElementMetaMgr::kTableFile);
}

/// "1 cell", "2 cells": the count of cells that a line about a kind's file names.
std::string cellCount(size_t count) {
    return fmt::format("{} cell{}", count, count == 1 ? "" : "s");
}

/// The cells of an area that no chain of its cells joins to the element's own cell, in the order of the area. The
/// element is drawn on its own cell and hangs from every cell it covers: a cell apart holds it where nothing of it is
/// seen, and, cut off from the rest, it falls with what it holds. Any figure is a kind's to choose, so such a cell is
/// kept and only named; the largest of ours, the seven-cell block, lies on its own cell and the six next to it.
std::vector<engine::Vec2> cellsApart(const std::vector<engine::Vec2>& area) {
    std::set<int> unreached;
    for (const engine::Vec2& cell : area) unreached.insert(BsGrid::gridToIndex(cell));
    std::vector<int> reached = {BsGrid::gridToIndex({0, 0})};
    unreached.erase(reached.front());
    while (!reached.empty() && !unreached.empty()) {
        const int index = reached.back();
        reached.pop_back();
        for (const engine::Vec2& direction : BsGrid::kDirections)
            if (const int next = BsGrid::step(index, direction); unreached.erase(next)) reached.push_back(next);
    }
    std::vector<engine::Vec2> apart;
    for (const engine::Vec2& cell : area)
        if (unreached.contains(BsGrid::gridToIndex(cell))) apart.push_back(cell);
    return apart;
}

/// One coordinate of an occupied cell: a whole number that a cell's index holds, which keeps each in 16 bits. A cell
/// further away would alias another one, and an element covering it would hold a round up for good; a word or a
/// fraction names no cell, though a lenient read would take it for 0 or cut it.
std::optional<int> cellOffset(std::string_view text) {
    text = base::trim(text);
    int16_t offset = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return offset;
}

BsElementMetaInfo readKind(const ConfigData& table, int tid) {
    BsElementMetaInfo info;
    BsElementInitParams& params = info.params;
    params.animLevel = table.getInt(tid, "anim_level");
    params.defaultEventPriority = table.getInt(tid, "priority_def_event");
    params.defaultAttributePriority = table.getInt(tid, "priority_def_attri");
    for (const auto& [type, column] : kPriorityColumns) params.eventPriorities[type] = table.getInt(tid, column);

    const std::string name = table.getStr(tid, "cfg");
    info.file = name;
    const auto file = BsElementMetaMgr::parseFile(name, params.attributes, params.initialParams);
    // An element of no cell is on no cell of the board: nothing holds it, and the first shot brings the whole board
    // down with it.
    if (!file) {
        info.fileFault = "is missing or malformed";
        return info;
    }
    // Without it no element of the kind can be made; the fault names the file, where the lookup's error would not.
    if (file->get(BsAttr::kMain).isNull()) {
        info.fileFault = fmt::format("has no \"{}\", which every kind gives", BsAttr::kMain);
        return info;
    }
    info.mainElement = file->at(BsAttr::kMain).asInt();
    const std::vector<std::string> area = base::split(file->get(kAreaKey).asString(), ",");
    int dropped = 0;
    for (size_t i = 0; i + 1 < area.size(); i += 2) {
        const auto column = cellOffset(area[i]), row = cellOffset(area[i + 1]);
        if (column && row)
            params.occupiedGrid.emplace_back(*column, *row);
        else
            ++dropped;
    }
    if (dropped)
        base::logWarning(
            "the element file '{}' gives {} that {} no whole numbers or out of the board's reach; {} left out", name,
            cellCount(dropped), dropped == 1 ? "is" : "are", dropped == 1 ? "it is" : "they are");
    if (const std::vector<engine::Vec2> apart = cellsApart(params.occupiedGrid); !apart.empty()) {
        const bool one = apart.size() == 1;
        base::logWarning(
            "the element file '{}' gives {} in \"{}\" that no chain of its cells joins to the element's own cell, "
            "{}{},{}; the element covers {} and hangs from {} all the same{}",
            name, cellCount(apart.size()), kAreaKey, one ? "" : "the first ", apart.front().x, apart.front().y,
            one ? "it" : "them", one ? "it" : "them", namedBy(tid));
    }
    if (params.occupiedGrid.empty()) {
        info.fileFault = fmt::format("gives no cell in \"{}\" (pairs of whole numbers, such as \"0,0\")", kAreaKey);
    } else if (tid == BsKind::kNormal && params.occupiedGrid != std::vector<engine::Vec2>{{0, 0}}) {
        // Every shot is a plain bubble, and lands on the cell that it was aimed at: one that covered another cell
        // would hang off its neighbour, and a board of them would fall as a whole at the first shot.
        info.fileFault = fmt::format(
            "gives \"{}\" as \"{}\", where kind {}, which every shot is, covers its own "
            "cell alone (\"0,0\")",
            kAreaKey, file->get(kAreaKey).asString(), tid);
    }
    return info;
}

}  // namespace

BsElementMetaMgr* BsElementMetaMgr::getInstance() {
    static auto* instance = new BsElementMetaMgr;
    return instance;
}

BsElementMetaMgr::BsElementMetaMgr() {
    const ConfigData names("rt_element_attri_list.csv");
    names.foreachRows([&](int id) { _attributeNames.insert(names.getStr(id, "name")); });
    const ConfigData kinds(kTableFile);
    kinds.foreachRows([&](int tid) {
        BsElementMetaInfo info = readKind(kinds, tid);
        const std::string row = namedBy(tid);
        if (!info.fileFault.empty()) info.fileFault += row;
        info.fault = info.fileFault.empty() ? checkKind(tid, info.params) : info.fileFault;
        if (info.fileFault.empty() && !info.fault.empty()) info.fault += row;
        // A tile may still give what its kind's file lacks; only an element made from the kind alone is refused.
        if (!info.fault.empty())
            base::logError("the element file '{}' {}; no element of the kind can be made from it alone", info.file,
                           info.fault);
        _kinds.emplace(tid, std::move(info));
    });
}

const BsElementMetaInfo* BsElementMetaMgr::getTemplateInfo(int tid) const {
    const auto entry = _kinds.find(tid);
    return entry == _kinds.end() ? nullptr : &entry->second;
}

BsElementInitParams BsElementMetaMgr::getInitParams(int tid) const {
    if (const BsElementMetaInfo* info = getTemplateInfo(tid)) refuseIfFaulty(info->file, info->fault);
    return getTemplateParams(tid);
}

BsElementInitParams BsElementMetaMgr::getTemplateParams(int tid) const {
    const BsElementMetaInfo* info = getTemplateInfo(tid);
    if (!info) return {};
    BsElementInitParams params = info->params;
    if (info->mainElement > 0) params.attributes.try_emplace(BsAttr::kMain, BsAttribute{true, true});
    return params;
}

std::string BsElementMetaMgr::checkKind(int tid, const BsElementInitParams& params) {
    for (const KindKey& key : kKindKeys) {
        if (key.kind != tid) continue;
        const BsValue* value = nullptr;
        if (key.attribute) {
            const auto found = params.attributes.find(key.name);
            if (found != params.attributes.end()) value = &found->second.value;
        } else if (const auto found = params.initialParams.find(key.name); found != params.initialParams.end()) {
            value = &found->second;
        }
        if (!value) return fmt::format("has no \"{}\", which kind {} needs", key.name, tid);
        if (!key.fits(*value))
            return fmt::format("gives \"{}\" as {}, where kind {} needs {}", key.name, shown(*value), tid,
                               key.expected);
    }
    return {};
}

void BsElementMetaMgr::refuseIfFaulty(const std::string& file, const std::string& fault) {
    if (!fault.empty()) throw std::runtime_error(fmt::format("the element file '{}' {}", file, fault));
}

void BsElementMetaMgr::parseAttributs(const BsValueMap& values, BsAttributeMap& attributes) {
    for (const auto& [name, value] : values) {
        attributes[name] = {true, name == BsAttr::kColor ? BsColorUtils::parseColorWords(value.asString()) : value};
    }
}

void BsElementMetaMgr::parseInitParams(const BsValueMap& values, BsValueMap& params) {
    for (const auto& [name, value] : values) params[name] = value;
}

std::optional<BsValue> BsElementMetaMgr::parseFile(const std::string& file, BsAttributeMap& attributes,
                                                   BsValueMap& params) {
    const base::Json json = base::Json::parse(engine::FileUtils::getInstance()->getStringFromFile(file));
    const auto isObjectIfGiven = [&](const char* key) { return !json.has(key) || json[key].isObject(); };
    if (!json.isObject() || !isObjectIfGiven(kAttributesKey) || !isObjectIfGiven(kParamsKey)) {
        base::logWarning("the element file '{}' is missing or malformed", file);
        return std::nullopt;
    }
    BsValue root = BsUtils::jsonToBsValue(json);
    const BsValueMap& given = root.get(kAttributesKey).asValueMap();
    // A colour that no word names leaves the bubble with none, which matches nothing.
    if (const BsValue& colors = optionalValue(given, BsAttr::kColor); !colors.isNull()) {
        for (const std::string& word : base::split(colors.asString(), ",")) {
            if (BsColorUtils::parseColorWords(word) == 0)
                base::logWarning("the element file '{}' gives \"{}\" the word '{}', which names no colour", file,
                                 BsAttr::kColor, word);
        }
    }
    parseAttributs(given, attributes);
    parseInitParams(root.get(kParamsKey).asValueMap(), params);
    clampNumbers(file, attributes, params);
    return root;
}
