#pragma once

#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

/// Timed bookings of cells. An element books the targets of a delayed action, so that others choose different ones.
class BsGridShop {
public:
    /// Does nothing for an id that was ever used.
    void bookAdd(int bookingId, int elementId, float expiry, const std::set<int>& grids);
    void bookRemove(int bookingId);
    /// Ends the bookings whose expiry has come.
    void update(float time);
    bool isAnyBooked(int grid) const { return _bookedGrids.contains(grid); }

private:
    struct BookInfo {
        float expiry;
        int owner;
        std::set<int> grids;
    };

    std::unordered_map<int, BookInfo> _bookings;
    std::unordered_set<int> _usedIds;
    std::unordered_multiset<int> _bookedGrids;
    std::set<std::pair<float, int>> _expiryOrder;
};
