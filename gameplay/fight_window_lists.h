// What the battle's command bar lists and draws, without its window: the learned moves and the
// battle items as list entries, the bar widths and the ailment marks.
#pragma once
#include <vector>

#include "common/gruser_list.h"

// Item kinds usable in battle: restorative, thrown weapon, antidote, monster weakener, protector.
bool IsBattleItemKind(int kind);

// The learned moves of character ch: one entry per learned value v (not 0), in order, with the
// move's icon - 1, the move index v - 1 as value and number 0. Values outside the character's
// list are left out.
std::vector<GrUserListEntry> BattleMoveEntries(int ch);

// The bag slots holding battle items: icon - 1, the bag slot as value, the count as number.
std::vector<GrUserListEntry> BattleItemEntries();

// The width of an 80-pixel bar for value out of cap: at least 1, at most 80 (1 for a cap of 0
// or less).
int FightBarWidth(int value, int cap);

// The ailment marks: bit 1, 2, 4 and 8 of ailments give a mark at these x positions, y 92.
constexpr int kFightAilmentBits[4] = {1, 2, 4, 8};
constexpr int kFightAilmentMarkX[4] = {100, 126, 152, 178};
constexpr int kFightAilmentMarkY = 92;
