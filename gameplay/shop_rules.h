// The shops' rules without their windows: the list of the player's own goods built from the bag
// or the weapon grid, prices, buying and selling, the list lines under the pointer and paging.
#pragma once
#include <cstdint>
#include <string>

#include "world/script_host.h"

constexpr int kOwnGoodsCapacity = 50;

// The goods on sale, which the scripts fill before they open the buy view: an item or weapon
// index per slot, and how many slots the shop lists.
extern int g_shopGoods[kShopGoodsCapacity];
extern int g_shopGoodsCount;
// g_shopGoodsCount bounded to 0..kShopGoodsCapacity.
int ShopGoodsCount();
// The thing of goods entry g, or -1 when the shop lists no such entry or it names nothing in the
// item (or weapon) table.
int ShopGoodsThing(int g, bool weapons);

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
// Sells one of an own-goods entry's thing from the bag slot or grid cell it was listed from, or,
// when that place no longer holds it, as SellThing does. False when there was none to sell.
bool SellOwnGoods(const OwnGoodsEntry& entry, bool weapon);

// The name of a thing of the item (or weapon) table; "" for an index outside it.
std::string ShopThingName(int thing, bool weapon);
// An own-goods line: "%-10s%4d" with the name and count of an item, "%-10s" with a weapon's name.
void FormatOwnGoodsLine(const OwnGoodsEntry& entry, bool weapons, char (&out)[64]);

// A list's selected line and the line the pointer went down on (entries, -1 none).
struct ShopListSelection {
    int32_t selected;
    int32_t pressed;
};
// The pointer came up on entry (-1 off the lines) of a list of count entries: the entry becomes
// the selection when the press was on it too; otherwise the press goes back to the selection.
// True when the entry was selected.
bool ReleaseShopLine(ShopListSelection& list, int entry, int count);

// Lists shown a page at a time: the line under y of a list whose first line is at firstY (16
// pixels a line, rounded toward zero), or -1 outside 0 to 7.
int ShopListLine(int y, int firstY);
// The next page exists when the entries after this page hold more than one.
bool HasNextShopPage(int page, int perPage, int count);
