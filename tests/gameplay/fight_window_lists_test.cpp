// What the battle's command bar lists: the learned moves in order and the bag's battle items
// only, and its bars' widths.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/gruser_list.h"
#include "gameplay/fight_window_lists.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {

class FightWindowListsTest : public RulesTest {};

TEST_F(FightWindowListsTest, MovesListTheLearnedOnesWithTheirIconLessOne) {
    AddCharacter("昊元");
    g_moveCount[0] = 14;
    for (int k = 0; k < 14; ++k) g_attackMoves[0][k].icon = 40 + k;
    ClearLearnedMoves();
    for (int k : {5, 0, 13}) ASSERT_TRUE(LearnMove(0, k));
    std::vector<GrUserListEntry> e = BattleMoveEntries(0);
    ASSERT_EQ(e.size(), 3u);
    const int order[3] = {5, 0, 13};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e[size_t(i)].index, i);
        EXPECT_EQ(e[size_t(i)].value, order[i]);
        EXPECT_EQ(e[size_t(i)].icon, 40 + order[i] - 1);
        EXPECT_EQ(e[size_t(i)].number, 0);
    }
    g_learnedMoves[0][1] = 0;  // a cleared entry and one beyond the list are left out
    g_learnedMoves[0][2] = 99;
    EXPECT_EQ(BattleMoveEntries(0).size(), 1u);
    EXPECT_TRUE(BattleMoveEntries(-1).empty());
    EXPECT_TRUE(BattleMoveEntries(kCharacterCapacity).empty());
}

TEST_F(FightWindowListsTest, ItemsListOnlyBattleKindsWithTheirSlotsAndCounts) {
    for (int kind = 0; kind < 8; ++kind) AddItemRecord("藥", kind).icon = 10 + kind;
    for (int item = 7; item >= 0; --item) ASSERT_EQ(AddItem(item, 1), 1);  // item 7 in slot 0 ...
    ASSERT_EQ(AddItem(2, 1), 1);
    g_itemBag[3] = 4 & 0xFF;  // item 4 used up: its index byte stays, its count is 0
    std::vector<GrUserListEntry> e = BattleItemEntries();
    // Slots 0 .. 7 hold items 7 .. 0; kinds 1, 4 and 5 are no battle items.
    const int slots[] = {0, 1, 4, 5, 7};
    ASSERT_EQ(e.size(), 5u);
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].index, int(i));
        EXPECT_EQ(e[i].value, slots[i]);
        EXPECT_EQ(e[i].icon, 10 + BagItem(slots[i]) - 1);
        EXPECT_EQ(e[i].number, BagItem(slots[i]) == 2 ? 2 : 1);
    }
    ClearItemBag();
    EXPECT_TRUE(BattleItemEntries().empty());
}

TEST(FightBarWidth, EightyPixelsAtTheCapAtLeastOne) {
    struct Case {
        int value, cap, width;
    } cases[] = {{100, 100, 80}, {50, 100, 40}, {0, 100, 1}, {-20, 100, 1}, {150, 100, 80}, {10, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(FightBarWidth(c.value, c.cap), c.width) << c.value << "/" << c.cap;
}

TEST(IsBattleItemKind, RestorativesThrownAntidotesWeakenersAndProtectors) {
    for (int kind = -1; kind < 9; ++kind)
        EXPECT_EQ(IsBattleItemKind(kind), kind == 0 || kind == 2 || kind == 3 || kind == 6 || kind == 7) << kind;
}

}  // namespace
