// Saved games: "%s.sav" holds the game data block, the stage part and the map part; "%s.vd" the
// thumbnail the save window shows beside the slot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/learned_moves.h"
#include "gameplay/settings_file.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables_records.h"
#include "world/map_records.h"

// The game data block, the first 35836 bytes of a ".sav" file (little-endian, stored raw).
struct SaveBlock {
    char date[40];  // "MM/DD/YY", terminated inside the field
    char time[40];  // "HH:MM:SS", 24-hour clock
    int32_t tuning[kTuningCount];
    int32_t learnedMoves[kCharacterCapacity][kMovesPerCharacter];
    LearnedMoveCount learnedMoveCounts[kCharacterCapacity];
    CharacterRecord partyRecords[kCharacterCapacity];
    CharacterRecord characters[kCharacterCapacity];
    int32_t itemBag[50];
    int32_t weaponBag[50];
    StoryFlag storyFlags[kStoryFlagCapacity];
    int32_t storyFlagCount;
    int32_t money;
    int32_t battleMoney;
    int32_t characterCount;
    int32_t partySize;
    int32_t reserveCount;
    int32_t partyOrder[8];
    int32_t reserveOrder[8];
    int32_t encounterCount;
    int32_t encounterList[40];
    int32_t battleMonsterCount;
    int32_t encounterFlag;
    int32_t spare;  // never filled: what the buffer held
};
static_assert(sizeof(LearnedMoveCount) == 8 && sizeof(CharacterRecord) == 224, "stored raw");
static_assert(offsetof(SaveBlock, tuning) == 80 && offsetof(SaveBlock, learnedMoves) == 132 &&
              offsetof(SaveBlock, learnedMoveCounts) == 2052 && offsetof(SaveBlock, partyRecords) == 2212 &&
              offsetof(SaveBlock, characters) == 6692 && offsetof(SaveBlock, itemBag) == 11172 &&
              offsetof(SaveBlock, weaponBag) == 11372 && offsetof(SaveBlock, storyFlags) == 11572 &&
              offsetof(SaveBlock, storyFlagCount) == 35572 && offsetof(SaveBlock, money) == 35576 &&
              offsetof(SaveBlock, battleMoney) == 35580 && offsetof(SaveBlock, characterCount) == 35584 &&
              offsetof(SaveBlock, partySize) == 35588 && offsetof(SaveBlock, reserveCount) == 35592 &&
              offsetof(SaveBlock, partyOrder) == 35596 && offsetof(SaveBlock, reserveOrder) == 35628 &&
              offsetof(SaveBlock, encounterCount) == 35660 && offsetof(SaveBlock, encounterList) == 35664 &&
              offsetof(SaveBlock, battleMonsterCount) == 35824 && offsetof(SaveBlock, encounterFlag) == 35828 &&
              sizeof(SaveBlock) == 35836,
              "the game data block is stored raw");

// File offset of the map part: the block, then the stage part.
constexpr size_t kSaveMapPartOffset = 39440;
// The largest file: the map part with both registries full.
constexpr size_t kMaxSavedGameBytes =
    kSaveMapPartOffset + sizeof(MapSaveHeader) + sizeof(PlacedActor) * (kPartySize + kMaxOtherPlacements);

extern SaveBlock g_saveBlock;

// "save\data%d" for the save window's slots 0 to 7.
std::string SaveSlotName(int slot);

// What of a save SaveGame could not make.
enum class SaveFailure {
    kNone,
    kStageNotEnterable,  // refused: LoadGame could not enter the game's stage again
    kNotWritten,         // the game could not be written
    kPictureNotWritten,  // the game was saved; its thumbnail could not be written
};

// Writes "<baseName>.sav" and then "<baseName>.vd" (g_saveThumbnail), each through a temporary
// file, creating the base name's folder when it is missing. Without a thumbnail (an empty image)
// the game is saved all the same and an old "<baseName>.vd" is deleted. A stage part that
// LoadGame would refuse (a map folder whose stage cannot be entered again) is not written: that is
// logged. Returns true when the game was saved (the ".sav" written), false when it was not; a
// file not written keeps its previous contents. *failure, when given, says what was not written:
// kPictureNotWritten with true when only the thumbnail failed (logged; the old one stays).
[[nodiscard]] bool SaveGame(const char* baseName, SaveFailure* failure = nullptr);

// Why LoadGame restored nothing.
enum class LoadFailure {
    kNone,
    kNotValid,         // the file is missing, short or damaged: IsValidSavedGame refuses it
    kStageNotEntered,  // its stage's entry was refused when its archive was extracted
};

// Restores the saved game of the ".sav" file at path. The whole file is read and checked first
// (its size against the counts it holds, every count and index, the names that form paths, and
// that the stage it names can be entered); a file that is missing, short or damaged, or whose
// stage entry is refused when its archive is extracted (its files did not come out), changes
// nothing and returns false, with *failure (when given) saying which.
[[nodiscard]] bool LoadGame(const char* path, LoadFailure* failure = nullptr);
// LoadGame on a file's bytes in memory.
[[nodiscard]] bool LoadGameImage(const uint8_t* bytes, size_t size, LoadFailure* failure = nullptr);

// True when bytes hold a saved game that LoadGame would restore; of a stage whose archive the load
// would extract, the archive's whole check and its listing of the stage's files are asked (whether
// they come out whole is known only at the load). Changes nothing.
[[nodiscard]] bool IsValidSavedGame(const uint8_t* bytes, size_t size);
