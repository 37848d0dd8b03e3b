#pragma once

#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "bubble/board/BsEvent.h"
#include "bubble/board/BsGridArea.h"
#include "engine/core/Math.h"

class BsBoard;
class BsBoardSlot;
class BsElementObj;

/// A stack of elements that share a place and act as one body. Members with an underscore are for the board and the
/// elements.
class alignas(64) BsBubbleObj {
public:
    /// Starts attached to the grid, with no element and no cell.
    BsBubbleObj(int id, BsBoard* board, BsBoardSlot* slot);

    int getID() const { return _id; }

    /// The grid indices that its elements cover.
    const BsGridArea& getOccAreas() const { return _area; }
    void getOccAreas(std::set<int>& area) const { area.insert(_area.begin(), _area.end()); }
    /// The cell that stands for the bubble. Despite the name it is the smallest index; 0 when it covers none.
    int randomBubbleGrid() const { return _area.empty() ? 0 : *_area.begin(); }
    /// The same cell in axial coordinates.
    engine::Vec2 getGrid() const;
    bool isBubbleInGrid() const;
    void updateOccArea();

    /// The merged attribute: that of the element with the highest attribute priority that has it enabled, the newest
    /// on a tie. `value` is left alone when there is none.
    bool getAttribute(std::string_view name, BsValue& value) const;
    /// The same, empty when there is none.
    BsValue getAttribute(std::string_view name) const;
    /// Writes every attribute, enabled or not; the newest element wins.
    void getAttributeAll(BsValueMap& values) const;
    int getColor() const;
    /// Whether the merged "can hang" attribute is at least 1, so that the bubble needs no hold. The drop pass asks it
    /// of every bubble, so it is worked out whenever the merged attributes may have changed.
    bool canHang() const;

    /// Newest first.
    const std::vector<BsElementObj*>& getElements() const { return _elements; }
    bool isExistsElementByTid(int tid) const { return getElementByTid(tid) != nullptr; }
    BsElementObj* getElementByTid(int tid) const;
    /// Appends the element ids by falling priority for the event, the newest first on a tie.
    void getElementsOrderByEventType(std::vector<int>& ids, BsEventType type) const;
    /// Appends the element ids, newest first.
    void getElementsUnordered(std::vector<int>& ids) const;
    int getElementsValidCount() const { return static_cast<int>(_elements.size()); }

    void _addElement(int elementId);
    void _removeElement(int elementId);
    void _attachToGrid();
    void _detachFromGrid();

    /// Finds out whether `getAttributeAll` changes between the two calls. Most events change nothing, so the earlier
    /// values are copied only when `_beforeAttributeChange` announces a change.
    void _beginAttributeWatch();
    bool _endAttributeWatch();
    void _beforeAttributeChange();
    /// Told by its elements whenever an attribute of theirs changes or is switched on or off.
    void _afterAttributeChange();

private:
    friend class BsBubDropHandler;
    friend class BsBoardSlot;

    const BsValue* _findAttribute(std::string_view name) const;

    // What the drop pass reads of every bubble lies in its first cache line, which the bubble starts.
    int _id;
    int _heldInPass = 0;  ///< the last drop pass that found it held
    bool _canHang = false;
    bool _inSlot = false;  ///< kept by the slot, so that asking does not look the bubble up there
    BsGridArea _area;
    std::vector<BsElementObj*> _elements;  ///< the board takes an element out before it frees it
    BsBoardSlot* _slot;
    BsBoard* _board;
    bool _watching = false;
    /// On the heap, as few events change anything and the bubbles of a board lie close together without it.
    std::unique_ptr<BsValueMap> _attributesBefore;
};
