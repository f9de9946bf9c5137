// Saved games: a save read back into a fresh game, the file's layout, the party-order fault,
// damaged or interrupted files, and the captions and rows of the save window's slots.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/big5.h"
#include "base/file_system.h"
#include "editor/table_edit.h"
#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/rewards.h"
#include "gameplay/save_slots.h"
#include "gameplay/saved_game.h"
#include "gameplay/settings_file.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"
#include "media/stage_archive.h"
#include "media/video.h"
#include "rules_test_support.h"
#include "tests/support/stage_files.h"
#include "tests/support/zip_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/walker_sheet_fixture.h"
#include "tools/formats/zip_writer.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/walker.h"

namespace {

constexpr size_t kBlockSize = sizeof(SaveBlock);

void SetEntry(PlacedActor& e, const char* name, int kind, int a, int b) {
    std::memset(&e, 0, sizeof e);
    CopyBig5Field(e.name, sizeof e.name, name);
    e.kind = kind, e.a = a, e.b = b;
}

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The character dialog's edits of row `row` of the character table, as its controls store them.
void EditNumberInDialog(int row, int32_t CharacterRecord::*column, int32_t value) {
    CharacterRecord& r = g_characterTable[row];
    r.*column = value;
    ShareCharacterField(row, size_t(reinterpret_cast<char*>(&(r.*column)) - reinterpret_cast<char*>(&r)), sizeof value);
}
void EditNameInDialog(int row, const char* name) {
    CopyBig5Field(g_characterTable[row].name, sizeof g_characterTable[row].name, name);
    ShareCharacterField(row, offsetof(CharacterRecord, name), sizeof g_characterTable[row].name);
}

// The columns of a row of the character table file after name and picture.
std::vector<int32_t> NumberColumns(const CharacterRecord& r) {
    return {r.exp,      r.levelCost, r.level,  r.maxLevel, r.hpCost, r.hp,      r.hpCap,   r.maxHp,
            r.powerCost, r.power,    r.maxPower, r.mpCost, r.mp,     r.mpCap,   r.maxMp,   r.attack,
            r.defence,  r.agility,   r.accuracy, r.resistance, r.recovery};
}

// The rows the character table file holds now, read as a fresh run reads them.
std::vector<CharacterRecord> WrittenCharacterRows(const char* path) {
    std::vector<CharacterRecord> rows;
    if (!ReadCharacterTable(path)) return rows;
    rows.assign(g_characterTable, g_characterTable + g_characterTableCount);
    return rows;
}

class SavedGameTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        g_debugMode = 1;  // no stage archive is extracted
        for (const char* name : {"昊元", "小雪", "阿功", "D", "E", "F"}) {
            CharacterRecord& r = AddCharacter(name);
            r.attack = 100 + g_characterCount;  // each character's own table columns
            r.maxHp = 900 + g_characterCount;
        }
        UseCharactersAsTable();
        std::memset(g_learnedMoves, 0, sizeof g_learnedMoves);
        std::memset(g_learnedMoveCounts, 0, sizeof g_learnedMoveCounts);
        std::memset(g_encounterList, 0, sizeof g_encounterList);
        g_encounterCount = g_battleMonsterCount = g_encounterFlag = 0;
        std::memset(g_scriptVars, 0, sizeof g_scriptVars);
        std::memset(&g_stageRecord, 0, sizeof g_stageRecord);
        std::strcpy(g_mapFolder, ".\\s1map");
        WriteDebugStage();
        std::strcpy(g_mapPath, "s1map\\none.map");
        MapWorldTestAccess::SetPartyRegistryCount(g_mapWorld, 0);
        MapWorldTestAccess::SetOtherRegistryCount(g_mapWorld, 0);
        ASSERT_TRUE(g_saveThumbnail.Create(192, 143));
        for (int i = 0; i < 192 * 143; ++i) g_saveThumbnail.GetBuffer()[i] = uint16_t(i);
    }
    void TearDown() override { g_debugMode = 0; }

    // A game in progress: party [0, 2, 5] with changed working records, a bag, flags, encounters,
    // stage variables and 3 party plus 5 other placements.
    static void PlayAGame() {
        for (int c : {0, 2, 5}) ASSERT_EQ(JoinParty(g_characters[c].name, 1), 1);
        ASSERT_EQ(JoinParty("小雪", 0), 1);
        g_partyRecords[1].hp = 77;
        g_partyRecords[1].exp = 4321;
        g_partyRecords[1].equipment[2] = 3;
        g_tuning[4] = 55;
        g_learnedMoves[2][0] = 4;
        g_learnedMoveCounts[2] = {1, 1};
        g_itemBag[0] = 7 | 2 << 8;
        g_weaponBag[0] = 5;
        GetStoryFlag("s1map\\a.map", 3);
        SetStoryFlag("s1map\\a.map", 3);
        g_money = 1500;
        g_battleMoney = 20;
        g_encounterCount = 2;
        g_encounterList[0] = 4, g_encounterList[1] = 9;
        g_battleMonsterCount = 3;
        g_encounterFlag = 1;
        g_scriptVars[17] = 99;
        for (int i = 0; i < 3; ++i)
            SetEntry(MapWorldTestAccess::PartyEntry(g_mapWorld, i), g_characters[i].name, 5, i, 0);
        for (int i = 0; i < 5; ++i) SetEntry(MapWorldTestAccess::OtherEntry(g_mapWorld, i), "npc", 1, i, i + 1);
        MapWorldTestAccess::SetPartyRegistryCount(g_mapWorld, 3);
        MapWorldTestAccess::SetOtherRegistryCount(g_mapWorld, 5);
        g_mapWorld.CenterView(30, 20);
    }

    // A reset game: the table's characters with 0, 1 and 2 in the party and nothing else.
    static void StartAFreshGame() {
        ResetRules();
        for (int c : {0, 1, 2}) ASSERT_EQ(JoinParty(g_characters[c].name, 1), 1);
        std::memcpy(g_tuning, kDefaultTuning, sizeof g_tuning);
        std::memset(g_learnedMoves, 0, sizeof g_learnedMoves);
        std::memset(g_learnedMoveCounts, 0, sizeof g_learnedMoveCounts);
        g_encounterCount = g_battleMonsterCount = g_encounterFlag = 0;
        std::memset(g_scriptVars, 0, sizeof g_scriptVars);
        MapWorldTestAccess::SetPartyRegistryCount(g_mapWorld, 0);
        MapWorldTestAccess::SetOtherRegistryCount(g_mapWorld, 0);
        g_mapWorld.SetWorldMode(WMODE_SCRIPT);
    }

    // The character table hero, ann and bob, written to "chars.txt" and read, and a game with
    // hero alone in the party.
    static void StartWithHeroAnnAndBob() {
        g_characterCount = 0;
        for (const char* name : {"hero", "ann", "bob"}) AddCharacter(name);
        UseCharactersAsTable();
        ASSERT_TRUE(WriteCharacterTable("chars.txt"));
        ASSERT_TRUE(ReadCharacterTable("chars.txt"));
        ResetRules();
        ASSERT_EQ(JoinParty("hero", 1), 1);
    }
};

TEST_F(SavedGameTest, ASaveLoadedIntoAFreshGameGivesEveryFieldBack) {
    PlayAGame();
    const CharacterRecord savedMember = g_partyRecords[1];  // character 2
    ASSERT_TRUE(SaveGame(SaveSlotName(3).c_str()));
    int savedViewX = -1, savedViewY = -1;
    g_mapWorld.GetViewOrigin(savedViewX, savedViewY);
    StartAFreshGame();
    g_mapWorld.CenterView(0, 0);
    ASSERT_TRUE(LoadGame("save\\data3.sav"));

    EXPECT_EQ(g_tuning[4], 55);
    EXPECT_EQ(g_learnedMoves[2][0], 4);
    EXPECT_EQ(g_learnedMoveCounts[2].count, 1);
    EXPECT_EQ(g_characters[2].hp, 77);  // the working record, stored back when the party was rebuilt
    EXPECT_EQ(g_characters[2].exp, 4321);
    EXPECT_EQ(g_characters[2].equipment[2], 3);
    EXPECT_EQ(0, std::memcmp(g_characters[2].name, savedMember.name, sizeof savedMember.name));
    EXPECT_EQ(g_itemBag[0], 7 | 2 << 8);
    EXPECT_EQ(g_weaponBag[0], 5);
    EXPECT_EQ(g_storyFlagCount, 1);
    EXPECT_EQ(GetStoryFlag("s1map\\a.map", 3), 1);
    EXPECT_EQ(g_money, 1500);
    EXPECT_EQ(g_battleMoney, 20);
    EXPECT_EQ(g_characterCount, 6);
    EXPECT_EQ(g_encounterCount, 2);
    EXPECT_EQ(g_encounterList[1], 9);
    EXPECT_EQ(g_battleMonsterCount, 3);
    EXPECT_EQ(g_encounterFlag, 1);
    EXPECT_EQ(g_scriptVars[17], 99);
    // The map part: the party restarts as the hero alone, the registry comes back as saved.
    EXPECT_EQ(g_partySize, 1);
    EXPECT_EQ(g_partyOrder[0], 0);
    EXPECT_STREQ(g_mapPath, "s1map\\none.map");
    EXPECT_EQ(g_mapWorld.PartyRegistryCount(), 3);
    EXPECT_EQ(g_mapWorld.OtherRegistryCount(), 5);
    EXPECT_STREQ(MapWorldTestAccess::PartyEntry(g_mapWorld, 2).name, "阿功");
    EXPECT_EQ(MapWorldTestAccess::OtherEntry(g_mapWorld, 4).b, 5);
    EXPECT_EQ(g_mapWorld.IsRegistryEnabled(), 1);
    EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_WALK);
    int vx = -1, vy = -1;
    g_mapWorld.GetViewOrigin(vx, vy);
    EXPECT_EQ(vx, savedViewX);
    EXPECT_EQ(vy, savedViewY);
    EXPECT_EQ(g_saveBlock.money, 1500);
    EXPECT_EQ(std::strlen(g_saveBlock.date), 8u);
    EXPECT_EQ(g_saveBlock.date[2], '/');
    EXPECT_EQ(g_saveBlock.time[5], ':');
}

TEST_F(SavedGameTest, ALoadRebuildsThePartyChainThePlacedObjectsAndThePlayer) {
    // A 40 x 30 map with a standing guard and an object that was never placed.
    WriteTestFile("s1map\\m.map", CurrentFormMapFile(FixtureMap(40, 30)));
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("guard", "", 0, 7, 8), PosObjectRecord("idle", "", 0, 9, 9)};
    kinds[3] = {FreePosObjectRecord("lamp", "", 1, 0, 0, 12, 5, 3, -2)};
    WriteTestFile("s1map\\m.npc", ObjectFile(kinds));
    WriteTestFile("hero.vd", SheetFile({4, 4, 16, 16, 4}));  // four facings
    for (int n = 0; n < g_characterCount; ++n) g_mapWorld.SetPartyName(n, g_characters[n].name, "hero.vd");
    std::strcpy(g_mapPath, "s1map\\m.map");
    ASSERT_TRUE(g_mapWorld.LoadMap(g_mapPath));
    g_mapWorld.ResetActors(0);
    g_mapWorld.PlacePlayer(0, 10, 12, 2);
    for (const char* member : {"小雪", "阿功"}) g_mapWorld.AddActor(5, member, 0, 0);
    g_mapWorld.AddActor(5, "D", 4, 6);  // stands alone
    g_mapWorld.AddActor(1, "guard", 0, 0);
    g_mapWorld.AddActor(3, "lamp", 0, 0);
    g_mapWorld.PlacePlayer(0, 11, 13, 3);  // the followers trail it
    auto position = [](const Walker& w) {
        int x = 0, y = 0;
        w.GetPosition(x, y);
        return std::make_pair(x, y);
    };
    Walker* saved[3];
    for (int j = 0; j < 3; ++j) saved[j] = &MapWorldTestAccess::Party(g_mapWorld, j);
    ASSERT_TRUE(SaveGame(SaveSlotName(4).c_str()));

    StartAFreshGame();  // another map, the hero alone
    std::strcpy(g_mapPath, "s1map\\none.map");
    g_mapWorld.LoadMap(g_mapPath);
    g_mapWorld.ResetActors(0);
    ASSERT_TRUE(LoadGame("save\\data4.sav"));

    EXPECT_STREQ(g_mapPath, "s1map\\m.map");
    EXPECT_EQ(g_mapWorld.GetWidth(), 40);
    ASSERT_EQ(g_mapWorld.GetPlayer(), saved[0]);
    EXPECT_EQ(position(*saved[0]), std::make_pair(11 * 16, 13 * 16));
    EXPECT_EQ(saved[0]->GetFacing(), 3);
    // The chain rebuilt behind the player in the order the members joined, each a cell behind.
    std::vector<Walker*> chain;
    for (Walker* w = g_mapWorld.GetPlayer(); w && chain.size() < 25; w = w->Follower()) chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<Walker*>{saved[0], saved[1], saved[2]}));
    for (int j = 1; j < 3; ++j) {
        int bx = 0, by = 0;
        saved[j - 1]->PointBehind(bx, by, 1);
        EXPECT_EQ(position(*saved[j]), std::make_pair(bx & ~15, by & ~15)) << j;
    }
    Walker& alone = MapWorldTestAccess::Party(g_mapWorld, 3);
    EXPECT_EQ(position(alone), std::make_pair(64, 96));
    Walker* guard = MapWorldTestAccess::ObjectWalker(g_mapWorld, 1, 0);
    Walker* lamp = MapWorldTestAccess::ObjectWalker(g_mapWorld, 3, 0);
    EXPECT_EQ(position(*guard), std::make_pair(7 * 16, 8 * 16));
    EXPECT_EQ(position(*lamp), std::make_pair(12 * 16, 5 * 16));
    std::vector<Walker*> actors;
    for (int i = 0; i < g_mapWorld.GetActorCount(); ++i) actors.push_back(g_mapWorld.GetActorWalker(i));
    EXPECT_EQ(actors, (std::vector<Walker*>{saved[0], saved[1], saved[2], &alone, guard, lamp}));
    EXPECT_EQ(MapWorldTestAccess::ObjectActive(g_mapWorld, 1, 1), 0);  // "idle" stays unplaced
    EXPECT_EQ(g_mapWorld.PartyRegistryCount(), 3);
    EXPECT_EQ(g_mapWorld.OtherRegistryCount(), 2);
    EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_WALK);
    for (int n = 0; n < g_characterCount; ++n) g_mapWorld.SetPartyName(n, "", "");  // as the other tests expect
}

TEST_F(SavedGameTest, ASavedZeroDivisorTunableComesBackAsItsDefault) {
    PlayAGame();
    g_tuning[TUNE_ENCOUNTER_GROUP] = 0;
    g_tuning[TUNE_ENCOUNTER_DIVISOR] = 0;
    ASSERT_TRUE(SaveGame(SaveSlotName(3).c_str()));
    StartAFreshGame();
    ASSERT_TRUE(LoadGame("save\\data3.sav"));
    EXPECT_EQ(g_tuning[TUNE_ENCOUNTER_GROUP], kDefaultTuning[TUNE_ENCOUNTER_GROUP]);
    EXPECT_EQ(g_tuning[TUNE_ENCOUNTER_DIVISOR], kDefaultTuning[TUNE_ENCOUNTER_DIVISOR]);
    EXPECT_EQ(g_tuning[4], 55) << "the other tunables as saved";
}

TEST_F(SavedGameTest, TheFilesFollowTheLayout) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(3).c_str()));  // the "save" folder is made when missing
    const std::vector<uint8_t> sav = ReadTestFile("save\\data3.sav");
    ASSERT_EQ(sav.size(), 39440u + 108 + 32 * (3 + 5));
    EXPECT_EQ(IntAt(sav, 35576), 1500);   // money
    EXPECT_EQ(IntAt(sav, 35588), 3);      // party size
    EXPECT_EQ(IntAt(sav, 35596 + 4), 2);  // party order
    EXPECT_EQ(IntAt(sav, 35664 + 4), 9);  // encounter list
    EXPECT_EQ(IntAt(sav, 80 + 16), 55);   // tunable 4
    EXPECT_EQ(IntAt(sav, 35836 + 1348 + 17 * 4), 99);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sav.data()) + 39440), "s1map\\none.map");
    EXPECT_EQ(IntAt(sav, 39440 + 100), 3);
    EXPECT_EQ(IntAt(sav, 39440 + 104), 5);
    EXPECT_EQ(IntAt(sav, 39440 + 108 + 3 * 32 + 4 * 32 + 28), 5);  // the last entry's second number
    const char* date = reinterpret_cast<const char*>(sav.data());
    EXPECT_EQ(std::strlen(date), 8u);
    EXPECT_EQ(std::strlen(date + 40), 8u);

    VIDEO thumbnail;
    ASSERT_TRUE(thumbnail.LoadFile("save\\data3.vd"));
    EXPECT_EQ(thumbnail.GetWidth(), 192);
    EXPECT_EQ(thumbnail.GetHeight(), 143);
    EXPECT_EQ(thumbnail.GetBuffer()[500], 500);
}

TEST_F(SavedGameTest, EachCharacterKeepsItsOwnTableColumnsWhateverThePartyOrder) {
    PlayAGame();  // party [0, 2, 5]
    ASSERT_TRUE(SaveGame(SaveSlotName(0).c_str()));
    StartAFreshGame();  // party [0, 1, 2]
    EditNumberInDialog(2, &CharacterRecord::maxHp, 1234);  // the table edited after the save
    ASSERT_TRUE(LoadGame("save\\data0.sav"));
    EXPECT_EQ(g_characters[2].attack, 103);
    EXPECT_EQ(g_characters[2].maxHp, 1234);
    EXPECT_EQ(g_characters[2].hp, 77);  // saved values stay
    EXPECT_EQ(g_characters[5].attack, 106);
    EXPECT_EQ(g_characters[5].maxHp, 906);
    EXPECT_EQ(g_characters[1].attack, 102);
}

TEST_F(SavedGameTest, ASavesImageTextsNeverReachTheCharacterTable) {
    for (int c = 0; c < g_characterCount; ++c)
        std::snprintf(g_characters[c].image, sizeof g_characters[c].image, "pic\\c%d", c);
    UseCharactersAsTable();
    PlayAGame();  // party [0, 2, 5]
    ASSERT_TRUE(SaveGame(SaveSlotName(0).c_str()));
    const std::vector<uint8_t> saved = ReadTestFile("save\\data0.sav");
    for (const char* image : {"\\\\host\\share\\x", "C:\\Windows\\x", "..\\..\\x", "pic\\renamed"}) {
        SCOPED_TRACE(image);
        std::vector<uint8_t> b = saved;
        for (size_t table : {offsetof(SaveBlock, partyRecords), offsetof(SaveBlock, characters)})
            for (int c = 0; c < kCharacterCapacity; ++c) {
                char* field = reinterpret_cast<char*>(b.data() + table + c * sizeof(CharacterRecord) +
                                                      offsetof(CharacterRecord, image));
                std::memset(field, 0, sizeof CharacterRecord::image);
                std::memcpy(field, image, std::strlen(image));
            }
        WriteTestFile("image.sav", b);
        StartAFreshGame();
        ASSERT_TRUE(LoadGame("image.sav"));
        for (int c = 0; c < g_characterCount; ++c)
            EXPECT_EQ(std::string(g_characters[c].image), "pic\\c" + std::to_string(c)) << c;
        for (int i = 0; i < g_partySize; ++i)
            EXPECT_EQ(std::string(g_partyRecords[i].image), "pic\\c" + std::to_string(g_partyOrder[i])) << i;
        EXPECT_EQ(g_characters[2].hp, 77) << "the saved values still come back";

        // The character dialog's 存檔 writes the table's own pictures, which the next run opens.
        ASSERT_TRUE(WriteCharacterTable("chars.txt"));
        EXPECT_EQ(ReadTestText("chars.txt").find(image), std::string::npos);
    }
}

// The character table's writers write the table's own rows: a save made before the table changed
// gives the game its characters, and the table file keeps every row it held; the attack table's
// move users are named after the table's rows.
TEST_F(SavedGameTest, ALoadedGameNeverDecidesTheCharacterTablesRows) {
    struct Case {
        const char* what;
        void (*editTable)();  // what the maker did to the table after the save
        const char* user1;    // the attack table's user of character 1 then
    };
    const Case cases[] = {
        {"a row added",
         [] {
             int current = 0;
             ASSERT_EQ(AppendCharacter(current), RowEdit::Done);
             EditNameInDialog(current, "dora");
         },
         "ann"},
        {"a row renamed", [] { EditNameInDialog(1, "anna"); }, "anna"},
        {"a row deleted",
         [] {
             int current = 1;
             ASSERT_EQ(DeleteCharacter(current), RowEdit::Done);
         },
         "bob"},
        {"play values only", [] { g_characters[2].exp = 999; }, "ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartWithHeroAnnAndBob());
        g_characters[2].exp = 5;
        ASSERT_TRUE(SaveGame("save\\old"));
        c.editTable();
        ASSERT_TRUE(WriteCharacterTable("chars.txt"));
        const std::vector<uint8_t> table = ReadTestFile("chars.txt");
        g_attackCharacterCount = 3;
        for (int ch = 0; ch < 3; ++ch) g_moveCount[ch] = 1;

        ASSERT_TRUE(LoadGame("save\\old.sav"));
        EXPECT_EQ(g_characterCount, 3) << "the game has the save's characters, as before";
        EXPECT_STREQ(g_characters[1].name, "ann");
        EXPECT_EQ(g_characters[2].exp, 5);
        EXPECT_TRUE(WriteCharacterTable("chars.txt"));
        EXPECT_EQ(ReadTestFile("chars.txt"), table) << "the table's rows";
        MakeMoveAnimNames();  // as the attack dialog shows its moves
        EXPECT_STREQ(g_attackMoves[1][0].user, c.user1);
        EXPECT_TRUE(WriteAttackTable("attacks.txt"));
    }
}

// A save whose character name holds a blank (a crafted file: no play changes a name) still gives
// the game that name; the table's 存檔 after it writes the table's own names.
TEST_F(SavedGameTest, ASavesNameWithABlankNeverReachesTheTableFile) {
    ASSERT_NO_FATAL_FAILURE(StartWithHeroAnnAndBob());
    const std::vector<uint8_t> table = ReadTestFile("chars.txt");
    std::strcpy(g_characters[1].name, "an n");
    ASSERT_TRUE(SaveGame("save\\blank"));
    ASSERT_TRUE(ReadCharacterTable("chars.txt"));

    ASSERT_TRUE(LoadGame("save\\blank.sav"));
    EXPECT_STREQ(g_characters[1].name, "an n");
    EXPECT_TRUE(WriteCharacterTable("chars.txt"));
    EXPECT_FALSE(Logged("white space")) << Log();
    EXPECT_EQ(ReadTestFile("chars.txt"), table);
}

// After a save of the table's characters is loaded, the game plays with the save's values and the
// table file written after an edit holds the table's rows with that edit, whether the edit is of
// a column of the table's own or of one the game changes in play.
TEST_F(SavedGameTest, AfterALoadTheCharacterTableIsWrittenWithItsOwnRowsAndTheEdit) {
    struct Case {
        const char* what;
        int32_t CharacterRecord::*column;
        int32_t value;
    };
    for (const Case& c : {Case{"attack", &CharacterRecord::attack, 250}, Case{"level", &CharacterRecord::level, 12},
                          Case{"experience", &CharacterRecord::exp, 7}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartWithHeroAnnAndBob());
        const std::vector<CharacterRecord> table(g_characters, g_characters + 3);
        g_partyRecords[0].level = 37, g_partyRecords[0].exp = 123456;
        g_partyRecords[0].hp = 77, g_partyRecords[0].hpCap = 640;
        ASSERT_TRUE(SaveGame("save\\late"));
        ASSERT_TRUE(ReadCharacterTable("chars.txt"));  // the table as the maker made it

        ASSERT_TRUE(LoadGame("save\\late.sav"));
        EXPECT_EQ(g_characters[0].exp, 123456) << "the game has the save's values";
        EditNumberInDialog(0, c.column, c.value);
        EXPECT_EQ(g_characters[0].*c.column, c.value) << "the edit reaches the game";
        EXPECT_EQ(g_characters[0].hpCap, 640);
        ASSERT_TRUE(WriteCharacterTable("chars.txt"));
        ASSERT_TRUE(WriteAttackTable("attacks.txt"));

        std::vector<CharacterRecord> want = table;
        want[0].*c.column = c.value;
        const std::vector<CharacterRecord> written = WrittenCharacterRows("chars.txt");
        ASSERT_EQ(written.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(written[i].name, want[i].name);
            EXPECT_EQ(NumberColumns(written[i]), NumberColumns(want[i])) << want[i].name;
        }
    }
}

// Debug-mode play changes the game's characters (a fight's experience stored back at a join or a
// leave, the battle tester's change of character); the table file keeps the table's values.
TEST_F(SavedGameTest, PlayInDebugModeNeverReachesTheCharacterTableFile) {
    struct Case {
        const char* what;
        void (*play)();
    };
    const Case cases[] = {
        {"a fight, then a join",
         [] {
             ResetBattleRewards();
             AddRewardExp(0, 5000);
             ApplyBattleRewards();
             ASSERT_EQ(JoinParty("ann", 1), 1);
         }},
        {"raised, then a leave",
         [] {
             RaisePartyStats();
             ASSERT_TRUE(LeaveParty("hero", 1));
         }},
        {"the battle tester's change of character",
         [] {
             ASSERT_EQ(JoinParty("CLEAR", 1), 1);
             ASSERT_EQ(JoinParty("ann", 1), 1);
             MaxOutParty();
             ASSERT_EQ(JoinParty("CLEAR", 1), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartWithHeroAnnAndBob());
        const std::vector<uint8_t> file = ReadTestFile("chars.txt");
        const std::vector<CharacterRecord> table(g_characters, g_characters + 3);
        c.play();
        bool played = false;
        for (int i = 0; i < 3; ++i) played |= NumberColumns(g_characters[i]) != NumberColumns(table[i]);
        EXPECT_TRUE(played) << "play changed the game's characters";
        ASSERT_TRUE(WriteCharacterTable("chars.txt"));
        EXPECT_EQ(ReadTestFile("chars.txt"), file);
    }
}

// A save made before the table changed gives the game its characters; the table written after it
// holds the table's rows with the edits made since the load, and a table file gone meanwhile
// keeps neither writer from writing. An edit of a row that game lacks reaches the game once a
// save that has the character is loaded, as it would have had it been made before the first load.
TEST_F(SavedGameTest, AnOlderSaveLeavesTheTableItsRowsAndTheEditsSinceTheLoad) {
    ASSERT_NO_FATAL_FAILURE(StartWithHeroAnnAndBob());
    ASSERT_TRUE(SaveGame("save\\old"));
    int current = 0;
    ASSERT_EQ(AppendCharacter(current), RowEdit::Done);
    EditNameInDialog(current, "dora");
    EXPECT_EQ(g_characterCount, 4) << "the game's characters follow the table's rows";
    ASSERT_TRUE(SaveGame("save\\four"));
    ASSERT_TRUE(WriteCharacterTable("chars.txt"));

    ASSERT_TRUE(LoadGame("save\\old.sav"));
    EXPECT_EQ(g_characterCount, 3) << "the game has the save's characters";
    EditNumberInDialog(1, &CharacterRecord::attack, 321);
    EXPECT_EQ(g_characters[1].attack, 321);
    EXPECT_TRUE(WriteCharacterTable("chars.txt"));
    EXPECT_TRUE(WriteAttackTable("attacks.txt"));
    std::vector<CharacterRecord> written = WrittenCharacterRows("chars.txt");
    ASSERT_EQ(written.size(), 4u);
    EXPECT_STREQ(written[3].name, "dora");
    EXPECT_EQ(written[1].attack, 321);

    ASSERT_TRUE(LoadGame("save\\old.sav"));
    EditNumberInDialog(1, &CharacterRecord::attack, 322);
    ASSERT_EQ(std::remove("chars.txt"), 0);
    EXPECT_FALSE(ReadCharacterTable("chars.txt"));
    EXPECT_TRUE(WriteCharacterTable("chars.txt"));
    EXPECT_TRUE(WriteAttackTable("attacks.txt"));
    written = WrittenCharacterRows("chars.txt");
    ASSERT_EQ(written.size(), 4u);
    EXPECT_STREQ(written[3].name, "dora");
    EXPECT_EQ(written[1].attack, 322);

    ASSERT_TRUE(LoadGame("save\\old.sav"));
    EditNumberInDialog(3, &CharacterRecord::attack, 444);
    ASSERT_TRUE(LoadGame("save\\four.sav"));
    ASSERT_EQ(g_characterCount, 4);
    EXPECT_STREQ(g_characters[3].name, "dora");
    EXPECT_EQ(g_characters[3].attack, 444);
}

TEST_F(SavedGameTest, DamagedFilesChangeNothing) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(1).c_str()));
    const std::vector<uint8_t> good = ReadTestFile("save\\data1.sav");
    StartAFreshGame();
    g_money = 31;
    const CharacterRecord before = g_characters[2];
    const int partySize = g_partySize;

    auto withInt = [&](size_t offset, int32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + offset, &v, 4);
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    std::vector<uint8_t> badPath = good;
    std::memcpy(badPath.data() + 39440, "..\\x.map", 9);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut at 100 bytes", cut(100)},
        {"cut inside the block", cut(20000)},
        {"cut inside the stage part", cut(kBlockSize + 100)},
        {"cut inside the map part", cut(good.size() - 10)},
        {"a byte too many", longer},
        {"party size 50", withInt(35588, 50)},
        {"a party order of 20", withInt(35596 + 4, 20)},
        {"reserve count -1", withInt(35592, -1)},
        {"501 story flags", withInt(35572, 501)},
        {"41 encounters", withInt(35660, 41)},
        {"5 battle monsters", withInt(35824, 5)},
        {"25 learned moves", withInt(2052 + 2 * 8 + 4, 25)},
        {"a learned move of 25", withInt(132 + 2 * 24 * 4, 25)},
        {"equipment beyond the weapon table", withInt(6692 + 2 * 224 + 204, 401)},
        {"a bag slot beyond two bytes", withInt(11172, 0x10000)},
        {"a grid cell showing part 4", withInt(11372, 0x401)},
        {"a registry count of 10 000", withInt(39440 + 104, 10000)},
        {"21 party placements", withInt(39440 + 100, 21)},
        {"a party member on cell 2^28", withInt(39440 + 108 + 24, 0x10000000)},
        {"a party member on row -2^31", withInt(39440 + 108 + 32 + 28, int32_t(0x80000000))},
        {"a party entry of kind 1", withInt(39440 + 108 + 20, 1)},
        {"an other entry of kind 5", withInt(39440 + 108 + 3 * 32 + 20, 5)},
        {"a held animation from frame 2^31 - 1", [&] {
             std::vector<uint8_t> b = withInt(39440 + 108 + 3 * 32 + 20, 7);
             const int32_t last = 0x7FFFFFFF;
             std::memcpy(b.data() + 39440 + 108 + 3 * 32 + 28, &last, 4);
             return b;
         }()},
        {"a map path leaving the folder", badPath},
        {"a script library leaving the folder", [&] {
             std::vector<uint8_t> b = good;
             std::memcpy(b.data() + kBlockSize + 4 + 80, "C:\\lib", 7);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile("bad.sav", c.bytes);
        EXPECT_FALSE(IsValidSavedGame(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(LoadGame("bad.sav"));
        EXPECT_EQ(g_money, 31);
        EXPECT_EQ(g_partySize, partySize);
        EXPECT_EQ(0, std::memcmp(&g_characters[2], &before, sizeof before));
        EXPECT_EQ(g_scriptVars[17], 0);
        EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_SCRIPT);
    }
    EXPECT_FALSE(LoadGame("missing.sav"));
    EXPECT_EQ(g_money, 31);
    EXPECT_TRUE(IsValidSavedGame(good.data(), good.size()));
    // An entry of a kind the world does not place is only registered: such a save loads.
    const std::vector<uint8_t> unknownKind = withInt(39440 + 108 + 4 * 32 + 20, 9);
    WriteTestFile("other.sav", unknownKind);
    EXPECT_TRUE(IsValidSavedGame(unknownKind.data(), unknownKind.size()));
    EXPECT_TRUE(LoadGame("other.sav"));
    EXPECT_EQ(g_mapWorld.OtherRegistryEntry(1).kind, 9);  // the second other entry
}

TEST_F(SavedGameTest, OutsideDebugModeASaveLoadsOnlyWhenItsStageCanBeEntered) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(3).c_str()));  // at ".\s1map"
    const std::vector<uint8_t> good = ReadTestFile("save\\data3.sav");
    std::vector<uint8_t> otherStage = good;  // one damaged byte: ".\s1mbp", of which no archive exists
    const size_t mapFolder = kBlockSize + offsetof(StageRecord, mapFolder);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&good[mapFolder])), ".\\s1map");
    otherStage[mapFolder + 5] = 'b';
    ZipWriter zip;
    AddStageFiles(zip, "s1map", "s1cod.lib", "stage1.msg");
    WriteTestFile(".\\s1map.bin", zip.finish());
    WriteTestFile("other.sav", otherStage);
    g_debugMode = 0;
    char caption[kSaveCaptionSize];

    // The stage another archive holds: it is extracted as the game loads.
    StartAFreshGame();
    g_extractedArchive[0] = 0;
    EXPECT_EQ(ReadSaveSlot("save\\data3.sav", caption), SaveSlotState::kSaved);
    ASSERT_TRUE(LoadGame("save\\data3.sav"));
    EXPECT_EQ(g_money, 1500);
    EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
    EXPECT_TRUE(TestFileExists("s1map/cod/var.cod"));

    // A stage without an archive, or with one its extraction refuses, is a damaged slot, and
    // loading it changes nothing: the current stage keeps its files.
    ZipWriter other;
    other.add("s1mbp/cod/var.cod", std::vector<uint8_t>(2000, 0));
    std::vector<uint8_t> junkAfterTheEnd = other.finish();
    junkAfterTheEnd.insert(junkAfterTheEnd.end(), {'j', 'u', 'n', 'k'});
    const struct {
        const char* what;
        std::vector<uint8_t> archive;  // none when empty
    } refused[] = {
        {"no archive", {}},
        {"junk after its end record", junkAfterTheEnd},
        {"a zip64 locator in its comment", WithComment(other.finish(), Zip64RecordAndLocator(0))},
    };
    for (const auto& [what, archive] : refused) {
        SCOPED_TRACE(what);
        std::remove(".\\s1mbp.bin");
        if (!archive.empty()) WriteTestFile(".\\s1mbp.bin", archive);
        StartAFreshGame();
        g_money = 31;
        EXPECT_EQ(ReadSaveSlot("other.sav", caption), SaveSlotState::kDamaged);
        EXPECT_STREQ(caption, "進度已損壞");
        ASSERT_FALSE(IsValidSavedGame(otherStage.data(), otherStage.size()));
        EXPECT_FALSE(LoadGame("other.sav"));
        EXPECT_EQ(g_money, 31);
        EXPECT_STREQ(g_mapFolder, ".\\s1map");
        EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
        EXPECT_TRUE(TestFileExists("s1map/cod/var.cod"));
    }

    // An archive that lists no library for the stage: the slot is damaged, and a game is not saved
    // where a script turned the map folder to that stage (its load could not enter it). An archive
    // that lists the stage's files but cannot give them whole (an entry's CRC wrong) looks saved, as
    // only the extraction finds that: the load is refused with nothing changed, what the archive
    // wrote deleted again, and the save window told why.
    ZipWriter noLibrary, badCrc;
    AddStageFiles(noLibrary, "s1mbp", "s1cod_typo.lib", "stage1.msg");
    AddStageFiles(badCrc, "s1mbp", "s1cod.lib", "stage1.msg");
    badCrc.corruptCrc(0);
    const struct {
        const char* what;
        std::vector<uint8_t> archive;
        bool looksSaved;
    } unenterable[] = {
        {"its library not in the archive", noLibrary.finish(), false},
        {"its variable file's CRC wrong", badCrc.finish(), true},
    };
    for (const auto& c : unenterable) {
        SCOPED_TRACE(c.what);
        WriteTestFile(".\\s1mbp.bin", c.archive);
        StartAFreshGame();
        g_money = 31;
        EXPECT_EQ(ReadSaveSlot("other.sav", caption), c.looksSaved ? SaveSlotState::kSaved : SaveSlotState::kDamaged);
        EXPECT_EQ(IsValidSavedGame(otherStage.data(), otherStage.size()), c.looksSaved);
        LoadFailure why = LoadFailure::kNone;
        EXPECT_FALSE(LoadGame("other.sav", &why));
        EXPECT_EQ(why, c.looksSaved ? LoadFailure::kStageNotEntered : LoadFailure::kNotValid) << "the save window says so";
        EXPECT_EQ(g_money, 31);
        EXPECT_STREQ(g_mapFolder, ".\\s1map");
        EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
        EXPECT_STREQ(g_stageRecord.library, "s1cod.lib");
        EXPECT_TRUE(TestFileExists("s1map/cod/s1cod.lib"));
        EXPECT_FALSE(TestFileExists("s1mbp/cod/var.cod"));
        if (c.looksSaved) continue;
        std::strcpy(g_mapFolder, ".\\s1mbp");  // a script's map folder, the stage not entered
        SaveFailure failure = SaveFailure::kNone;
        EXPECT_FALSE(SaveGame("save\\data4", &failure));
        EXPECT_EQ(failure, SaveFailure::kStageNotEnterable);
        EXPECT_FALSE(TestFileExists("save\\data4.sav"));
        std::strcpy(g_mapFolder, ".\\s1map");
    }
    LoadFailure why = LoadFailure::kNone;
    EXPECT_FALSE(LoadGame("none.sav", &why));
    EXPECT_EQ(why, LoadFailure::kNotValid);
    std::remove(".\\s1mbp.bin");

    // The stage extracted last needs no archive any more.
    std::remove(".\\s1map.bin");
    EXPECT_TRUE(IsValidSavedGame(good.data(), good.size()));
    g_extractedArchive[0] = 0;
    EXPECT_FALSE(IsValidSavedGame(good.data(), good.size()));

    // In Debug mode the folder is used as it lies.
    g_debugMode = 1;
    WriteStageFilesAt(".\\s1mbp", "var.cod", "s1cod.lib", "stage1.msg");
    EXPECT_TRUE(LoadGame("other.sav"));
    EXPECT_STREQ(g_mapFolder, ".\\s1mbp");
    g_extractedCount = 0;
}

TEST_F(SavedGameTest, OutsideDebugModeAGameIsSavedOnlyWhereItsStageCanBeEnteredAgain) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(3).c_str()));
    const std::vector<uint8_t> before = ReadTestFile("save\\data3.sav");
    ZipWriter zip;
    zip.add("s1map/cod/var.cod", std::vector<uint8_t>(2000, 0));
    WriteTestFile(".\\s1map.bin", zip.finish());
    g_debugMode = 0;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");
    OpenErrorLog();

    // A script's map folder of which no archive exists: a load would end the program.
    ASSERT_TRUE(SetStageMapFolder(".\\s9map"));
    g_money = 2;
    EXPECT_FALSE(SaveGame(SaveSlotName(3).c_str()));
    EXPECT_EQ(ReadTestFile("save\\data3.sav"), before);

    // With its archive there, listing the stage's files, the same game is saved and loads again.
    ZipWriter s9;
    AddStageFiles(s9, "s9map", "s1cod.lib", "stage1.msg");
    WriteTestFile(".\\s9map.bin", s9.finish());
    ASSERT_TRUE(SaveGame(SaveSlotName(3).c_str()));
    const std::vector<uint8_t> saved = ReadTestFile("save\\data3.sav");
    EXPECT_EQ(IntAt(saved, offsetof(SaveBlock, money)), 2);
    EXPECT_TRUE(IsValidSavedGame(saved.data(), saved.size()));
    CloseErrorLog();
    const std::string log = ReadTestText("error.log");
    EXPECT_NE(log.find("save\\data3.sav not saved: its stage .\\s9map could not be entered again"), std::string::npos)
        << log;
    std::strcpy(g_mapFolder, ".\\s1map");
    g_extractedArchive[0] = 0;
}

TEST_F(SavedGameTest, OutsideDebugModeAGameSavedAfterAStageEntryLoadsInTheNextRunToo) {
    PlayAGame();
    ZipWriter zip;
    AddStageFiles(zip, "s1map", "s1cod.lib", "stage1.msg");
    zip.add("s1map/big", std::string("tiny"));
    const std::vector<uint8_t> good = zip.finish();
    std::vector<uint8_t> tooLarge = good;
    SetStoredSize(tooLarge, 3, 300u << 20);
    const struct {
        const char* what;
        std::vector<uint8_t> archive;
        bool entered;  // the stage's archive is taken
    } cases[] = {
        {"an archive it takes", good, true},
        {"a zip64 locator in its comment", WithComment(good, Zip64RecordAndLocator(0)), false},
        {"an entry above the size limit", tooLarge, false},
    };
    g_debugMode = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile(".\\s1map.bin", c.archive);
        g_extractedArchive[0] = 0;
        EXPECT_EQ(LoadStage("var.cod", "s1cod.lib", "stage1.msg"), c.entered);
        std::remove("save\\data5.sav");
        EXPECT_EQ(SaveGame(SaveSlotName(5).c_str()), c.entered);
        EXPECT_EQ(TestFileExists("s1map/cod/var.cod"), c.entered);
        // The next run has extracted nothing yet: it judges the save by the stage's archive.
        g_extractedArchive[0] = 0;
        if (TestFileExists("save\\data5.sav")) {
            const std::vector<uint8_t> saved = ReadTestFile("save\\data5.sav");
            EXPECT_TRUE(IsValidSavedGame(saved.data(), saved.size()));
        }
        DeleteExtractedFiles();
    }
}

TEST_F(SavedGameTest, WithoutAThumbnailTheGameIsSavedAndTheOldThumbnailGoes) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(4).c_str()));
    ASSERT_TRUE(TestFileExists("save\\data4.vd"));
    g_money = 2;
    g_saveThumbnail.LoadFile("");  // no screen made one
    ASSERT_EQ(g_saveThumbnail.GetBuffer(), nullptr);
    EXPECT_TRUE(SaveGame(SaveSlotName(4).c_str()));
    EXPECT_EQ(IntAt(ReadTestFile("save\\data4.sav"), offsetof(SaveBlock, money)), 2);
    EXPECT_FALSE(TestFileExists("save\\data4.vd")) << "a thumbnail of another game";
    EXPECT_TRUE(SaveGame("save\\nothumb"));
    EXPECT_TRUE(TestFileExists("save\\nothumb.sav"));
    EXPECT_FALSE(TestFileExists("save\\nothumb.vd"));
}

TEST_F(SavedGameTest, UnterminatedTextsAreCutInsideTheirFields) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(2).c_str()));
    std::vector<uint8_t> b = ReadTestFile("save\\data2.sav");
    std::memset(b.data(), 'x', 80);                      // date and time
    std::memset(b.data() + 11572, 'y', 40);              // the first story flag's name
    std::memset(b.data() + 39440 + 108, 'z', 20);        // the first placement's name
    WriteTestFile("long.sav", b);
    ASSERT_TRUE(LoadGame("long.sav"));
    EXPECT_EQ(std::strlen(g_saveBlock.date), 39u);
    EXPECT_EQ(std::strlen(g_saveBlock.time), 39u);
    EXPECT_EQ(std::strlen(g_storyFlags[0].name), 39u);
    EXPECT_EQ(std::strlen(MapWorldTestAccess::PartyEntry(g_mapWorld, 0).name), 19u);
}

TEST_F(SavedGameTest, AnInterruptedSaveKeepsTheSlotsPreviousGame) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(0).c_str()));
    const std::vector<uint8_t> sav = ReadTestFile("save\\data0.sav");
    const std::vector<uint8_t> vd = ReadTestFile("save\\data0.vd");
    // The temporary file cannot be made: the save stops before anything is renamed.
    ASSERT_EQ(MakeFolder("save\\data0.sav.tmp"), MakeFolderResult::kCreated);
    g_money = 2;
    g_saveThumbnail.GetBuffer()[0] = 0xFFFF;
    EXPECT_FALSE(SaveGame(SaveSlotName(0).c_str()));
    EXPECT_EQ(ReadTestFile("save\\data0.sav"), sav);
    EXPECT_EQ(ReadTestFile("save\\data0.vd"), vd);

    // A base name in a folder that cannot be made is a failure too.
    EXPECT_FALSE(SaveGame("missing/deeper/game"));
    EXPECT_EQ(SaveSlotName(7), "save\\data7");
}

// The .sav written, then the thumbnail's write fails (a folder where its temporary file or the
// picture itself would go): the game is saved and said to be, without its picture; the old picture
// stays and the log says why.
TEST_F(SavedGameTest, AThumbnailThatCannotBeWrittenLeavesTheGameSavedAndSaysSo) {
    const struct {
        const char* base;
        const char* folder;  // made where the picture's write goes
        bool oldPictureThere;
    } cases[] = {{"save\\data0", "save\\data0.vd.tmp", true}, {"save\\data1", "save\\data1.vd", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string base = c.base;
        PlayAGame();
        OpenErrorLog();
        g_money = 1;
        ASSERT_TRUE(SaveGame(c.base));
        if (!c.oldPictureThere) {
            ASSERT_EQ(std::remove(c.folder), 0);
        }
        ASSERT_EQ(MakeFolder(c.folder), MakeFolderResult::kCreated);
        const std::vector<uint8_t> vd = c.oldPictureThere ? ReadTestFile(base + ".vd") : std::vector<uint8_t>();
        g_money = 2;
        g_saveThumbnail.GetBuffer()[0] = 0xFFFF;
        SaveFailure failure = SaveFailure::kNone;
        EXPECT_TRUE(SaveGame(c.base, &failure));
        EXPECT_EQ(failure, SaveFailure::kPictureNotWritten);
        const std::vector<uint8_t> sav = ReadTestFile(base + ".sav");
        EXPECT_TRUE(IsValidSavedGame(sav.data(), sav.size()));
        EXPECT_EQ(IntAt(sav, offsetof(SaveBlock, money)), 2) << "the slot holds the new game";
        if (c.oldPictureThere) {
            EXPECT_EQ(ReadTestFile(base + ".vd"), vd) << "the old picture stays";
        }
        CloseErrorLog();
        EXPECT_NE(ReadTestText("error.log").find(base + ".vd file write error in SaveGame(): the game was saved without it"),
                  std::string::npos);
        std::remove("error.log");
    }
}

TEST_F(SavedGameTest, ASlotsCaptionIsItsDateAndTimeWhenTheGameLoads) {
    PlayAGame();
    ASSERT_TRUE(SaveGame(SaveSlotName(6).c_str()));
    EXPECT_EQ(SaveSlotGamePath(6), "save\\data6.sav");
    EXPECT_EQ(SaveSlotThumbnailPath(6), "save\\data6.vd");
    const std::vector<uint8_t> good = ReadTestFile("save\\data6.sav");
    std::vector<uint8_t> unterminated = good;
    std::memset(unterminated.data(), '7', 80);
    std::vector<uint8_t> farMember = good;
    const int32_t far = 0x10000000;
    std::memcpy(farMember.data() + 39440 + 108 + 24, &far, 4);  // the first party entry's cell
    const std::string saved = std::string(reinterpret_cast<const char*>(good.data())) + " " +
                              reinterpret_cast<const char*>(good.data() + 40);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        SaveSlotState state;
        std::string caption;
    } cases[] = {
        {"a saved game", good, SaveSlotState::kSaved, saved},
        {"unterminated texts", unterminated, SaveSlotState::kSaved, std::string(39, '7') + " " + std::string(39, '7')},
        {"cut at 100 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 100), SaveSlotState::kDamaged,
         "進度已損壞"},
        {"cut inside the map part", std::vector<uint8_t>(good.begin(), good.end() - 1), SaveSlotState::kDamaged,
         "進度已損壞"},
        {"a party member far beyond the map", farMember, SaveSlotState::kDamaged, "進度已損壞"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile("slot.sav", c.bytes);
        char caption[kSaveCaptionSize];
        std::memset(caption, 'x', sizeof caption);
        EXPECT_EQ(ReadSaveSlot("slot.sav", caption), c.state);
        EXPECT_EQ(std::string(caption), c.caption);
    }
    char caption[kSaveCaptionSize];
    EXPECT_EQ(ReadSaveSlot("missing.sav", caption), SaveSlotState::kDamaged);
    EmptySaveSlotCaption(caption);
    EXPECT_STREQ(caption, "空白無進度");
}

TEST(SaveSlots, AClickPicksTheRowUnderThePointer) {
    const struct {
        int x, y, slot;
    } cases[] = {
        {10, 8, 0}, {195, 31, 0}, {100, 32, 1}, {100, 199, 7}, {100, 200, -1},
        {196, 50, -1}, {9, 50, -1}, {100, 7, -1}, {100, -16, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveSlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

}  // namespace
