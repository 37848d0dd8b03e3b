/*
 * Keeps a booking, its cells and its expiry in separate containers that bookAdd fills and
 * bookRemove empties together; update works through them from the earliest expiry.
 */
#include "bubble/board/BsGridShop.h"

void BsGridShop::bookAdd(int bookingId, int elementId, float expiry, const std::set<int>& grids) {
    if (!_usedIds.insert(bookingId).second) return;
    _bookings.emplace(bookingId, BookInfo{expiry, elementId, grids});
    _bookedGrids.insert(grids.begin(), grids.end());
    _expiryOrder.emplace(expiry, bookingId);
}

void BsGridShop::bookRemove(int bookingId) {
    const auto booking = _bookings.extract(bookingId);
    if (!booking) return;
    // Erases one entry per cell; erasing by value would also drop the entries of other bookings
    // for it.
    for (int grid : booking.mapped().grids) _bookedGrids.erase(_bookedGrids.find(grid));
    _expiryOrder.erase({booking.mapped().expiry, bookingId});
}

void BsGridShop::update(float time) {
    while (!_expiryOrder.empty() && _expiryOrder.begin()->first <= time) bookRemove(_expiryOrder.begin()->second);
}
