#pragma once

#include "bubble/board/BsCreatorTable.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/board/view/BsElmAnimNode.h"

/// Makes the view of an element by its kind.
class BsElmAnimFactory : public BsCreatorTable<BsElmAnimNode*(int tid, BsBoard*, BsBoardLayer*)> {
public:
    static BsElmAnimFactory* getInstance() {
        static auto* instance = new BsElmAnimFactory;
        return instance;
    }

    template <class View>
    void add(int tid) {
        registerCreateFunc(tid,
                           [](int, BsBoard* board, BsBoardLayer* layer) { return engine::create<View>(board, layer); });
    }

    /// Autoreleased; null for a kind that is not registered.
    BsElmAnimNode* createAnimation(int tid, BsBoard* board, BsBoardLayer* layer) const {
        return _create(tid, tid, board, layer);
    }
};
