// Fuzz target: the editor's npc.ini and a16.ini readers on the same bytes; every kept row has
// terminated fields and the counts stay within the tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/map_object_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadNpcTableText(data, size);
    LoadA16TableText(data, size);
    if (g_npcImageCount < 0 || g_npcImageCount > kPictureTableCapacity) std::abort();
    if (g_a16ImageCount < 0 || g_a16ImageCount > kPictureTableCapacity) std::abort();
    for (int i = 0; i < g_npcImageCount; ++i)
        if (!std::memchr(g_npcImages[i].name, 0, sizeof g_npcImages[i].name) ||
            !std::memchr(g_npcImages[i].file, 0, sizeof g_npcImages[i].file) || FindNpcImage(g_npcImages[i].file) > i)
            std::abort();
    for (int i = 0; i < g_a16ImageCount; ++i)
        if (!std::memchr(g_a16Images[i].file, 0, sizeof g_a16Images[i].file) || FindA16Image(g_a16Images[i].file) > i)
            std::abort();
    return 0;
}
