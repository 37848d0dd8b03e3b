#pragma once

#include <map>
#include <string>

#include "bubble/board/BsElementParams.h"

/// Maps the tile ids of level files to element kinds, and to what each tile sets on top of its kind's template.
class BsTiledToElementCfg {
public:
    explicit BsTiledToElementCfg(const std::string& tableFile);

    bool exists(int tileId) const { return _items.contains(tileId); }
    /// Returns the tile's kind, or -1 for an unknown tile, which leaves `params` alone. A tile of kind 0 or less only
    /// lays its attributes and parameters over what `params` holds. Throws std::runtime_error, with a message that
    /// names the tile file and the key, for a tile that with its kind's template lacks what the kind needs.
    int getInitParams(int tileId, BsElementInitParams& params) const;

private:
    struct Item {
        int tid = 0;
        BsAttributeMap attributes;
        BsValueMap initialParams;
        std::string file;
        std::string fault;  ///< what the kind needs and the tile with its kind lacks, empty when nothing
    };

    /// Whether a plain bubble's tile gives its own colour, or one drawn for the level.
    static bool givesColor(const Item& item);
    /// The tile's attributes and parameters laid over its kind's template.
    static BsElementInitParams _laid(const Item& item);

    std::map<int, Item> _items;
};
