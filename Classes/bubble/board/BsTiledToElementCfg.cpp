#include "bubble/board/BsTiledToElementCfg.h"

#include "base/Log.h"
#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsKind.h"
#include "bubble_sdk/Utils/ConfigData.h"

namespace {

constexpr char kRandomColor[] = "rand_color";

}  // namespace

bool BsTiledToElementCfg::givesColor(const Item& item) {
    const auto color = item.attributes.find(BsAttr::kColor);
    return item.initialParams.contains(kRandomColor) ||
           (color != item.attributes.end() && color->second.value.asInt() != 0);
}

BsTiledToElementCfg::BsTiledToElementCfg(const std::string& tableFile) {
    const ConfigData table(tableFile);
    table.foreachRows([&](int tileId) {
        Item& item = _items[tileId];
        item.tid = table.getInt(tileId, "elm_tid");
        item.file = table.getStr(tileId, "cfg");
        BsElementMetaMgr::parseFile(item.file, item.attributes, item.initialParams);
        if (item.tid <= 0) return;
        const BsElementMetaInfo* kind = BsElementMetaMgr::getInstance()->getTemplateInfo(item.tid);
        // A tile of a kind that the table lacks would be left out of every level, or made with no cell to cover.
        if (!kind) {
            item.fault = fmt::format("is of kind {} (row {} of {}), which {} has no row for", item.tid, tileId,
                                     tableFile, BsElementMetaMgr::kTableFile);
        } else if (!kind->fileFault.empty()) {
            item.fault = fmt::format("is of kind {}, whose file '{}' {}", item.tid, kind->file, kind->fileFault);
        } else if (item.tid == BsKind::kNormal && !givesColor(item)) {
            // Where the tile gives none, the kind's template would stand in with its own colour, as the loader
            // otherwise takes it: the level would hold bubbles of a colour it was not made with, and a damaged tile
            // file could win it at the first shot. So the tile is refused, a file that the table names but that is
            // missing as well, as one damaged, rather than fall back on the template.
            item.fault = fmt::format(
                "gives a plain bubble no colour of its own (\"{}\" naming a colour, or \"{}\"; "
                "row {} of {} names the file)",
                BsAttr::kColor, kRandomColor, tileId, tableFile);
        } else {
            // What the tile lays over its kind must give the kind what it needs, whichever of the two files holds it.
            item.fault = BsElementMetaMgr::checkKind(item.tid, _laid(item));
            if (!item.fault.empty() && !kind->fault.empty())
                item.fault += fmt::format(" (nor does its kind's file '{}', which row {} of {} names, give it)",
                                          kind->file, item.tid, BsElementMetaMgr::kTableFile);
        }
        if (!item.fault.empty())
            base::logError("the element file '{}' {}; no element of the tile can be made", item.file, item.fault);
    });
}

BsElementInitParams BsTiledToElementCfg::_laid(const Item& item) {
    BsElementInitParams params = BsElementMetaMgr::getInstance()->getTemplateParams(item.tid);
    for (const auto& [name, attribute] : item.attributes) params.attributes[name] = attribute;
    BsElementMetaMgr::parseInitParams(item.initialParams, params.initialParams);
    return params;
}

int BsTiledToElementCfg::getInitParams(int tileId, BsElementInitParams& params) const {
    const auto entry = _items.find(tileId);
    if (entry == _items.end()) return -1;
    const Item& item = entry->second;
    if (item.tid > 0) {
        BsElementMetaMgr::refuseIfFaulty(item.file, item.fault);
        params = _laid(item);
        return item.tid;
    }
    for (const auto& [name, attribute] : item.attributes) params.attributes[name] = attribute;
    BsElementMetaMgr::parseInitParams(item.initialParams, params.initialParams);
    return item.tid;
}
