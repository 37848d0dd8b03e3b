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
        VWBankCacheItem& item = entry->second;
        // While an unload is pending the retain has no effect, and its callback is not called: the bank is going.
        if (item.unloadCallback) return VW_Nothing;
        ++item.refCount;
        // Every retain's callback is told that the bank is there: one that is loaded tells it on the next step, as a
        // load would, and one still loading tells it after the callback of the retain that began the load.
        if (!onLoaded) return VW_Nothing;
        if (item.loadCallback) {
            item.loadCallback = [first = std::move(item.loadCallback), then = std::move(onLoaded)] {
                first();
                then();
            };
        } else {
            _onMainThread(std::move(onLoaded))();
        }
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
    // The callback says that the bank is unloaded, so it is not called while other retains keep the bank.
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
    // A failed unload leaves the bank loaded and no longer unloading: its callback goes, since the bank is not
    // unloaded, and a later retain or release works on it again, where a pending callback kept would refuse them for
    // good.
    const Callback done = std::exchange(item->unloadCallback, {});
    if (!succeeded) return;
    _bankCache.banks.erase(name);
    if (done) done();
}
