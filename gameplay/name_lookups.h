// Lookups of the game tables' records by name, as scripts and screens name them.
#pragma once
#include <cstddef>

// The index of the first record (below the table's count) whose name equals name exactly
// (case-sensitive), or -1 when there is none or name is null.
int FindCharacterByName(const char* name);
int FindItemByName(const char* name);
int FindWeaponByName(const char* name);
int FindMonsterByName(const char* name);

// The picture of the first portrait entry whose key equals key exactly, copied into outPicture (a
// buffer of outSize bytes, cut at a character boundary); an empty text when none matches. Always
// true.
bool FindPortrait(const char* key, char* outPicture, size_t outSize);
