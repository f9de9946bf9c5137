// The editor's picture tables of a map folder: the NPC pictures of "%s\ini\npc.ini" and the A16
// animations of "%s\ini\a16.ini", which the object panel and the object dialogs offer.
//
// npc.ini: whitespace-separated Big5 tokens: the row count, then per row a number (ignored), the
// name, the picture file, two integers. a16.ini: the row count, then per row a number (ignored),
// the name, the animation file. At most 200 rows are kept; reading stops at the end of the text
// or at a row that breaks the format, keeping the rows before it. A name longer than 19 bytes or
// a file longer than 39 bytes is refused (the row is skipped, with a line in "error.log").
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kPictureTableCapacity = 200;

struct NpcPicture {
    char name[20];
    char file[40];
    int32_t spare[2];  // read and kept, not used
};

struct A16Picture {
    char name[20];
    char file[40];
};

extern NpcPicture g_npcImages[kPictureTableCapacity];
extern int g_npcImageCount;
extern int g_npcImageIndex;  // the selected row, 0 after reading
extern A16Picture g_a16Images[kPictureTableCapacity];
extern int g_a16ImageCount;
extern int g_a16ImageIndex;

// Empties both tables, then reads them from the ini folder of g_mapFolder; a missing file leaves
// its table empty. The selected rows go back to 0.
void ReadMapObjectTables();
// The readers over a file's bytes in memory (each empties its table first).
void LoadNpcTableText(const uint8_t* data, size_t size);
void LoadA16TableText(const uint8_t* data, size_t size);

// The first row whose file equals file, ASCII letters ignoring case; -1 when none.
[[nodiscard]] int FindNpcImage(const char* file);
[[nodiscard]] int FindA16Image(const char* file);
