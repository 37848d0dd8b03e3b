#include "bubble/board/BsElementMetaMgr.h"

#include <cstdint>
#include <limits>

#include "base/Json.h"
#include "base/Log.h"
#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsUtils.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "engine/core/FileUtils.h"

namespace {

constexpr char kAttributesKey[] = "属性";
constexpr char kParamsKey[] = "初始参数";
constexpr char kAreaKey[] = "占用网格";

constexpr std::pair<BsEventType, const char*> kPriorityColumns[] = {
    {BsEventType::Explode, "priority_t2"},
    {BsEventType::Collision, "priority_t3"},
    {BsEventType::Drop, "priority_t4"},
    {BsEventType::MatchColor, "priority_t5"},
    {BsEventType::NeighborMatchColor, "priority_t6"},
    {BsEventType::Round, "priority_t11"},
};

BsElementMetaInfo readKind(const ConfigData& table, int tid) {
    BsElementMetaInfo info;
    BsElementInitParams& params = info.params;
    params.animLevel = table.getInt(tid, "anim_level");
    params.defaultEventPriority = table.getInt(tid, "priority_def_event");
    params.defaultAttributePriority = table.getInt(tid, "priority_def_attri");
    for (const auto& [type, column] : kPriorityColumns) params.eventPriorities[type] = table.getInt(tid, column);

    const std::string name = table.getStr(tid, "cfg");
    const auto file = BsElementMetaMgr::parseFile(name, params.attributes, params.initialParams);
    if (!file) return info;
    // Without it the table cannot be read, and the error of the lookup says nothing of where.
    if (file->get(BsAttr::kMain).isNull())
        base::logError("the element file '{}' has no \"{}\", which every kind gives", name, BsAttr::kMain);
    info.mainElement = file->at(BsAttr::kMain).asInt();
    std::vector<int> area;
    BsStrUtils::parseTo(file->get(kAreaKey).asString(), area, ',');
    // A cell's index holds each coordinate in 16 bits: a cell further away would alias another one, and an element
    // covering it would hold a round up for good.
    const auto fits = [](int offset) {
        return offset >= std::numeric_limits<int16_t>::min() && offset <= std::numeric_limits<int16_t>::max();
    };
    int dropped = 0;
    for (size_t i = 0; i + 1 < area.size(); i += 2) {
        if (fits(area[i]) && fits(area[i + 1]))
            params.occupiedGrid.emplace_back(area[i], area[i + 1]);
        else
            ++dropped;
    }
    if (dropped)
        base::logWarning("the element file '{}' gives {} cells out of the board's reach; they are left out", name,
                         dropped);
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
    const ConfigData kinds("rt_element.csv");
    kinds.foreachRows([&](int tid) { _kinds.emplace(tid, readKind(kinds, tid)); });
}

const BsElementMetaInfo* BsElementMetaMgr::getTemplateInfo(int tid) const {
    const auto entry = _kinds.find(tid);
    return entry == _kinds.end() ? nullptr : &entry->second;
}

BsElementInitParams BsElementMetaMgr::getInitParams(int tid) const {
    const BsElementMetaInfo* info = getTemplateInfo(tid);
    if (!info) return {};
    BsElementInitParams params = info->params;
    if (info->mainElement > 0) params.attributes.try_emplace(BsAttr::kMain, BsAttribute{true, true});
    return params;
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
    parseAttributs(root.get(kAttributesKey).asValueMap(), attributes);
    parseInitParams(root.get(kParamsKey).asValueMap(), params);
    return root;
}
