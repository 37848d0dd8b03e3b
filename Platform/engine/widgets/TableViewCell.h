#pragma once

#include <cstddef>

#include "engine/scene/Node.h"

namespace engine {

/// One row or column of a TableView, which reuses it for other indices as it scrolls.
class TableViewCell : public Node {
public:
    static constexpr std::ptrdiff_t kNoIndex = -1;

    static TableViewCell* create() { return engine::create<TableViewCell>(); }

    std::ptrdiff_t getIdx() const { return _index; }
    void setIdx(std::ptrdiff_t index) { _index = index; }

private:
    std::ptrdiff_t _index = kNoIndex;
};

}  // namespace engine
