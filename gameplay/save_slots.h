// The save window's eight slots: their file names, the caption each shows, and which slot a
// click on the list picks.
#pragma once
#include <string>

constexpr int kSaveSlotCount = 8;
// A caption: the date and time texts of a saved game (each at most 39 bytes) joined by a space.
constexpr int kSaveCaptionSize = 80;

// "save\data%d.sav" and "save\data%d.vd" of a slot.
std::string SaveSlotGamePath(int slot);
std::string SaveSlotThumbnailPath(int slot);

// What a slot's file holds.
enum class SaveSlotState {
    kEmpty,    // no file: "空白無進度"
    kSaved,    // a saved game that loads: its date and time
    kDamaged,  // a file that cannot be read or would not load: "進度已損壞"
};

// Reads the saved game at path and writes the caption its slot shows (always terminated).
SaveSlotState ReadSaveSlot(const char* path, char (&caption)[kSaveCaptionSize]);
// The caption of a slot without a file.
void EmptySaveSlotCaption(char (&caption)[kSaveCaptionSize]);

// The slot listed at (x, y) of the save window, or -1: rows of 24 pixels from y 8 to 199 between
// x 10 and 195.
int SaveSlotAt(int x, int y);
