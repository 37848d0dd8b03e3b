#include "bubble/board/BsTiledToElementCfg.h"

#include "bubble/board/BsElementMetaMgr.h"
#include "bubble_sdk/Utils/ConfigData.h"

BsTiledToElementCfg::BsTiledToElementCfg(const std::string& tableFile) {
    const ConfigData table(tableFile);
    table.foreachRows([&](int tileId) {
        Item& item = _items[tileId];
        item.tid = table.getInt(tileId, "elm_tid");
        BsElementMetaMgr::parseFile(table.getStr(tileId, "cfg"), item.attributes, item.initialParams);
    });
}

int BsTiledToElementCfg::getInitParams(int tileId, BsElementInitParams& params) const {
    const auto entry = _items.find(tileId);
    if (entry == _items.end()) return -1;
    const Item& item = entry->second;
    if (item.tid > 0) params = BsElementMetaMgr::getInstance()->getInitParams(item.tid);
    for (const auto& [name, attribute] : item.attributes) params.attributes[name] = attribute;
    BsElementMetaMgr::parseInitParams(item.initialParams, params.initialParams);
    return item.tid;
}
