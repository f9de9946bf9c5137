// The shops' rules without their windows: the list of the player's own goods built from the bag
// or the weapon grid, prices, buying and selling, the list lines under the pointer and paging.
#pragma once
#include <cstdint>

constexpr int kOwnGoodsCapacity = 50;

// One line of a shop view's own-goods list.
struct OwnGoodsEntry {
    int32_t position;  // place in the list
    int32_t thing;     // item index, or weapon index
    int32_t number;    // the bag count of an item
    int32_t origin;    // the bag slot or grid cell it was found in
};

// The player's own goods in bag or grid order: items with a count above 0 (the buy view leaves
// out kind 5, the special ones), or each weapon once at its main cell. Returns the count.
int BuildOwnGoods(bool weapons, bool withSpecials, OwnGoodsEntry (&out)[kOwnGoodsCapacity]);
// After a rebuild: a selection not below the count moves to the last entry (-1 when empty).
int KeepSelectionInList(int selected, int count);

// What the shop charges for a thing and what it pays for one; 0 for an index outside its table.
int BuyPrice(int thing, bool weapon);
int SellPrice(int thing, bool weapon);
// Buys one thing when the money covers its price (exactly all of it too): it goes into the bag
// or grid (or waits outside it) and the price is paid. False when the money is short.
bool BuyThing(int thing, bool weapon);
// Sells one thing from the bag or grid for its price. False when there was none to sell.
bool SellThing(int thing, bool weapon);

// Lists shown a page at a time: the line under y of a list whose first line is at firstY (16
// pixels a line, rounded toward zero), or -1 outside 0 to 7.
int ShopListLine(int y, int firstY);
// The next page exists when the entries after this page hold more than one.
bool HasNextShopPage(int page, int perPage, int count);
