// The save window's slots: names, captions and the click on the list.
#include "gameplay/save_slots.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/big5.h"
#include "base/file_io.h"
#include "gameplay/saved_game.h"

namespace {
// These are window pixels: the right edge is inclusive and the bottom edge is exclusive, giving 8
// rows of 24 pixels.
constexpr int kListLeft = 10, kListRight = 195, kListTop = 8, kListBottom = 200, kRowHeight = 24;

void SetCaption(char (&caption)[kSaveCaptionSize], const char* text) { CopyBig5Field(caption, sizeof caption, text); }
}  // namespace

// Slot 3 gives "save\data3.sav" and "save\data3.vd".
std::string SaveSlotGamePath(int slot) { return SaveSlotName(slot) + ".sav"; }
std::string SaveSlotThumbnailPath(int slot) { return SaveSlotName(slot) + ".vd"; }

void EmptySaveSlotCaption(char (&caption)[kSaveCaptionSize]) { SetCaption(caption, "空白無進度"); }

SaveSlotState ReadSaveSlot(const char* path, char (&caption)[kSaveCaptionSize]) {
    std::vector<uint8_t> bytes;
    // Uses the same full check as a load, so a slot shows "kSaved" only when its game would pass
    // loading; a read failure and a failed check both give "kDamaged".
    if (!ReadWholeFile(path, bytes, kMaxSavedGameBytes) || !IsValidSavedGame(bytes.data(), bytes.size())) {
        SetCaption(caption, "進度已損壞");
        return SaveSlotState::kDamaged;
    }
    // Copied out of the raw bytes at their block offsets, then terminated, since the file's fields
    // may lack a terminator.
    char date[sizeof(SaveBlock::date)], time[sizeof(SaveBlock::time)];
    std::memcpy(date, bytes.data() + offsetof(SaveBlock, date), sizeof date);
    std::memcpy(time, bytes.data() + offsetof(SaveBlock, time), sizeof time);
    TerminateBig5Field(date);
    TerminateBig5Field(time);
    // snprintf cuts the caption to 79 bytes and always terminates it.
    std::snprintf(caption, sizeof caption, "%s %s", date, time);
    return SaveSlotState::kSaved;
}

int SaveSlotAt(int x, int y) {
    if (x < kListLeft || x > kListRight || y < kListTop || y >= kListBottom) return -1;
    // y 8 to 31 gives row 0, and y 199 gives (199 - 8) / 24 = 7, the last slot.
    return (y - kListTop) / kRowHeight;
}
