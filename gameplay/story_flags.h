// Story flags: named, keyed values that remember what happened (the world's opened treasure boxes
// are flags named by the map path, keyed by the box number).
#pragma once
#include <cstdint>

constexpr int kStoryFlagCapacity = 500;
constexpr int kStoryFlagNameSize = 40;

// One flag (48 bytes; saved games store the table raw).
struct StoryFlag {
    char name[kStoryFlagNameSize];
    int32_t key;
    int32_t value;
};
static_assert(sizeof(StoryFlag) == 48, "StoryFlag is stored raw in saved games");

extern StoryFlag g_storyFlags[kStoryFlagCapacity];
extern int g_storyFlagCount;

// The value of the first flag whose name equals name (ASCII letters in any case) and whose key
// equals key. A name is compared as the flag holds it: cut to 39 bytes at a character boundary,
// so a long map path finds the flag it made. An absent flag is added with value 0 and 0 is
// returned; with all 500 flags in use the answer is 1.
int GetStoryFlag(const char* name, int key);
// Sets the matching flag's value to 1; returns false, changing nothing, when there is none.
bool SetStoryFlag(const char* name, int key);
// No flags (a reset of the game data; a new stage empties the table as well).
void ClearStoryFlags();
