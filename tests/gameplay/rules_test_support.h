// Shared set-up of the party, bag and reward tests: the tables of TablesTest, an empty party, bag,
// grid and story-flag table, the default tunables and the generator at its first state.
#pragma once
#include <cstring>
#include <string>

#include "base/game_random.h"
#include "gameplay/battle_rules.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/rewards.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tables_test_support.h"

class RulesTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        ResetRules();
    }

    // Empty party, bag, grid, waiting lists, story flags, rewards and lines; no money; the normal
    // rule; the generator at its first state.
    static void ResetRules() {
        std::memset(g_partyRecords, 0, sizeof g_partyRecords);
        ClearParty();
        ClearItemBag();
        ClearWeaponBag();
        ClearPendingThings();
        ClearStoryFlags();
        ResetBattleRewards();
        g_money = 0;
        g_resultLineCount = 0;
        g_resultLineIndex = 0;
        g_manDeadMode = MANDEAD_NORMAL;
        SetGameRandState(1);
    }

    // Character i of the table: a plain fighter without weapons, with its name.
    static CharacterRecord& AddCharacter(const char* name) {
        CharacterRecord& r = g_characters[g_characterCount++];
        std::memset(&r, 0, sizeof r);
        std::strncpy(r.name, name, sizeof r.name - 1);
        r.level = 10, r.maxLevel = 99;
        r.hp = r.hpCap = 100, r.maxHp = 999;
        r.mp = r.mpCap = 50, r.maxMp = 500;
        r.power = 5, r.maxPower = 99;
        r.attack = 200, r.defence = 100, r.agility = 30, r.accuracy = 70, r.recovery = 150;
        r.damagePercent = 100;
        return r;
    }

    // The character table's rows become the game's characters as they are, as a read of a table
    // file holding them leaves both.
    static void UseCharactersAsTable() {
        std::memcpy(g_characterTable, g_characters, sizeof g_characterTable);
        g_characterTableCount = g_characterCount;
    }

    // Item i of the table.
    static ItemRecord& AddItemRecord(const char* name, int kind = 0) {
        ItemRecord& r = g_items[g_itemCount++];
        std::memset(&r, 0, sizeof r);
        std::strncpy(r.name, name, sizeof r.name - 1);
        r.kind = kind;
        return r;
    }

    // Weapon i of the table.
    static WeaponRecord& AddWeaponRecord(const char* name, int kind, int shape = 0) {
        WeaponRecord& r = g_weapons[g_weaponCount++];
        std::memset(&r, 0, sizeof r);
        std::strncpy(r.name, name, sizeof r.name - 1);
        r.kind = kind;
        r.shape = shape;
        return r;
    }

    static std::string Line(int i) { return g_resultLines[i]; }
};
