// The item-use rules outside battle: healing capped at the member's own caps, the full restore,
// everybody-at-once leaving the down untouched, revives, spell books and their refusals,
// antidotes, upgrades at their ceilings, items without an effect, and indices from outside.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gameplay/item_use.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "rules_test_support.h"

namespace {
class ItemUseTest : public RulesTest {
protected:
    // The lines are filled with old text so that each test can see whether a use overwrote them.
    ThingUseLines lines{};
    void SetUp() override {
        RulesTest::SetUp();
        ClearLearnedMoves();
        AddCharacter("甲");
        AddCharacter("乙");
        AddCharacter("丙");
        // All three join the active party, in the order 甲, 乙, 丙 for party slots 0 to 2.
        for (const char* name : {"甲", "乙", "丙"}) ASSERT_EQ(JoinParty(name, 1), 1);
        std::strcpy(lines.line1, "old 1");
        std::strcpy(lines.line2, "old 2");
    }
    static CharacterRecord& M(int slot) { return g_partyRecords[slot]; }
    // Kind 0 is a restorative. Here levelLimit works as the revive flag and powerLimit as the flag
    // for everyone at once, as the tests below show.
    ItemRecord& Potion(int hp, int mp, int levelLimit = 0, int powerLimit = 0) {
        ItemRecord& it = AddItemRecord("藥", 0);
        it.hpValue = hp, it.mpValue = mp, it.levelLimit = levelLimit, it.powerLimit = powerLimit;
        return it;
    }
};
}  // namespace

TEST_F(ItemUseTest, RestorativesHealUpToTheMembersOwnCaps) {
    struct Case {
        int hpValue, mpValue;
        int hpBefore, mpBefore;
        int hpAfter, mpAfter;
        const char* gain;
    } cases[] = {
        {50, 0, 90, 50, 100, 50, "增力生命值10點法術0點"},
        {999, 999, 1, 2, 100, 50, "增力生命值99點法術48點"},
        {20, 5, 30, 40, 50, 45, "增力生命值20點法術5點"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        // The count is reset so that each case's potion is item 0 again.
        g_itemCount = 0;
        Potion(c.hpValue, c.mpValue);
        M(1).hp = c.hpBefore, M(1).mp = c.mpBefore;
        EXPECT_TRUE(UseItemOnMember(0, 1, lines));
        EXPECT_EQ(M(1).hp, c.hpAfter);
        EXPECT_EQ(M(1).mp, c.mpAfter);
        EXPECT_STREQ(lines.line1, "乙使用藥");
        EXPECT_STREQ(lines.line2, c.gain);
    }
}

TEST_F(ItemUseTest, EverybodyAtOnceSkipsTheDownAndRevivesWakeThem) {
    Potion(60, 10, 0, 1);
    M(0).hp = 10, M(0).hpCap = 40;
    M(1).hp = 0, M(1).status = STATUS_DOWN;
    M(2).hp = 95;
    EXPECT_TRUE(UseItemOnMember(0, 2, lines));
    // For the all-at-once use, the message reports the item's values (60 and 10) and not each
    // member's gain.
    EXPECT_EQ(M(0).hp, 40) << "capped at his own cap";
    EXPECT_EQ(M(1).hp, 0) << "the down are left alone";
    EXPECT_EQ(M(2).hp, 100);
    EXPECT_STREQ(lines.line1, "全部使用藥");
    EXPECT_STREQ(lines.line2, "增力生命值60點法術10點");

    Potion(30, 0);  // item 1: no revive
    // A restorative that cannot revive fails on a down member, and the message asks for a reviving
    // item.
    EXPECT_FALSE(UseItemOnMember(1, 1, lines)) << "stays in the bag";
    EXPECT_STREQ(lines.line1, "乙己死亡");
    EXPECT_STREQ(lines.line2, "請使用可還魂的物品");
    Potion(30, 0, 1);  // item 2: revives
    EXPECT_TRUE(UseItemOnMember(2, 1, lines));
    EXPECT_FALSE(IsMemberDown(1));
    EXPECT_EQ(M(1).hp, 30);
}

TEST_F(ItemUseTest, SpellBooksTeachOnlyTheirSlotWithEnoughLevelAndPower) {
    g_moveCount[g_partyOrder[1]] = 2;
    std::strcpy(g_attackMoves[g_partyOrder[1]][1].name, "雷");
    ItemRecord& book = AddItemRecord("雷", 1);
    // For a book, hpValue is the move slot and the limits are the level and power needed. Only 乙
    // has a move list long enough for slot 1.
    book.hpValue = 1, book.levelLimit = 11, book.powerLimit = 5;

    EXPECT_FALSE(UseItemOnMember(0, 0, lines));
    EXPECT_STREQ(lines.line1, "甲無法修練此法術");
    // A member who cannot learn the book is refused, and the message names the member who can.
    EXPECT_STREQ(lines.line2, "此法術只有乙可修練");
    EXPECT_FALSE(UseItemOnMember(0, 1, lines)) << "level 10 of 11";
    EXPECT_STREQ(lines.line1, "乙的功力或等級不夠");
    EXPECT_STREQ(lines.line2, "無法修練雷");
    M(1).level = 11;
    EXPECT_TRUE(UseItemOnMember(0, 1, lines));
    EXPECT_STREQ(lines.line1, "乙修練成雷");
    EXPECT_STREQ(lines.line2, "");
    EXPECT_EQ(HasLearnedMove(g_partyOrder[1], 1), 1);
    // A move already known makes the use fail, and the generic refusal replaces the success
    // message.
    EXPECT_FALSE(UseItemOnMember(0, 1, lines)) << "known already: the book stays";
    EXPECT_STREQ(lines.line1, "乙無法修練此法術") << "no success reported";
    EXPECT_STREQ(lines.line2, "無法修練雷");

    // When no party member has slot 77, the message names nobody.
    book.hpValue = 77;  // a slot no party has
    EXPECT_FALSE(UseItemOnMember(0, 1, lines));
    EXPECT_STREQ(lines.line2, "此法術只有可修練");
}

TEST_F(ItemUseTest, AntidotesUpgradesAndItemsWithoutAnEffect) {
    ItemRecord& antidote = AddItemRecord("解", 3);
    // For an antidote, hpValue is an ailment mask. Only the masked bits are cleared, so numbness
    // stays.
    antidote.hpValue = AILMENT_STUN | AILMENT_CONFUSE;
    for (int slot = 0; slot < 3; ++slot) M(slot).ailments = AILMENT_STUN | AILMENT_NUMB;
    EXPECT_TRUE(UseItemOnMember(0, 0, lines));
    EXPECT_EQ(M(0).ailments, AILMENT_NUMB);
    EXPECT_EQ(M(1).ailments, AILMENT_STUN | AILMENT_NUMB);
    EXPECT_STREQ(lines.line1, "甲使用解");
    EXPECT_STREQ(lines.line2, "已解~C3昏~C2  ~C1迷~C3  ~C0毒");
    // A powerLimit of 1 applies the antidote to every member, and the message drops the member's
    // name.
    antidote.powerLimit = 1;
    EXPECT_TRUE(UseItemOnMember(0, 0, lines));
    EXPECT_EQ(M(2).ailments, AILMENT_NUMB);
    EXPECT_STREQ(lines.line1, "使用解");

    ItemRecord& elixir = AddItemRecord("丹", 4);
    // The caps rise but are clamped. The hp cap goes from 100 to 1050, clamped to 999, for +899.
    // The mp cap goes from 50 to 60. Power goes from 5 to 205, clamped to 99, for +94. The message
    // shows these real gains.
    elixir.hpValue = 950, elixir.mpValue = 10, elixir.levelLimit = 1, elixir.powerLimit = 200;
    EXPECT_TRUE(UseItemOnMember(1, 2, lines));
    EXPECT_EQ(M(2).hpCap, 999);
    EXPECT_EQ(M(2).mpCap, 60);
    EXPECT_EQ(M(2).level, 11);
    EXPECT_EQ(M(2).power, 99);
    EXPECT_STREQ(lines.line2, "生命+899 法術+10 等級+1 功力+94");

    for (int kind : {2, 5, 6, 7}) {
        SCOPED_TRACE(kind);
        // The record is reset so that no field from an earlier kind affects the next one.
        g_items[2] = ItemRecord{};
        g_items[2].kind = kind;
        g_items[2].hpValue = 50;
        std::strcpy(lines.line1, "keep");
        // These kinds have no use outside battle: the use fails and leaves the lines alone.
        EXPECT_FALSE(UseItemOnMember(2, 0, lines));
        EXPECT_STREQ(lines.line1, "keep");
    }
    EXPECT_FALSE(UseItemOnMember(-1, 0, lines));
    EXPECT_FALSE(UseItemOnMember(kItemCapacity, 0, lines));
    EXPECT_FALSE(UseItemOnMember(0, 3, lines)) << "no fourth member";
}

TEST_F(ItemUseTest, WeaponsNeedTheLevelAndPowerTheyAsk) {
    WeaponRecord& sword = AddWeaponRecord("劍", 0);
    // The members start at level 10 with power 5, which exactly meets these limits. Raising
    // powerLimit to 6 then fails.
    sword.levelLimit = 10, sword.powerLimit = 5;
    EXPECT_TRUE(CanEquipWeapon(0, 0));
    sword.powerLimit = 6;
    EXPECT_FALSE(CanEquipWeapon(0, 0));
    EXPECT_FALSE(CanEquipWeapon(0, -1));
    EXPECT_FALSE(CanEquipWeapon(5, 0));
}
