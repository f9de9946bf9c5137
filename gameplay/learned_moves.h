// The moves each character has learned out of his list in the attack table.
//
// A learned move is stored as v = g_magicMoveStart of the character + k + 1, k being the move's
// place in the character's list counted from that start. Character indices and counts may come
// from scripts and saved games, so every operation checks them.
#pragma once
#include "gameplay/tables_records.h"

struct LearnedMoveCount {
    int top;    // first row of the spell list the battle's list view shows
    int count;  // learned moves, 0 to 24
};

extern int g_learnedMoves[kCharacterCapacity][kMovesPerCharacter];
extern LearnedMoveCount g_learnedMoveCounts[kCharacterCapacity];

// The character's learned count bounded to 0..24 (0 for a character outside the table).
int LearnedMoveTotal(int ch);

// Appends move k when the character has fewer than 24 and has not learned it yet. Returns true
// when it was appended; false when it was known already, for a character outside the table, a
// move outside his list, or a full list.
bool LearnMove(int ch, int k);
// LearnMove of the first move of the character's list (from g_magicMoveStart to his move count)
// named exactly name. False when there is none or it was not appended.
bool LearnMoveByName(int ch, const char* name);
// 1 when the character has learned move k.
int HasLearnedMove(int ch, int k);
// Forgets move k (its first entry; the later ones move up); a negative k forgets them all.
void ForgetMove(int ch, int k);
void ForgetMoveByName(int ch, const char* name);
// Every character forgets everything; tops back to 0.
void ClearLearnedMoves();
