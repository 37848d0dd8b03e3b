#pragma once

#include "bubble/data/ItemProp.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A widget of the shop that a scene may name, as its root or as a node: a layer of its own class that shows an item
/// and the time that it has left. It keeps nothing of its own: its labels are its scene's outlets.
class ShopItems : public QCoreLayer {
public:
    /// The label of the item's name, and the label of its time.
    static constexpr char kNameLabel[] = "lbl_item_name";
    static constexpr char kTimeLabel[] = "lbl_time";

    static ShopItems* create() { return engine::create<ShopItems>(); }

    /// Fills its labels: the item's display name, and the time left, `seconds`, in whole minutes counted up, so that a
    /// time that has not run out never reads as none: "45m" below an hour, "1h05m" from an hour on. A label that the
    /// scene lacks is told, with the file, and left out.
    void setItemInfo(ItemProp item, int seconds) const;
    /// The time text of `setItemInfo`; no time left, or less, is "0m".
    static std::string timeText(int seconds);
};

using ShopItemsLoader = sandove::LoaderOf<ShopItems>;
