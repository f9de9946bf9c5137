// Story flags.
#include "gameplay/story_flags.h"

#include <cstring>

#include "base/big5.h"

// Zero-initialised. Names are held raw in fixed 40-byte fields.
StoryFlag g_storyFlags[kStoryFlagCapacity] = {};
int g_storyFlagCount = 0;

namespace {
// The stored count, clamped to 0 to kStoryFlagCapacity, so a count outside that range never makes
// a loop index past g_storyFlags.
int FlagCount() {
    return g_storyFlagCount < 0 ? 0 : (g_storyFlagCount > kStoryFlagCapacity ? kStoryFlagCapacity : g_storyFlagCount);
}

// The index of the matching flag, or -1; field receives name as a flag holds it.
int FindFlag(const char* name, int key, char (&field)[kStoryFlagNameSize]) {
    // field is filled before the search, so the lookup compares the same cut form that
    // GetStoryFlag stores. A null name counts as empty.
    CopyBig5Field(field, sizeof field, name ? name : "");
    for (int i = 0, n = FlagCount(); i < n; ++i) {
        StoryFlag& f = g_storyFlags[i];
        char held[kStoryFlagNameSize + 1];
        // The held name is copied and terminated so that the comparison stops within the 40 bytes,
        // even when a stored name fills them.
        std::memcpy(held, f.name, kStoryFlagNameSize);
        held[kStoryFlagNameSize] = '\0';
        if (f.key == key && Big5EqualNoCase(held, field)) return i;
    }
    return -1;
}
}  // namespace

int GetStoryFlag(const char* name, int key) {
    char field[kStoryFlagNameSize];
    int at = FindFlag(name, key, field);
    if (at >= 0) return g_storyFlags[at].value;
    int n = FlagCount();
    if (n >= kStoryFlagCapacity) return 1;
    StoryFlag& f = g_storyFlags[n];
    std::memcpy(f.name, field, sizeof f.name);
    f.key = key;
    f.value = 0;
    g_storyFlagCount = n + 1;
    return 0;
}

bool SetStoryFlag(const char* name, int key) {
    char field[kStoryFlagNameSize];
    int at = FindFlag(name, key, field);
    // SetStoryFlag never adds a flag: a GetStoryFlag call with the same name and key must come
    // first.
    if (at < 0) return false;
    g_storyFlags[at].value = 1;
    return true;
}

void ClearStoryFlags() {
    std::memset(g_storyFlags, 0, sizeof g_storyFlags);
    g_storyFlagCount = 0;
}
