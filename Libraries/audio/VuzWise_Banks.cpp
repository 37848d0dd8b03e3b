#include "audio/VuzWise_Reports.h"
#include "base/Strings.h"
#include "sound/Engine.h"

void VuzWise::BankCache::cacheBank(const std::string& name) {
    if (!banks.contains(name)) owner.retainBank(name);
}

VWBankCacheItem* VuzWise::BankCache::getItemByBankID(uint32_t bankId, std::string& name) {
    for (auto& [bankName, item] : banks) {
        if (item.bankId != bankId) continue;
        name = bankName;
        return &item;
    }
    return nullptr;
}

void VuzWise::BankCache::clear() {
    for (const auto& [name, item] : std::map(banks)) {
        for (int use = 0; use < item.refCount; ++use) owner.releaseBank(name);
    }
}

VWResult VuzWise::retainBank(const std::string& name, Callback onLoaded) {
    if (name.empty()) return VW_EmptyBankName;
    const std::string file = name + ".bnk";
    const auto [entry, isNew] = _bankCache.banks.try_emplace(name, VWBankCacheItem{sound::idOf(name), 1, onLoaded, {}});
    if (!isNew) {
        if (!entry->second.unloadCallback) ++entry->second.refCount;
    } else if (onLoaded) {
        _engine.loadBank(file, _onMainThread(std::bind_front(&VuzWise::_onBankLoaded, this)));
    } else if (!_engine.loadBank(file)) {
        _errorLog.add(base::format("%s(Bank File Name)同步加载失败", file.c_str()));
        _bankCache.banks.erase(entry);
    }
    return VW_Nothing;
}

VWResult VuzWise::releaseBank(const std::string& name, Callback onUnloaded) {
    if (name.empty()) return VW_EmptyBankName;
    const auto entry = _bankCache.banks.find(name);
    if (entry == _bankCache.banks.end()) return VW_Nothing;
    VWBankCacheItem& item = entry->second;
    if (item.refCount <= 1 && (item.loadCallback || item.unloadCallback)) return VW_Nothing;
    item.refCount = std::max(item.refCount - 1, 0);
    if (item.refCount > 0) return VW_Nothing;
    if (onUnloaded) {
        item.unloadCallback = std::move(onUnloaded);
        _engine.unloadBank(name + ".bnk", _onMainThread(std::bind_front(&VuzWise::_onBankUnloaded, this)));
    } else if (_engine.unloadBank(name + ".bnk")) {
        _bankCache.banks.erase(entry);
    }
    return VW_Nothing;
}

void VuzWise::_onBankLoaded(uint32_t bankId, bool succeeded) {
    std::string name;
    VWBankCacheItem* item = _bankCache.getItemByBankID(bankId, name);
    if (!item) return;
    if (!succeeded) {
        _errorLog.add(base::format("%s(Bank Name),%u(Bank ID)异步加载失败", name.c_str(), bankId));
        _bankCache.banks.erase(name);
    } else if (const Callback done = std::exchange(item->loadCallback, {})) {
        done();
    }
}

void VuzWise::_onBankUnloaded(uint32_t bankId, bool succeeded) {
    std::string name;
    VWBankCacheItem* item = _bankCache.getItemByBankID(bankId, name);
    if (!item) return;
    const Callback done = std::exchange(item->unloadCallback, {});
    if (!succeeded) return;
    _bankCache.banks.erase(name);
    if (done) done();
}
