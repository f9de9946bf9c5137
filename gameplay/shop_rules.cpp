// The shops' own-goods list, prices, buying, selling and list geometry.
#include "gameplay/shop_rules.h"

#include <cstdio>
#include <string>

#include "gameplay/inventory.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_texts.h"

namespace {
// Items of this kind are the specials that BuildOwnGoods leaves out when withSpecials is false.
constexpr int kSpecialKind = 5;
constexpr int kLinesPerList = 8;
constexpr int kLineHeight = 16;
constexpr int kMaxGridWeapon = 254;  // the grid keeps a weapon index + 1 in a byte

bool IsItem(int i) { return i >= 0 && i < kItemCapacity; }
bool IsWeapon(int w) { return w >= 0 && w < kWeaponCapacity; }
}  // namespace

int g_shopGoods[kShopGoodsCapacity] = {};
int g_shopGoodsCount = 0;

int ShopGoodsCount() {
    // A count set by a script is bounded here: -3 gives 0, and a count above capacity gives the
    // capacity, so no reader indexes past g_shopGoods.
    return g_shopGoodsCount < 0 ? 0 : g_shopGoodsCount > kShopGoodsCapacity ? kShopGoodsCapacity : g_shopGoodsCount;
}

int ShopGoodsThing(int g, bool weapons) {
    if (g < 0 || g >= ShopGoodsCount()) return -1;
    int thing = g_shopGoods[g];
    // The stored index is checked against the chosen table, so an index that is valid for items
    // but not for weapons gives -1 in weapon mode.
    return (weapons ? IsWeapon(thing) : IsItem(thing)) ? thing : -1;
}

int BuildOwnGoods(bool weapons, bool withSpecials, OwnGoodsEntry (&out)[kOwnGoodsCapacity]) {
    int n = 0;
    if (weapons) {
        for (int cell = 0; cell < kWeaponGridCells && n < kOwnGoodsCapacity; ++cell) {
            // The low byte of a grid cell is a weapon index + 1, where 0 means empty. A nonzero
            // second byte skips the cell, so 0x0004 lists weapon 3 here while 0x0104 is passed
            // over.
            int held = g_weaponBag[cell] & 0xFF, part = (g_weaponBag[cell] >> 8) & 0xFF;
            if (held == 0 || part != 0) continue;
            // A weapon's number is always 1. Origin keeps the cell so that SellOwnGoods can take
            // the weapon from the same place.
            out[n] = {n, held - 1, 1, cell};
            ++n;
        }
        return n;
    }
    for (int slot = 0; slot < kItemBagSlots && n < kOwnGoodsCapacity; ++slot) {
        int item = BagItem(slot), count = BagCount(slot);
        if (count <= 0) continue;
        // Specials are recognised only for indexes inside the item table; an out-of-table item
        // with a count is still listed.
        if (!withSpecials && IsItem(item) && g_items[item].kind == kSpecialKind) continue;
        out[n] = {n, item, count, slot};
        ++n;
    }
    return n;
}

// With count 3, a selection of 5 becomes 2; with count 0 it becomes -1. A selection below the
// count is returned unchanged.
int KeepSelectionInList(int selected, int count) { return selected >= count ? count - 1 : selected; }

int BuyPrice(int thing, bool weapon) {
    if (weapon) return IsWeapon(thing) ? g_weapons[thing].buyPrice : 0;
    return IsItem(thing) ? g_items[thing].buyPrice : 0;
}

int SellPrice(int thing, bool weapon) {
    if (weapon) return IsWeapon(thing) ? g_weapons[thing].sellPrice : 0;
    return IsItem(thing) ? g_items[thing].sellPrice : 0;
}

bool BuyThing(int thing, bool weapon) {
    if (weapon ? !IsWeapon(thing) : !IsItem(thing)) return false;
    int price = BuyPrice(thing, weapon);
    // The check is done in 64 bits, so a large price cannot wrap. Money equal to the price buys
    // the thing and leaves 0.
    if (int64_t(g_money) - price < 0) return false;
    if (weapon) {
        if (thing > kMaxGridWeapon) return false;  // the grid cannot hold it: nothing is paid
        // A full grid keeps it waiting; with the waiting list full too nothing is paid.
        if (!TryAddWeapon(thing) && !QueuePendingWeapon(thing)) return false;
    } else if (!AddItem(thing, 0)) {
        return false;  // neither the bag nor the waiting list took it: nothing is paid
    }
    // The price is paid only after the thing has been placed or queued, so each refused path above
    // leaves the money untouched.
    g_money -= price;
    return true;
}

namespace {
void Earn(int thing, bool weapon) {
    // The sum is formed in 64 bits and capped at INT32_MAX, so selling at a full purse cannot wrap
    // the money negative.
    int64_t money = int64_t(g_money) + SellPrice(thing, weapon);
    g_money = money > INT32_MAX ? INT32_MAX : int32_t(money);
}

// Takes one of the entry's thing from the place it was listed from.
bool TakeListed(const OwnGoodsEntry& e, bool weapon) {
    if (weapon) return TakeWeaponAt(e.origin, e.thing);
    // The slot must still hold the same item with a count above 0. Subtracting 1 << 8 lowers the
    // count kept above the low byte by one and leaves the item index alone.
    if (e.origin < 0 || e.origin >= kItemBagSlots || BagItem(e.origin) != e.thing || BagCount(e.origin) <= 0)
        return false;
    g_itemBag[e.origin] -= 1 << 8;
    return true;
}
}  // namespace

bool SellThing(int thing, bool weapon) {
    bool removed = weapon ? RemoveWeapon(thing) : RemoveItem(thing);
    if (!removed) return false;
    Earn(thing, weapon);
    return true;
}

bool SellOwnGoods(const OwnGoodsEntry& entry, bool weapon) {
    // When the listed place no longer holds the thing, the sale falls back to removing it wherever
    // it is; either path earns the price once.
    if (!TakeListed(entry, weapon)) return SellThing(entry.thing, weapon);
    Earn(entry.thing, weapon);
    return true;
}

std::string ShopThingName(int thing, bool weapon) {
    if (weapon) return IsWeapon(thing) ? FieldName(g_weapons[thing].name) : std::string();
    return IsItem(thing) ? FieldName(g_items[thing].name) : std::string();
}

void FormatOwnGoodsLine(const OwnGoodsEntry& entry, bool weapons, char (&out)[64]) {
    std::string name = ShopThingName(entry.thing, weapons);
    if (weapons)
        std::snprintf(out, sizeof out, "%-10s", name.c_str());
    else
        std::snprintf(out, sizeof out, "%-10s%4d", name.c_str(), entry.number);
}

bool ReleaseShopLine(ShopListSelection& list, int entry, int count) {
    // A release that is off the lines, past the count or on a line other than the pressed one
    // leaves the selection as it was and resets the press to it.
    if (entry < 0 || entry >= count || entry != list.pressed) {
        list.pressed = list.selected;
        return false;
    }
    list.selected = entry;
    return true;
}

int ShopListLine(int y, int firstY) {
    // With firstY 100, y 133 gives 33 / 16 = 2, y 228 gives 8 and so -1, and y 90 gives -10 / 16 =
    // 0.
    int line = (y - firstY) / kLineHeight;  // rounded toward zero: just above the first line is 0
    return line >= 0 && line < kLinesPerList ? line : -1;
}

// With page 0 and perPage 8, a count of 10 gives 9 < 10 and so a next page, while a count of 9
// gives none. The product is formed in 64 bits.
bool HasNextShopPage(int page, int perPage, int count) { return (int64_t(page) + 1) * perPage + 1 < count; }
