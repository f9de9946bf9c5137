// Learned moves and the texts of moves, items, weapons and ailments: learning twice, the 24-move
// limit, forgetting in order, names matched exactly, indices from outside, and the exact bytes of
// the texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_texts.h"
#include "rules_test_support.h"

namespace {
class LearnedMovesTest : public RulesTest {
protected:
    // Character 2 gets a full list of kMovesPerCharacter moves named move0 onwards, so the 24-move
    // limit can be reached.
    void SetUp() override {
        RulesTest::SetUp();
        ClearLearnedMoves();
        g_moveCount[2] = kMovesPerCharacter;
        for (int i = 0; i < kMovesPerCharacter; ++i)
            std::snprintf(g_attackMoves[2][i].name, sizeof g_attackMoves[2][i].name, "move%d", i);
    }
    // These are the stored entries up to the clamped total. Each entry is the move's list index
    // plus one.
    static std::vector<int> Learned(int ch) {
        return std::vector<int>(g_learnedMoves[ch], g_learnedMoves[ch] + LearnedMoveTotal(ch));
    }
    static std::vector<std::string> Lines(const ThingTextLines& t) {
        return std::vector<std::string>(t.lines, t.lines + t.count);
    }
};
}  // namespace

TEST_F(LearnedMovesTest, LearnOnceUpToTwentyFourAndForgetInOrder) {
    EXPECT_TRUE(LearnMove(2, 4));
    EXPECT_FALSE(LearnMove(2, 4)) << "known already";
    EXPECT_TRUE(LearnMoveByName(2, "move7"));
    EXPECT_TRUE(LearnMove(2, 0));
    // The entries are stored in learning order: moves 4, 7 and 0 are stored as 5, 8 and 1.
    EXPECT_EQ(Learned(2), (std::vector<int>{5, 8, 1})) << "stored as list index + 1, once each";
    EXPECT_EQ(HasLearnedMove(2, 7), 1);
    EXPECT_EQ(HasLearnedMove(2, 6), 0);

    ForgetMove(2, 7);
    EXPECT_EQ(Learned(2), (std::vector<int>{5, 1})) << "the later entries move up";
    ForgetMoveByName(2, "move4");
    EXPECT_EQ(Learned(2), (std::vector<int>{1}));
    // With -1, ForgetMove takes away the one remaining entry.
    ForgetMove(2, -1);
    EXPECT_TRUE(Learned(2).empty());

    for (int k = 0; k < kMovesPerCharacter; ++k) EXPECT_TRUE(LearnMove(2, k));
    EXPECT_EQ(LearnedMoveTotal(2), 24);
    // Even with this start set to 0, index 24 is past the 24-entry list and is refused.
    g_magicMoveStart[2] = 0;
    EXPECT_FALSE(LearnMove(2, 24)) << "outside the list";

    // Names match exactly; indices and counts from outside are checked.
    ClearLearnedMoves();
    // A prefix, a different case or a null name finds no move.
    EXPECT_FALSE(LearnMoveByName(2, "move"));
    EXPECT_FALSE(LearnMoveByName(2, "MOVE3"));
    EXPECT_FALSE(LearnMoveByName(2, nullptr));
    EXPECT_FALSE(LearnMoveByName(-1, "move3"));
    EXPECT_FALSE(LearnMove(kCharacterCapacity, 0));
    EXPECT_FALSE(LearnMove(2, -1));
    g_moveCount[3] = 2;
    std::strcpy(g_attackMoves[3][5].name, "late");
    // Slot 5 has a name, but a move count of 2 puts it out of reach.
    EXPECT_FALSE(LearnMoveByName(3, "late")) << "past the character's move count";
    g_learnedMoveCounts[4].count = 1000;  // as a broken saved game would leave it
    // A count above the limit is clamped to 24. The list then counts as full, so learning fails,
    // and forgetting runs on the clamped total.
    EXPECT_EQ(LearnedMoveTotal(4), 24);
    EXPECT_FALSE(LearnMove(4, 1));
    ForgetMove(4, 3);
    g_learnedMoveCounts[4].count = -5;
    // A negative count reads as 0, so the next move learned is stored at entry 0 as 2.
    EXPECT_EQ(LearnedMoveTotal(4), 0);
    EXPECT_TRUE(LearnMove(4, 1));
    EXPECT_EQ(Learned(4), (std::vector<int>{2}));
}

TEST_F(LearnedMovesTest, TextsOfMovesItemsWeaponsAndAilments) {
    AttackMove& heal = g_attackMoves[2][3];
    // Type 4 produces a heal-all text that shows the mp cost and minDamage. Type 0 shows a
    // single-target attack with the min-max range.
    heal.type = 4, heal.mpCost = 12, heal.minDamage = 80;
    ThingTextLines t{};
    FormatMoveText(2, 3, t);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"move3", "全部恢復HP 需MP ~c1" "12~c0", "~c2" "80~c0點"}));
    AttackMove& hit = g_attackMoves[2][4];
    hit.type = 0, hit.mpCost = 3, hit.minDamage = 5, hit.maxDamage = 9;
    FormatMoveText(2, 4, t);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"move4", "攻擊單人需MP~c1" "3~c0", "~c2" "5-9~c0"}));
    g_attackMoves[2][5].type = 9;
    FormatMoveText(2, 5, t);
    // An unknown type or an out-of-range index leaves the text empty.
    EXPECT_EQ(t.count, 0);
    FormatMoveText(2, 99, t);
    EXPECT_EQ(t.count, 0);

    ItemRecord& potion = AddItemRecord("藥", 0);
    potion.mpValue = 5, potion.hpValue = 30, potion.powerLimit = 1;
    FormatItemText(0, t);
    // The mp line comes before the hp line, and a powerLimit of 1 adds the everyone line.
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"藥", "法術補充:5", "體力補充:30", "全部有效"}));
    potion.levelLimit = 1;
    FormatItemText(0, t);
    // A levelLimit of 1 adds a revive line before the everyone line, which makes five lines.
    EXPECT_EQ(t.count, 5);
    EXPECT_STREQ(t.lines[3], "可還魂");
    char text[kThingTextLength] = "unchanged";
    FormatItemTextColoured(0, text);
    EXPECT_STREQ(text, "~c1藥~c0~n法術~c2+5~c0體力~c2+30~c0~n~c2還魂~c0  ~c2全部有效~c0");

    ItemRecord& book = AddItemRecord("書", 1);
    book.hpValue = 1, book.levelLimit = 3, book.powerLimit = 4;
    std::strcpy(g_partyRecords[1].name, "乙");
    FormatItemText(1, t);
    // A book's lines name the party member in slot hpValue and then its level and power limits.
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"修練限制:乙", "需等級:3", "需法力:4"}));
    book.hpValue = 500;  // no such party slot
    FormatItemText(1, t);
    // Slot 500 does not exist, so the name is left empty after the label.
    EXPECT_STREQ(t.lines[0], "修練限制:");
    std::strcpy(text, "unchanged");
    FormatItemTextColoured(1, text);
    EXPECT_STREQ(text, "unchanged") << "a book has no coloured text";

    ItemRecord& antidote = AddItemRecord("解", 3);
    antidote.hpValue = 5;
    char letters[kThingTextLength];
    // Mask 5 gives the coloured letters that the antidote's coloured text then embeds.
    FormatAilmentLetters(5, letters);
    EXPECT_STREQ(letters, "~C3昏~C2  ~C1迷~C3  ~C0");
    FormatItemTextColoured(2, text);
    EXPECT_EQ(std::string(text), std::string("~c1解~c0~n可解 ") + letters + " 毒~n");

    ItemRecord& charm = AddItemRecord("符", 7);
    charm.hpValue = 40, charm.levelLimit = 1;
    FormatItemText(3, t);
    // A kind 7 item with a levelLimit of 1 reports hpValue as a percent of damage reduced. A
    // levelLimit of 2 gives no text.
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"符", "減輕受傷40％"}));
    charm.levelLimit = 2;
    FormatItemText(3, t);
    EXPECT_EQ(t.count, 0);

    WeaponRecord& sword = AddWeaponRecord("劍", 0);
    sword.levelLimit = 2, sword.powerLimit = 3, sword.minAttack = 10, sword.maxAttack = 20;
    sword.defence = 1, sword.speed = 2, sword.accuracy = 3;
    FormatWeaponText(0, text);
    // The weapon text joins the name, the limits, the attack range, and defence, speed and
    // accuracy with ~n separators.
    EXPECT_STREQ(text, "劍~n等級2功力3~n攻擊10-20~nPSH:1 2 3");
    FormatWeaponText(-1, text);
    EXPECT_STREQ(text, "");

    // A name that fills its field without a terminator is read to the field's end only.
    ItemRecord& full = AddItemRecord("", 2);
    std::memset(full.name, 'x', sizeof full.name);
    full.hpValue = 7;
    FormatItemText(4, t);
    EXPECT_EQ(std::string(t.lines[0]), std::string(sizeof full.name, 'x'));
    // A negative item index gives no lines.
    FormatItemText(-3, t);
    EXPECT_EQ(t.count, 0);
}
