/*
 * Keeps counters by number in one protobuf message, loaded when the singleton is first used and
 * written whole by saveData. Changes stay in memory until a call asks for a save, which then
 * writes every pending change.
 */
#include "bubble/GameCounters/GTCustomIntMgr.h"

#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"

constexpr const char* kFile = "file_gtcusinstoragemgr.dat";

GTCustomIntMgr* GTCustomIntMgr::getInstance() {
    static auto* instance = new GTCustomIntMgr;
    return instance;
}

GTCustomIntMgr::GTCustomIntMgr() : _data(std::make_unique<ProtoCommon::CustomData>()) {
    CoreFunc::protobufLoad(kFile, _data.get());
}

GTCustomIntMgr::~GTCustomIntMgr() = default;

int GTCustomIntMgr::get(int id) const {
    const auto found = _data->items().find(std::to_string(id));
    // A counter that was never set reads as 0.
    return found == _data->items().end() ? 0 : found->second.intvalue();
}

void GTCustomIntMgr::set(int id, int value, bool save) {
    // The map is keyed by decimal text: counter 13 is under "13".
    const std::string key = std::to_string(id);
    (*_data->mutable_items())[key].set_intvalue(value);
    if (save) saveData();
    CoreFunc::bubLog(base::format("%s: %d", key.c_str(), value), "gtci");
}

// With a delta of 0 even `save` is ignored, so changes still pending are not written.
void GTCustomIntMgr::alter(int id, int delta, bool save) {
    if (delta == 0) return;
    // Each counter counts what happened: one stored below zero is damage and counts on from none.
    const std::string what = fmt::format("the custom counter {}", id);
    set(id, base::addedToCount(base::storedCount(get(id), what), delta, what), save);
}

void GTCustomIntMgr::saveData() const {
    CoreFunc::protobufSave(kFile, _data.get());
}
