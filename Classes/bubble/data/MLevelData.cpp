#include "bubble/data/MLevelData.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Log.h"

#include "bubble/board/BsBoardLayout.h"
#include "bubble/data/LevelBubWeightModule.h"
#include "bubble/data/ProtoLoad.h"
#include "bubble/data/proto/ProtoLevels.pb.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "engine/core/FileUtils.h"

using engine::Value;
using ProtoLevels::VariantFiled;

namespace {

constexpr const char* kCatalogueFile = "level.lvbi2";
constexpr const char* kGroupsFile = "levels_group.csv";
/// The columns of a group's row, in the order in which they place levels: a later item replaces an earlier one.
constexpr const char* kGroupColumns[] = {"base", "additional"};
constexpr const char* kSecondColorShare = "第二颜色数量";
constexpr int kWholeShare = 100;
/// The most moves that a level's brief gives: far more than play can use (from 100,000 on the shooter shows no count),
/// and far from the end of an int, so that the moves that elements add stay within it.
constexpr int kMostMoves = 1'000'000'000;

Value toValue(const VariantFiled& field) {
    switch (field.val_case()) {
        case VariantFiled::kValStr: return Value(field.valstr());
        case VariantFiled::kValInt: return Value(field.valint());
        case VariantFiled::kValFloat: return Value(field.valfloat());
        case VariantFiled::kValBool: return Value(field.valbool());
        default: return Value();
    }
}

Value propertyOf(const LevelBrief& brief, const std::string& key) {
    const auto property = brief.properties.find(key);
    return property == brief.properties.end() ? Value() : property->second;
}

LevelBrief readBrief(const ProtoLevels::BriefInfo& info) {
    LevelBrief brief;
    for (const auto& [key, field] : info.customdata()) {
        if (field.val_case() != VariantFiled::VAL_NOT_SET) brief.properties[key] = toValue(field);
    }
    brief.stepCount = propertyOf(brief, "步数").asInt();
    brief.mode = propertyOf(brief, "关卡类型").asInt();
    brief.difficulty = propertyOf(brief, "关卡难度").asInt();
    for (const char* key : {"阶段1分数", "阶段2分数", "阶段3分数"}) {
        if (brief.properties.contains(key)) brief.starScores.push_back(propertyOf(brief, key).asInt());
    }
    BsStrUtils::parseTo(propertyOf(brief, "射击数组").asString(), brief.presetShots, ',');
    BsStrUtils::parseTo(propertyOf(brief, "随机颜色数组").asString(), brief.randomColors, ',');
    return brief;
}

/// Brings the share of cells that take a second colour within 0 to 100 %, and answers the share as it was when it lay
/// beyond. Each pick draws at the level's start, and a share of a billion held the start for minutes; the content
/// compiler writes no share beyond, and one below 0 picks no cell, as 0 does.
std::optional<int> keepShareWithinWhole(LevelBrief& brief) {
    const auto property = brief.properties.find(kSecondColorShare);
    if (property == brief.properties.end()) return std::nullopt;
    const int share = property->second.asInt();
    if (share >= 0 && share <= kWholeShare) return std::nullopt;
    property->second = Value(std::clamp(share, 0, kWholeShare));
    return share;
}

/// Brings a level's moves down to the most, and answers them as they were when they lay beyond; the content compiler
/// writes at most 999.
std::optional<int> keepMovesWithinMost(LevelBrief& brief) {
    if (brief.stepCount <= kMostMoves) return std::nullopt;
    return std::exchange(brief.stepCount, kMostMoves);
}

template <class T>
const T* elementAt(const std::vector<T>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

}  // namespace

MLevelData* MLevelData::getInstance() {
    static auto* instance = new MLevelData;
    return instance;
}

MLevelData::MLevelData() {
    init();
}

void MLevelData::init() {
    _loadCatalogue();
    _loadGroups();
}

void MLevelData::reloadData() {
    _levels.clear();
    init();
}

void MLevelData::requireLevels(int group) const {
    const auto require = [](bool given, const char* file) {
        if (given) return;
        const bool missing = !engine::FileUtils::getInstance()->isFileExist(file);
        throw std::runtime_error(
            fmt::format("The game cannot go on without {}: it {}.", file, missing ? "is missing" : "gives no level"));
    };
    require(!_entries.empty(), kCatalogueFile);
    // The player's group, or group 0 that stands in for one that the table does not list: levels of other groups
    // alone would start the player on an empty board without moves.
    require(std::ranges::any_of(_group(group), [](int index) { return index != kNoLevel; }), kGroupsFile);
}

void MLevelData::_loadCatalogue() {
    _entries.clear();
    _indexByName.clear();
    ProtoLevels::LevelBriefInfo catalogue;
    protoLoad(kCatalogueFile, &catalogue);
    // The message's map has no fixed order, so indexes follow the sorted names.
    for (const auto& [name, info] : catalogue.leveldata()) _indexByName[name] = kNoLevel;
    std::vector<std::string> withoutMoves;
    std::vector<std::pair<std::string, int>> sharesBeyond;
    std::vector<std::pair<std::string, int>> movesBeyond;
    for (auto& [name, index] : _indexByName) {
        index = static_cast<int>(_entries.size());
        _entries.push_back({name, readBrief(catalogue.leveldata().at(name))});
        if (_entries.back().brief.stepCount < 1) withoutMoves.push_back(name);
        if (const auto share = keepShareWithinWhole(_entries.back().brief)) sharesBeyond.emplace_back(name, *share);
        if (const auto moves = keepMovesWithinMost(_entries.back().brief)) movesBeyond.emplace_back(name, *moves);
    }
    if (!movesBeyond.empty())
        base::logWarning("{} gives {} of its levels more than {} moves, the first {} ({}): they have {}",
                         kCatalogueFile, movesBeyond.size(), kMostMoves, movesBeyond.front().first,
                         movesBeyond.front().second, kMostMoves);
    if (!sharesBeyond.empty())
        base::logWarning(
            "{} gives {} of its levels a share of second colours beyond 0 to {} %, the first {} ({}): they "
            "read the nearest share",
            kCatalogueFile, sharesBeyond.size(), kWholeShare, sharesBeyond.front().first, sharesBeyond.front().second);
    // Such a level starts with no shot to take and so never ends; every level the compiler writes has its moves.
    if (!withoutMoves.empty())
        base::logError("{} gives no moves to {} of its levels, the first {}: they cannot be played", kCatalogueFile,
                       withoutMoves.size(), withoutMoves.front());
}

void MLevelData::_loadGroups() {
    _groups.clear();
    const ConfigData* table = BsConfigCache::getInstance()->getConfig(kGroupsFile);
    table->foreachRows([&](int id) {
        Group group;
        for (const char* column : kGroupColumns) {
            group.cells[column] = table->getStr(id, column);
            _placeLevels(column, group);
        }
        _groups[id] = std::move(group);
    });
}

// "level,1-3" puts level1 to level3 at the first three positions; "&7,2" gives the second what group 7 has there.
void MLevelData::_placeLevels(const char* column, Group& group) const {
    const std::string& cell = group.cells.at(column);
    if (cell.empty()) return;
    std::string head;
    std::vector<int> numbers;
    _parseRangeContent(cell, head, numbers);
    for (const int number : numbers) {
        if (number < 1) continue;
        if (number > std::ssize(group.levels)) {
            group.levels.resize(number, kNoLevel);
            group.placedBy.resize(number, nullptr);
        }
        group.levels[number - 1] = head.starts_with('&')
                                       ? getLevelNamedId(CoreFunc::string2Int(head.substr(1)), number - 1)
                                       : getLevelNamedId(head + std::to_string(number));
        group.placedBy[number - 1] = column;
    }
}

std::string MLevelData::_whyNoLevel(int group, int position) const {
    const auto* row = _groupRow(group);
    if (!row) return fmt::format("{} has neither a row {} nor a row 0 that stands in for it", kGroupsFile, group);
    const auto& [id, levels] = *row;
    const char* const* column = elementAt(levels.placedBy, position);
    if (!column || !*column) {
        return fmt::format("no item of row {} of {} places it (\"base\" is \"{}\", \"additional\" \"{}\")", id,
                           kGroupsFile, levels.cells.at("base"), levels.cells.at("additional"));
    }
    const std::string& cell = levels.cells.at(*column);
    std::string head;
    std::vector<int> numbers;
    _parseRangeContent(cell, head, numbers);
    const std::string placed =
        head.starts_with('&')
            ? fmt::format("what group {} holds at that position, where it has no level", head.substr(1))
            : fmt::format("the level {}{}, which {} does not hold", head, position + 1, kCatalogueFile);
    return fmt::format("the cell \"{}\" of row {} of {}, \"{}\", places {}", *column, id, kGroupsFile, cell, placed);
}

void MLevelData::_parseRangeContent(const std::string& cell, std::string& head, std::vector<int>& numbers) {
    const size_t comma = cell.find(',');
    head = cell.substr(0, comma);
    for (const std::string& item : CoreFunc::split(comma == std::string::npos ? cell : cell.substr(comma + 1), ",")) {
        int first = CoreFunc::string2Int(item);
        int last = first;
        BsStrUtils::parseTo(item, first, last, '-');
        // A number below 1 places nothing, and every position up to the highest one is kept: a damaged bound would
        // take the memory before any level is read.
        if (last > kMaxPositions) {
            base::logError("{}: the item \"{}\" of \"{}\" goes past position {}; the positions past it are left out",
                           kGroupsFile, item, cell, kMaxPositions);
            last = kMaxPositions;
        }
        for (int64_t number = std::max(first, 1); number <= last; ++number) numbers.push_back(static_cast<int>(number));
    }
}

const std::pair<const int, MLevelData::Group>* MLevelData::_groupRow(int group) const {
    const auto row = _groups.find(_groups.contains(group) ? group : 0);
    return row == _groups.end() ? nullptr : &*row;
}

const std::vector<int>& MLevelData::_group(int group) const {
    static const std::vector<int> kNone;
    const auto* row = _groupRow(group);
    return row ? row->second.levels : kNone;
}

int MLevelData::getLevelNamedId(int group, int position) const {
    const int* index = elementAt(_group(group), position);
    return index ? *index : kNoLevel;
}

int MLevelData::getLevelNamedId(const std::string& name) const {
    const auto index = _indexByName.find(name);
    return index == _indexByName.end() ? kNoLevel : index->second;
}

std::string MLevelData::getLevelName(int index) const {
    const Entry* entry = elementAt(_entries, index);
    return entry ? entry->name : std::string();
}

const LevelBrief* MLevelData::_getBriefInfo(int index) const {
    const Entry* entry = elementAt(_entries, index);
    return entry ? &entry->brief : nullptr;
}

const LevelBrief* MLevelData::_getBriefInfo(int group, int position) const {
    return _getBriefInfo(getLevelNamedId(group, position));
}

const LevelBrief* MLevelData::_getBriefInfo(const std::string& name) const {
    return _getBriefInfo(getLevelNamedId(name));
}

const LevelBrief& MLevelData::_brief(int group, int position) const {
    static const LevelBrief kNone;
    const LevelBrief* brief = _getBriefInfo(group, position);
    return brief ? *brief : kNone;
}

Value MLevelData::getProperty(int group, int position, const std::string& key) const {
    return propertyOf(_brief(group, position), key);
}

bool MLevelData::isPropertyExist(int group, int position, const std::string& key) const {
    return _brief(group, position).properties.contains(key);
}

const ProtoLevels::Level* MLevelData::_getLevel(int index) {
    if (!elementAt(_entries, index)) return nullptr;
    const auto [cached, isNew] = _levels.try_emplace(index);
    if (isNew) {
        auto level = std::make_unique<ProtoLevels::Level>();
        const std::string file = getLevelName(index) + ".lvdat2";
        if (protoLoad(file, level.get())) {
            if (const auto why = whyUnplayable(*level)) {
                base::logError("{} {}: the level cannot be played", file, *why);
                return nullptr;
            }
            // The walls stand as far apart as the width says, and the rows keep their cells between the first ones.
            if (level->width() > BsBoardLayout::kCellsInFullRow)
                base::logError("{} is {} cells wide, where a row of the board holds {}: its walls lie off its cells",
                               file, level->width(), BsBoardLayout::kCellsInFullRow);
            cached->second = std::move(level);
        }
    }
    return cached->second.get();
}

const ProtoLevels::Level* MLevelData::_getLevel(int group, int position) {
    return _getLevel(getLevelNamedId(group, position));
}

const ProtoLevels::Level& MLevelData::_board(int group, int position) {
    const ProtoLevels::Level* level = _getLevel(group, position);
    return level ? *level : ProtoLevels::Level::default_instance();
}

int MLevelData::getLevelWidth(int group, int position) {
    return _board(group, position).width();
}

int MLevelData::getLevelHeight(int group, int position) {
    return _board(group, position).height();
}

int MLevelData::getLevelStaggerIndex(int group, int position) {
    return _board(group, position).staggerindex();
}

std::optional<std::string> MLevelData::whyUnplayable(const ProtoLevels::Level& level) {
    // The content compiler writes the size last: a level cut short has none, though what comes before reads.
    if (level.width() <= 0 || level.height() <= 0) return "has no size: it may be cut short";
    // A board without bubbles is won by no shot and lost by none: the bot, or a player, could only leave by pause.
    if (level.bubbles().empty()) return "holds no bubble";
    return std::nullopt;
}

std::vector<MLevelBubInfo> MLevelData::getBubbleList(int group, int position) {
    if (!_getLevel(group, position)) {
        const int index = getLevelNamedId(group, position);
        if (index == kNoLevel)
            throw std::runtime_error(fmt::format("The level {} cannot be played: no file is listed for it, as {}",
                                                 position + 1, _whyNoLevel(group, position)));
        throw std::runtime_error(fmt::format("The level {} cannot be played: {}.lvdat2 is missing or damaged",
                                             position + 1, getLevelName(index)));
    }
    std::map<int, int> weights;
    LevelBubWeightModule::getInstance()->getLevelWights(getLevelName(getLevelNamedId(group, position)), weights);
    std::vector<MLevelBubInfo> cells;
    for (const ProtoLevels::BubbleInfo& cell : _board(group, position).bubbles()) {
        cells.push_back({cell.gridindex(), weights[cell.gridindex()], {cell.tid().begin(), cell.tid().end()}});
    }
    return cells;
}
