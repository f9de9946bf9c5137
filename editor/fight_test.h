// The battle tester's choices (up to four characters and four monsters, kept for the whole run),
// the moves checked per character, and the script instructions that start its battle.
#pragma once
#include <functional>
#include <vector>

#include "gameplay/tables_records.h"
#include "world/script_files.h"

constexpr int kTestGroupCapacity = 4;

extern int g_testParty[kTestGroupCapacity];     // indexes into the attack table
extern int g_testPartyCount;
extern int g_testMonsters[kTestGroupCapacity];  // indexes into g_monsters
extern int g_testMonsterCount;
extern int g_testMoveChecks[kCharacterCapacity][kMovesPerCharacter];

// Appends a character of the attack table (or a monster of g_monsters): false, nothing changed,
// when four are chosen or the index is outside its table.
bool AddTestMember(int ch);
bool AddTestMonster(int m);
// Removes entry index of the chosen list (the later ones move up): false when there is none.
bool RemoveTestMember(int index);
bool RemoveTestMonster(int index);

// The name a character goes by in the tester and in its party instruction: the user of its first
// move ("" outside the attack table).
void TestMemberName(int ch, char (&out)[20]);

// The instructions that set up and start the test battle, in order: 37; 38 "CLEAR"; 33 "CLEAR" 1;
// per chosen character 33 <name> 1; per chosen monster 35 <name> and 38 <name>; 46.
// characterAt[i] is the party member that instruction i adds, or -1.
struct FightTestScript {
    std::vector<ScriptInstruction> records;
    std::vector<int> recordSizes;  // bytes of each record: opcode and operands
    std::vector<int> characterAt;
};
[[nodiscard]] FightTestScript BuildFightTestScript();

// Runs the test battle's instructions one by one through run; after each character joins, its
// learned moves are replaced by its checked ones (within its move count).
void RunFightTest(const std::function<int(const ScriptInstruction*)>& run);

// The checks of character ch's moves as the learned-moves dialog stores them: box i counts only
// below the character's move count.
void StoreTestMoveChecks(int ch, const bool (&checked)[kMovesPerCharacter]);
