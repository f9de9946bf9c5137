// The battle tester's choices and the script instructions of its battle.
#include <cstdint>
#include <cstring>

#include "editor/fight_test.h"
#include "gameplay/learned_moves.h"
#include "gameplay/tables.h"

// The tester's choices stay in these globals between runs of the battle.
int g_testParty[kTestGroupCapacity] = {};
int g_testPartyCount = 0;
int g_testMonsters[kTestGroupCapacity] = {};
int g_testMonsterCount = 0;
int g_testMoveChecks[kCharacterCapacity][kMovesPerCharacter] = {};

namespace {
bool AddTo(int* list, int& count, int index, int tableCount) {
    // Refuses a full list, a corrupt negative count and an index outside the table. The table
    // sizes come from AttackCharacters() and Monsters(), which cap the loaded counts at their
    // capacities.
    if (count < 0 || count >= kTestGroupCapacity || index < 0 || index >= tableCount) return false;
    list[count++] = index;
    return true;
}

bool RemoveFrom(int* list, int& count, int index) {
    if (index < 0 || index >= count) return false;
    // Later entries move up by one. Removing index 0 from {5,7,9} gives {7,9} with count 2.
    for (int i = index; i + 1 < count; ++i) list[i] = list[i + 1];
    --count;
    return true;
}

int AttackCharacters() { return g_attackCharacterCount < kCharacterCapacity ? g_attackCharacterCount : kCharacterCapacity; }
int Monsters() { return g_monsterCount < kMonsterCapacity ? g_monsterCount : kMonsterCapacity; }

void PutI32(ScriptInstruction& r, int at, int32_t v) {
    // Writes v little-endian. For example, 37 becomes the bytes 37, 0, 0, 0, and -1 becomes 255,
    // 255, 255, 255.
    for (int i = 0; i < 4; ++i) r.bytes[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// A record of opcode, a 20-byte name (when given) and a flag (when withFlag).
void Add(FightTestScript& s, int32_t op, const char* name, bool withFlag, int32_t flag, int character) {
    // The record starts zeroed. strncpy copies at most 19 bytes, so byte 23 stays a terminating
    // zero and any unused name bytes stay 0.
    ScriptInstruction r{};
    PutI32(r, 0, op);
    // The size grows from 4 (opcode only) to 24 (with a name) to 28 (with a flag). A flag is still
    // written at offset 24 when there is no name.
    int size = 4;
    if (name) {
        std::strncpy(reinterpret_cast<char*>(r.bytes + 4), name, 19);
        size = 24;
    }
    if (withFlag) {
        PutI32(r, 24, flag);
        size = 28;
    }
    s.records.push_back(r);
    s.recordSizes.push_back(size);
    s.characterAt.push_back(character);
}
}  // namespace

bool AddTestMember(int ch) { return AddTo(g_testParty, g_testPartyCount, ch, AttackCharacters()); }
bool AddTestMonster(int m) { return AddTo(g_testMonsters, g_testMonsterCount, m, Monsters()); }
bool RemoveTestMember(int index) { return RemoveFrom(g_testParty, g_testPartyCount, index); }
bool RemoveTestMonster(int index) { return RemoveFrom(g_testMonsters, g_testMonsterCount, index); }

void TestMemberName(int ch, char (&out)[20]) {
    // Clearing out first makes every rejected ch give an empty name.
    std::memset(out, 0, sizeof out);
    if (ch < 0 || ch >= AttackCharacters()) return;
    std::memcpy(out, g_attackMoves[ch][0].user, sizeof g_attackMoves[ch][0].user);
    // Forces a terminator in the last byte of the user field, however full the source is.
    out[sizeof g_attackMoves[ch][0].user - 1] = 0;
}

FightTestScript BuildFightTestScript() {
    FightTestScript s;
    Add(s, 37, nullptr, false, 0, -1);
    Add(s, 38, "CLEAR", false, 0, -1);
    Add(s, 33, "CLEAR", true, 1, -1);
    for (int i = 0; i < g_testPartyCount && i < kTestGroupCapacity; ++i) {
        const int ch = g_testParty[i];
        // A chosen character that no longer lies inside the shrunken attack table is skipped
        // silently.
        if (ch < 0 || ch >= AttackCharacters()) continue;
        char name[20];
        TestMemberName(ch, name);
        Add(s, 33, name, true, 1, ch);
    }
    for (int i = 0; i < g_testMonsterCount && i < kTestGroupCapacity; ++i) {
        const int m = g_testMonsters[i];
        if (m < 0 || m >= Monsters()) continue;
        char name[20] = {};
        // Takes the first 20 bytes of the monster's name and forces a terminator at byte 19.
        std::memcpy(name, g_monsters[m].name, sizeof name);
        name[19] = 0;
        Add(s, 35, name, false, 0, -1);
        Add(s, 38, name, false, 0, -1);
    }
    Add(s, 46, nullptr, false, 0, -1);
    return s;
}

void RunFightTest(const std::function<int(const ScriptInstruction*)>& run) {
    const FightTestScript s = BuildFightTestScript();
    // run's return value is ignored, and the script is rebuilt on every call, so it uses the
    // current choices.
    for (size_t i = 0; i < s.records.size(); ++i) {
        run(&s.records[i]);
        const int ch = s.characterAt[i];
        if (ch < 0) continue;
        // Only after an instruction that adds a party member: all of that character's learned
        // moves are forgotten, then each checked move is learned again.
        ForgetMove(ch, -1);
        for (int k = 0; k < kMovesPerCharacter; ++k)
            if (g_testMoveChecks[ch][k]) LearnMove(ch, k);
    }
}

void StoreTestMoveChecks(int ch, const bool (&checked)[kMovesPerCharacter]) {
    if (ch < 0 || ch >= kCharacterCapacity) return;
    const int moves = g_moveCount[ch];
    // Checks at or past g_moveCount[ch] are stored as 0. With 3 moves and every box checked, the
    // stored row starts 1,1,1 and the rest are 0.
    for (int i = 0; i < kMovesPerCharacter; ++i) g_testMoveChecks[ch][i] = (i < moves && checked[i]) ? 1 : 0;
}
