// The shops' rules: the own-goods list from the bag and the grid, prices the right way round,
// buying with exactly enough money, selling, the list lines and the paging.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "gameplay/inventory.h"
#include "gameplay/rewards.h"
#include "gameplay/shop_rules.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"
#include "world/script_host.h"

namespace {
using ShopRulesTest = RulesTest;
}  // namespace

TEST_F(ShopRulesTest, OwnGoodsListsItemsByBagSlotAndEachWeaponOnce) {
    // The 5 on the second record makes it the special item that the buy view leaves out.
    AddItemRecord("藥", 0);
    AddItemRecord("令", 5);  // special
    AddItemRecord("丹", 4);
    // Each call returns 1; the second item 0 stacks into its first slot, so the bag holds three
    // distinct items in slots 0, 1 and 2.
    for (int item : {0, 1, 2, 0}) ASSERT_EQ(AddItem(item, 0), 1);
    AddWeaponRecord("劍", 0, 0);
    AddWeaponRecord("甲", 1, 2);  // four cells
    // The armour goes in before the sword, so it takes grid origin 0 and the sword goes at origin
    // 2.
    ASSERT_TRUE(AddWeapon(1));
    ASSERT_TRUE(AddWeapon(0));

    OwnGoodsEntry list[kOwnGoodsCapacity];
    // With the special item 1 dropped, entry 1 is item 2, whose origin keeps bag slot 2, the slot
    // it was read from.
    ASSERT_EQ(BuildOwnGoods(false, false, list), 2) << "the buy view leaves out the special";
    EXPECT_EQ(list[0].thing, 0);
    EXPECT_EQ(list[0].number, 2);
    EXPECT_EQ(list[1].thing, 2);
    EXPECT_EQ(list[1].position, 1);
    EXPECT_EQ(list[1].origin, 2);
    EXPECT_EQ(BuildOwnGoods(false, true, list), 3);

    // The weapon view gives one entry for each weapon's first cell, in grid order, however many
    // cells it covers.
    ASSERT_EQ(BuildOwnGoods(true, false, list), 2) << "a four-cell weapon once";
    EXPECT_EQ(list[0].thing, 1);
    EXPECT_EQ(list[0].origin, 0);
    EXPECT_EQ(list[1].thing, 0);
    EXPECT_EQ(list[1].origin, 2) << "right of the armour's two columns";

    // KeepSelectionInList pulls a selection past the end of a shrunk list back to the last entry,
    // answers -1 for an empty list and leaves a selection in range alone.
    EXPECT_EQ(KeepSelectionInList(1, 1), 0) << "after selling the last entry";
    EXPECT_EQ(KeepSelectionInList(0, 0), -1);
    EXPECT_EQ(KeepSelectionInList(0, 3), 0);
}

TEST_F(ShopRulesTest, BuyingAndSellingMoveMoneyAndThings) {
    ItemRecord& potion = AddItemRecord("藥", 0);
    potion.buyPrice = 30, potion.sellPrice = 12;
    WeaponRecord& sword = AddWeaponRecord("劍", 0);
    sword.buyPrice = 60, sword.sellPrice = 100;  // the table's 賣 and 買 columns

    g_money = 30;
    // Money equal to the price is enough; the second buy with 0 money fails and takes nothing.
    EXPECT_TRUE(BuyThing(0, false)) << "exactly enough";
    EXPECT_EQ(g_money, 0);
    EXPECT_TRUE(HasItem(0));
    EXPECT_FALSE(BuyThing(0, false));
    EXPECT_EQ(g_money, 0);

    g_money = 59;
    // 59 is one short of the sword's buy price of 60.
    EXPECT_FALSE(BuyThing(0, true));
    g_money = 60;
    EXPECT_TRUE(BuyThing(0, true));
    EXPECT_EQ(g_money, 0);
    EXPECT_TRUE(HasWeapon(0));
    EXPECT_TRUE(SellThing(0, true));
    EXPECT_EQ(g_money, 100) << "a weapon sells for its other column";
    EXPECT_FALSE(SellThing(0, true)) << "none left";
    EXPECT_EQ(g_money, 100);
    // Selling the potion from the first buy adds its sellPrice: 100 + 12 = 112.
    EXPECT_TRUE(SellThing(0, false));
    EXPECT_EQ(g_money, 112);

    // An index below zero or at the table's capacity is refused.
    EXPECT_FALSE(BuyThing(-1, false));
    EXPECT_FALSE(BuyThing(kWeaponCapacity, true));
    // Weapon 300 is inside the table, costs 1 and the money covers it, yet the refusal comes
    // before payment: money stays 112.
    g_weapons[300].buyPrice = 1;
    EXPECT_FALSE(BuyThing(300, true)) << "the grid cannot hold weapon 300";
    EXPECT_EQ(g_money, 112);
    // An index outside the table prices at 0.
    EXPECT_EQ(BuyPrice(-5, false), 0);

    // Buying at INT_MAX succeeds, and the sale back onto INT_MAX stays at INT_MAX instead of
    // wrapping to a negative sum.
    g_money = INT_MAX;
    ASSERT_TRUE(BuyThing(0, false));
    g_money = INT_MAX;
    EXPECT_TRUE(SellThing(0, false));
    EXPECT_EQ(g_money, INT_MAX);
}

TEST_F(ShopRulesTest, AThingThatMustWaitIsPaidForOnlyWhileTheWaitingListHasRoom) {
    AddItemRecord("藥", 0).buyPrice = 10;
    AddWeaponRecord("劍", 0).buyPrice = 10;
    // The item number sits in the low byte and the count in the bits above it, so every slot holds
    // item 0 at the full stack and a bought potion has no slot.
    for (int slot = 0; slot < kItemBagSlots; ++slot) g_itemBag[slot] = 0 | kMaxStackCount << 8;
    for (int cell = 0; cell < kWeaponGridCells; ++cell) ASSERT_TRUE(PlaceWeaponAt(cell, 0));
    for (bool weapon : {false, true}) {
        SCOPED_TRACE(weapon ? "weapon" : "item");
        int& waiting = weapon ? g_pendingWeaponCount : g_pendingItemCount;
        // One waiting place is left: the first buy takes it and pays 10 of 25, and the second
        // finds the list full and is refused before any money is taken.
        waiting = kPendingCapacity - 1;
        g_money = 25;
        EXPECT_TRUE(BuyThing(0, weapon)) << "the last waiting place";
        EXPECT_EQ(waiting, kPendingCapacity);
        EXPECT_EQ(g_money, 15);
        EXPECT_FALSE(BuyThing(0, weapon)) << "nowhere to keep it";
        EXPECT_EQ(waiting, kPendingCapacity);
        EXPECT_EQ(g_money, 15);
    }
}

TEST_F(ShopRulesTest, OwnGoodsAreSoldFromTheSlotTheyWereListedFrom) {
    AddItemRecord("藥", 0).sellPrice = 12;
    AddItemRecord("丹", 0).sellPrice = 5;
    AddWeaponRecord("劍", 0).sellPrice = 100;
    // A saved bag can hold an empty slot of an item before a full one.
    g_itemBag[0] = 0;        // item 0, count 0
    g_itemBag[1] = 0 | 3 << 8;
    g_itemBag[2] = 1 | 1 << 8;
    // Two swords at cells 7 and 9; the weapon view lists them in grid order, so list[1] is the one
    // at cell 9.
    ASSERT_TRUE(PlaceWeaponAt(7, 0));
    ASSERT_TRUE(PlaceWeaponAt(9, 0));
    OwnGoodsEntry list[kOwnGoodsCapacity];
    ASSERT_EQ(BuildOwnGoods(false, true, list), 2);
    // SellThing finds item 0 by its first slot, whose count is 0; SellOwnGoods goes to the slot
    // stored in the entry, slot 1, and takes its count from 3 to 2.
    EXPECT_FALSE(SellThing(0, false)) << "the first slot of item 0 is empty";
    EXPECT_TRUE(SellOwnGoods(list[0], false));
    EXPECT_EQ(BagCount(1), 2);
    EXPECT_EQ(g_money, 12);
    ASSERT_EQ(BuildOwnGoods(true, false, list), 2);
    EXPECT_TRUE(SellOwnGoods(list[1], true));
    EXPECT_EQ(g_weaponBag[9], 0) << "the listed cell";
    EXPECT_EQ(g_weaponBag[7], 1);
    EXPECT_EQ(g_money, 112);
    // Once the stored slot no longer holds the listed item, the sale is refused and money stays
    // 112.
    OwnGoodsEntry stale{0, 1, 1, 2};  // item 1 at slot 2, sold meanwhile
    g_itemBag[2] = 0;
    EXPECT_FALSE(SellOwnGoods(stale, false));
    EXPECT_EQ(g_money, 112);
}

TEST_F(ShopRulesTest, ListLinesAndPages) {
    struct Case {
        int y, firstY, line;
    } cases[] = {{46, 46, 0}, {61, 46, 0}, {62, 46, 1}, {164, 46, 7}, {82, 84, 0}, {83, 84, 0},
                 {84, 84, 0}, {200, 84, 7}, {24, 39, 0}, {54, 39, 0}, {55, 39, 1}, {23, 39, -1}, {167, 39, -1}};
    for (const Case& c : cases) EXPECT_EQ(ShopListLine(c.y, c.firstY), c.line) << c.y << " from " << c.firstY;

    EXPECT_TRUE(HasNextShopPage(0, 7, 9)) << "page 1 shows goods 7 and 8";
    EXPECT_FALSE(HasNextShopPage(1, 7, 9));
    EXPECT_FALSE(HasNextShopPage(0, 7, 8));
    // The largest page and count still answer false.
    EXPECT_FALSE(HasNextShopPage(INT_MAX, 7, INT_MAX));
}

TEST_F(ShopRulesTest, GoodsOutsideTheListOrTheTableNameNothing) {
    AddItemRecord("藥", 0);
    AddWeaponRecord("劍", 0, 0);
    // Slots 1 and 2 hold -1 and kItemCapacity, outside the tables, so they name nothing; slot 3
    // counts only while g_shopGoodsCount reaches past it.
    g_shopGoods[0] = 0, g_shopGoods[1] = -1, g_shopGoods[2] = kItemCapacity, g_shopGoods[3] = 0;
    struct Case {
        int count, g;
        bool weapons;
        int thing;
    } cases[] = {{4, 0, false, 0}, {4, 0, true, 0},  {4, 1, false, -1}, {4, 2, false, -1}, {4, 2, true, -1},
                 {3, 3, false, -1}, {0, 0, false, -1}, {-2, 0, false, -1}, {4, -1, false, -1}, {9999, 3, false, 0}};
    // A count of 9999 is held to kShopGoodsCapacity, so slot 3 still answers item 0 and
    // ShopGoodsCount reports the capacity; zero, negative and out-of-range indexes answer -1.
    for (const Case& c : cases) {
        g_shopGoodsCount = c.count;
        EXPECT_EQ(ShopGoodsThing(c.g, c.weapons), c.thing) << c.g << " of " << c.count;
    }
    EXPECT_EQ(ShopGoodsCount(), kShopGoodsCapacity);
    g_shopGoodsCount = 0;

    OwnGoodsEntry own{0, 0, 12, 0};
    char line[64];
    // The item line pads the name and ends with the entry's count of 12; the weapon line holds
    // only the padded name.
    FormatOwnGoodsLine(own, false, line);
    EXPECT_STREQ(line, "藥          12");
    FormatOwnGoodsLine(own, true, line);
    EXPECT_STREQ(line, "劍        ");
}

TEST_F(ShopRulesTest, AReleaseSelectsTheLineItWasPressedOn) {
    struct Case {
        int pressed, entry, count;
        int selected, pressedAfter;
        bool changed;
    } cases[] = {{2, 2, 3, 2, 2, true}, {1, 2, 3, 0, 0, false}, {2, -1, 3, 0, 0, false}, {3, 3, 3, 0, 0, false}};
    for (const Case& c : cases) {
        ShopListSelection list{0, c.pressed};
        // A release selects only when it lands on the pressed line and inside the list (2 then 2
        // of 3); a different line, -1 or an entry equal to count leaves selected at 0 and resets
        // pressed to 0.
        EXPECT_EQ(ReleaseShopLine(list, c.entry, c.count), c.changed) << c.pressed << " then " << c.entry;
        EXPECT_EQ(list.selected, c.selected);
        EXPECT_EQ(list.pressed, c.pressedAfter);
    }
}
