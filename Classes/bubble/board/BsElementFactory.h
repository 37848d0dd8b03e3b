#pragma once

#include <memory>

#include "bubble/board/BsCreatorTable.h"
#include "bubble/board/BsElementInterface.h"

/// Makes the logic object of an element by its kind.
class BsElementFactory : public BsCreatorTable<std::unique_ptr<BsElementInterface>(int tid)> {
public:
    static BsElementFactory* getInstance() {
        static auto* instance = new BsElementFactory;
        return instance;
    }

    /// Replaces an earlier creator of the kind.
    void registerCreateFunc(int tid, Creator creator) {
        unregisterCreateFunc(tid);
        BsCreatorTable::registerCreateFunc(tid, std::move(creator));
    }
    template <class Logic>
    void add(int tid) {
        registerCreateFunc(tid, [](int) { return std::make_unique<Logic>(); });
    }

    /// Null for a kind that is not registered.
    std::unique_ptr<BsElementInterface> create(int tid) const { return _create(tid, tid); }
};
