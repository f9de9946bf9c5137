// The item bag, the weapon grid and the things that wait for room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/inventory.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {
class InventoryTest : public RulesTest {
protected:
    // There are 300 item records, so indices 256 to 299 exist in the table but are past what the
    // bag's index byte can hold. Weapon records reach 259, so 254 and 255 exist for the range
    // test.
    void SetUp() override {
        RulesTest::SetUp();
        for (int i = 0; i < 300; ++i) AddItemRecord(("item" + std::to_string(i)).c_str());
        AddWeaponRecord("one", 0, 0);       // 0
        AddWeaponRecord("two", 1, 1);       // 1: two stacked
        AddWeaponRecord("four", 2, 2);      // 2: two by two
        AddWeaponRecord("odd", 3, 3);       // 3: a shape the grid does not know
        for (int i = 4; i < 260; ++i) AddWeaponRecord("w", 0, 0);
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i) v.push_back(i);
        return v;
    }
    // The low byte holds the item index and the bits from 8 hold the count. For example, Slot(7,
    // 1) is 7 | 256 = 263.
    static int Slot(int item, int count) { return item | count << 8; }
    // The low byte holds the weapon index plus one, so 0 stays an empty cell. The high byte holds
    // which cell of the shape this is. For example, Cell(2, 3) is 3 | 768 = 771.
    static int Cell(int w, int part) { return (w + 1) | part << 8; }
    // The cells holding something, as "cell:value" pairs.
    static std::string Grid() {
        std::string s;
        for (int i = 0; i < kWeaponGridCells; ++i)
            if (g_weaponBag[i]) s += std::to_string(i) + ":" + std::to_string(g_weaponBag[i]) + " ";
        return s;
    }
};

TEST_F(InventoryTest, AnItemGoesToItsOwnSlotEvenWhenThatSlotIsEmpty) {
    // Slot 3 holds item 7 with a count of 0. The add must reuse that slot rather than take the
    // empty slot 0.
    g_itemBag[3] = Slot(7, 0);
    EXPECT_EQ(AddItem(7, 0), 1);
    EXPECT_EQ(g_itemBag[3], Slot(7, 1));
    EXPECT_EQ(g_itemBag[0], 0);
    EXPECT_EQ(AddItem(9, 0), 1);
    EXPECT_EQ(g_itemBag[0], Slot(9, 1));
    EXPECT_EQ(AddItem(9, 0), 1);
    EXPECT_EQ(g_itemBag[0], Slot(9, 2));

    EXPECT_TRUE(RemoveItem(7));
    // Removing takes one from the count, and the count is now 0.
    EXPECT_FALSE(RemoveItem(7));  // its slot is empty
    EXPECT_FALSE(HasItem(7));
    EXPECT_TRUE(HasItem(9));
    EXPECT_FALSE(HasItem(-1));
    // HasItem refuses -1, yet RemoveItem(-1) succeeds and item 9 is gone afterwards.
    EXPECT_TRUE(RemoveItem(-1));
    EXPECT_FALSE(HasItem(9));
}

TEST_F(InventoryTest, IndicesTheBagCannotHoldAreRefused) {
    // Indices from 256 up do not fit the index byte, and negative ones are refused too. Nothing is
    // stored and nothing is queued.
    for (int item : {256, 300, -2, 299}) {
        EXPECT_EQ(AddItem(item, 0), 0) << item;
        EXPECT_TRUE(Logged("item " + std::to_string(item) + " cannot go into the bag")) << item;
    }
    EXPECT_EQ(g_itemBag[0], 0);
    EXPECT_EQ(g_pendingItemCount, 0);
    // 255 is the largest index the byte holds.
    EXPECT_EQ(AddItem(255, 0), 1);
    EXPECT_EQ(g_itemBag[0], Slot(255, 1));
}

TEST_F(InventoryTest, AFullStackOrAFullBagLetsTheItemWait) {
    // 255 is the largest count the count byte holds, so this stack cannot grow.
    g_itemBag[0] = Slot(5, 255);
    // With a second argument of 1 the add fails without queuing. With 0 it succeeds by queuing, as
    // the pending count of 1 shows.
    EXPECT_EQ(AddItem(5, 1), 0);
    EXPECT_EQ(AddItem(5, 0), 1);
    EXPECT_EQ(g_itemBag[0], Slot(5, 255));
    EXPECT_EQ(g_itemBag[1], 0);
    ASSERT_EQ(g_pendingItemCount, 1);

    for (int i = 1; i < kItemBagSlots; ++i) g_itemBag[i] = Slot(100 + i, 1);
    EXPECT_EQ(AddItem(9, 1), 0);
    EXPECT_EQ(AddItem(9, 0), 1);
    ASSERT_EQ(g_pendingItemCount, 2);
    RetryPendingThings();  // the oldest, 5, still does not fit: nothing moves
    EXPECT_EQ(g_pendingItemCount, 2);

    // Removing one of item 5 leaves 254, and removing 101 empties slot 1. The retry then refills 5
    // to 255 and puts 9 into slot 1.
    ASSERT_TRUE(RemoveItem(5));
    ASSERT_TRUE(RemoveItem(101));
    RetryPendingThings();
    EXPECT_EQ(g_pendingItemCount, 0);
    EXPECT_EQ(g_itemBag[0], Slot(5, 255));
    EXPECT_EQ(g_itemBag[1], Slot(9, 1));  // slot 1 held 101, now empty
}

TEST_F(InventoryTest, TheWaitingListIsBounded) {
    for (int i = 0; i < kItemBagSlots; ++i) g_itemBag[i] = Slot(100 + i, 1);
    // The list starts one below its capacity, so exactly one more item fits. The logged count
    // shows the full list.
    g_pendingItemCount = kPendingCapacity - 1;
    EXPECT_EQ(AddItem(1, 0), 1);
    EXPECT_EQ(AddItem(1, 0), 0);
    EXPECT_EQ(g_pendingItemCount, kPendingCapacity);
    EXPECT_TRUE(Logged("item 1 lost: 10240 already wait for room"));
}

// The expected cells show a grid five cells wide. A two-by-two shape at 0 takes 0, 1, 5 and 6. Row
// 9 starts at cell 45.
TEST_F(InventoryTest, WeaponsTakeTheFirstCellsTheirShapeFits) {
    const struct {
        const char* what;
        std::vector<int> taken;  // cells already holding weapon 4
        int weapon;
        std::string want;  // the cells of the new weapon
    } cases[] = {
        {"one cell in an empty grid", {}, 0, "0:1 "},
        {"four cells in an empty grid", {}, 2, "0:3 1:259 5:515 6:771 "},
        {"two cells below a taken cell 0", {0}, 1, "1:2 6:258 "},
        {"two cells never start in row 9", Range(0, 45), 1, ""},
        {"four cells never start in row 9", Range(0, 45), 2, ""},
    };
    for (const auto& c : cases) {
        ClearWeaponBag();
        ClearPendingThings();
        // The cells are cleared again after the add, so Grid shows only the new weapon.
        for (int cell : c.taken) g_weaponBag[cell] = Cell(4, 0);
        bool placed = AddWeapon(c.weapon);
        for (int cell : c.taken) g_weaponBag[cell] = 0;
        EXPECT_EQ(Grid(), c.want) << c.what;
        EXPECT_EQ(placed, !c.want.empty()) << c.what;
        EXPECT_EQ(g_pendingWeaponCount, c.want.empty() ? 1 : 0) << c.what;
    }
}

TEST_F(InventoryTest, FourCellsFindTheirPlaceBelowAFullColumn) {
    // The first two rows are full except column 4. A two-wide shape cannot start in the last
    // column, so the first fit is cell 10, which takes 10, 11, 15 and 16.
    for (int cell : {0, 1, 2, 3, 5, 6, 7, 8}) g_weaponBag[cell] = Cell(4, 0);
    EXPECT_TRUE(AddWeapon(2));
    EXPECT_EQ(g_weaponBag[10], Cell(2, 0));
    EXPECT_EQ(g_weaponBag[16], Cell(2, 3));
}

TEST_F(InventoryTest, PlacingTakingAndRemovingWeapons) {
    // TryAddWeapon fails without putting the weapon on the waiting list, unlike AddWeapon.
    EXPECT_FALSE(TryAddWeapon(3));  // a shape that never fits
    EXPECT_EQ(g_pendingWeaponCount, 0);
    EXPECT_FALSE(PlaceWeaponAt(4, 2));   // column 4
    EXPECT_FALSE(PlaceWeaponAt(45, 1));  // row 9
    // Cell 50 is past the 50 cells of the grid.
    EXPECT_FALSE(PlaceWeaponAt(50, 0));
    ASSERT_TRUE(PlaceWeaponAt(12, 2));
    EXPECT_FALSE(PlaceWeaponAt(13, 0));  // taken by the four-cell weapon
    EXPECT_TRUE(HasWeapon(2));
    // Taking needs both the shape's main cell and the same weapon index.
    EXPECT_FALSE(TakeWeaponAt(13, 2));   // not its main cell
    EXPECT_FALSE(TakeWeaponAt(12, 1));   // another weapon
    EXPECT_EQ(Grid(), "12:3 13:259 17:515 18:771 ");
    EXPECT_TRUE(TakeWeaponAt(12, 2));
    EXPECT_EQ(Grid(), "");

    // The first two-stacked weapon takes cells 0 and 5, and the second takes 1 and 6. RemoveWeapon
    // takes away the first one found.
    ASSERT_TRUE(AddWeapon(1));
    ASSERT_TRUE(AddWeapon(1));
    EXPECT_TRUE(RemoveWeapon(1));
    EXPECT_EQ(Grid(), "1:2 6:258 ");
    EXPECT_TRUE(RemoveWeapon(1));
    EXPECT_FALSE(HasWeapon(1));
    EXPECT_FALSE(RemoveWeapon(1));
    EXPECT_FALSE(HasWeapon(-1));
    ASSERT_TRUE(AddWeapon(0));
    // With -1, RemoveWeapon takes away the weapon placed at cell 0, which leaves the grid empty.
    EXPECT_TRUE(RemoveWeapon(-1));
    EXPECT_EQ(Grid(), "");
}

TEST_F(InventoryTest, WeaponIndicesTheGridCannotHoldAreRefused) {
    // Weapon 255 would be stored as 256, which does not fit the low byte. It is refused and not
    // queued.
    EXPECT_FALSE(AddWeapon(255));
    EXPECT_FALSE(AddWeapon(-1));
    EXPECT_FALSE(AddWeapon(kWeaponCapacity));
    EXPECT_EQ(g_pendingWeaponCount, 0);
    EXPECT_TRUE(Logged("weapon 255 cannot go into the weapon grid"));
    EXPECT_EQ(Grid(), "");
    // Weapon 254 is stored as 255, the largest value the low byte holds.
    EXPECT_TRUE(AddWeapon(254));
    EXPECT_EQ(g_weaponBag[0], 255);
}
}  // namespace
