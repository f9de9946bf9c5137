// Saved games: filling and emptying the game data block, and the ".sav" and ".vd" files.
#include "gameplay/saved_game.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "base/big5.h"
#include "base/file_io.h"
#include "base/file_system.h"
#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "media/error_log.h"
#include "media/video.h"
#include "world/app_globals.h"
#include "world/map_world.h"
#include "world/stage.h"

SaveBlock g_saveBlock;

namespace {

static_assert(sizeof(SaveBlock::itemBag) == sizeof g_itemBag && sizeof(SaveBlock::weaponBag) == sizeof g_weaponBag &&
                  sizeof(SaveBlock::partyOrder) == sizeof g_partyOrder &&
                  sizeof(SaveBlock::reserveOrder) == sizeof g_reserveOrder &&
                  sizeof(SaveBlock::encounterList) == sizeof g_encounterList,
              "the block's tables match the game's");
static_assert(sizeof(SaveBlock) + kStageStateSize == kSaveMapPartOffset, "the map part follows the stage part");

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

void FillDateAndTime(SaveBlock& b) {
#if defined(_WIN32)
    _tzset();
#else
    tzset();
#endif
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    std::memset(b.date, 0, sizeof b.date);
    std::memset(b.time, 0, sizeof b.time);
    if (!local) return;
    std::strftime(b.date, sizeof b.date, "%m/%d/%y", local);
    std::strftime(b.time, sizeof b.time, "%H:%M:%S", local);
}

void FillSaveBlock(SaveBlock& b) {
    FillDateAndTime(b);
    std::memcpy(b.tuning, g_tuning, sizeof b.tuning);
    std::memcpy(b.learnedMoves, g_learnedMoves, sizeof b.learnedMoves);
    std::memcpy(b.learnedMoveCounts, g_learnedMoveCounts, sizeof b.learnedMoveCounts);
    std::memcpy(b.partyRecords, g_partyRecords, sizeof b.partyRecords);
    std::memcpy(b.characters, g_characters, sizeof b.characters);
    std::memcpy(b.itemBag, g_itemBag, sizeof b.itemBag);
    std::memcpy(b.weaponBag, g_weaponBag, sizeof b.weaponBag);
    std::memcpy(b.storyFlags, g_storyFlags, sizeof b.storyFlags);
    b.storyFlagCount = g_storyFlagCount;
    b.money = g_money;
    b.battleMoney = g_battleMoney;
    b.characterCount = g_characterCount;
    b.partySize = g_partySize;
    b.reserveCount = g_reserveCount;
    std::memcpy(b.partyOrder, g_partyOrder, sizeof b.partyOrder);
    std::memcpy(b.reserveOrder, g_reserveOrder, sizeof b.reserveOrder);
    b.encounterCount = g_encounterCount;
    std::memcpy(b.encounterList, g_encounterList, sizeof b.encounterList);
    b.battleMonsterCount = g_battleMonsterCount;
    b.encounterFlag = g_encounterFlag;
}

bool IsValidRecord(const CharacterRecord& r) {
    for (int32_t e : r.equipment)
        if (!InRange(e, 0, kWeaponCapacity)) return false;
    return true;
}

bool IsValidBlock(const SaveBlock& b) {
    if (!InRange(b.characterCount, 0, kCharacterCapacity) || !InRange(b.partySize, 0, kPartyCapacity) ||
        !InRange(b.reserveCount, 0, kReserveCapacity) || !InRange(b.storyFlagCount, 0, kStoryFlagCapacity) ||
        !InRange(b.encounterCount, 0, 40) || !InRange(b.battleMonsterCount, 0, 4))
        return false;
    for (int i = 0; i < b.partySize; ++i)
        if (!InRange(b.partyOrder[i], 0, kCharacterCapacity - 1)) return false;
    for (int i = 0; i < b.reserveCount; ++i)
        if (!InRange(b.reserveOrder[i], 0, kCharacterCapacity - 1)) return false;
    for (int i = 0; i < b.encounterCount; ++i)
        if (!InRange(b.encounterList[i], 0, kMonsterCapacity - 1)) return false;
    for (int c = 0; c < kCharacterCapacity; ++c) {
        const LearnedMoveCount& n = b.learnedMoveCounts[c];
        if (!InRange(n.count, 0, kMovesPerCharacter) || !InRange(n.top, 0, kMovesPerCharacter)) return false;
        for (int j = 0; j < n.count; ++j)
            if (!InRange(b.learnedMoves[c][j], 1, kMovesPerCharacter)) return false;
        if (!IsValidRecord(b.partyRecords[c]) || !IsValidRecord(b.characters[c])) return false;
    }
    // Bag slots and grid cells hold two bytes: an index and a count (or the part of the weapon).
    for (int32_t v : b.itemBag)
        if (v & ~0xFFFF) return false;
    for (int32_t v : b.weaponBag)
        if ((v & ~0xFFFF) || ((v >> 8) & 0xFF) > 3) return false;
    return true;
}

void TerminateTexts(SaveBlock& b) {
    TerminateBig5Field(b.date);
    TerminateBig5Field(b.time);
    for (CharacterRecord* table : {b.partyRecords, b.characters})
        for (int c = 0; c < kCharacterCapacity; ++c) {
            TerminateBig5Field(table[c].name);
            TerminateBig5Field(table[c].image);
        }
    for (StoryFlag& f : b.storyFlags) TerminateBig5Field(f.name);
}

// The columns the character table defines stay as the table in memory has them. The picture is
// one of them (nothing in play changes it), so a saved game never names a file the game opens,
// not even through the character table written after it.
void KeepTableColumns(CharacterRecord& r, const CharacterRecord& table) {
    std::memcpy(r.image, table.image, sizeof r.image);
    r.levelCost = table.levelCost;
    r.maxLevel = table.maxLevel;
    r.hpCost = table.hpCost;
    r.maxHp = table.maxHp;
    r.powerCost = table.powerCost;
    r.maxPower = table.maxPower;
    r.mpCost = table.mpCost;
    r.maxMp = table.maxMp;
    r.attack = table.attack;
    r.defence = table.defence;
    r.agility = table.agility;
    r.accuracy = table.accuracy;
    r.recovery = table.recovery;
}

// The record whose table columns character c keeps: its row of the character table, or for a
// character the table does not have, the game's as it is.
const CharacterRecord& TableColumnsOf(int c) {
    return c < g_characterTableCount ? g_characterTable[c] : g_characters[c];
}

// Party slot i is the record of character partyOrder[i] when the game was saved: it takes that
// character's table columns, not those of whoever holds slot i now.
void RestoreRecords(SaveBlock& b) {
    for (int i = 0; i < kCharacterCapacity; ++i) {
        const CharacterRecord& table = i < b.partySize ? TableColumnsOf(b.partyOrder[i]) : g_partyRecords[i];
        KeepTableColumns(b.partyRecords[i], table);
    }
    for (int c = 0; c < kCharacterCapacity; ++c) KeepTableColumns(b.characters[c], TableColumnsOf(c));
    std::memcpy(g_partyRecords, b.partyRecords, sizeof g_partyRecords);
    std::memcpy(g_characters, b.characters, sizeof g_characters);
}

void EmptySaveBlock(SaveBlock& b) {
    std::memcpy(g_tuning, b.tuning, sizeof b.tuning);
    std::memcpy(g_learnedMoves, b.learnedMoves, sizeof b.learnedMoves);
    std::memcpy(g_learnedMoveCounts, b.learnedMoveCounts, sizeof b.learnedMoveCounts);
    RestoreRecords(b);
    std::memcpy(g_itemBag, b.itemBag, sizeof b.itemBag);
    std::memcpy(g_weaponBag, b.weaponBag, sizeof b.weaponBag);
    std::memcpy(g_storyFlags, b.storyFlags, sizeof b.storyFlags);
    g_storyFlagCount = b.storyFlagCount;
    g_money = b.money;
    g_battleMoney = b.battleMoney;
    g_characterCount = b.characterCount;
    g_partySize = b.partySize;
    g_reserveCount = b.reserveCount;
    std::memcpy(g_partyOrder, b.partyOrder, sizeof b.partyOrder);
    std::memcpy(g_reserveOrder, b.reserveOrder, sizeof b.reserveOrder);
    g_encounterCount = b.encounterCount;
    std::memcpy(g_encounterList, b.encounterList, sizeof b.encounterList);
    g_battleMonsterCount = b.battleMonsterCount;
    g_encounterFlag = b.encounterFlag;
    std::memcpy(&g_saveBlock, &b, sizeof b);
}

// The block of a saved game, its texts terminated; null when bytes do not hold a valid one.
std::unique_ptr<SaveBlock> CheckedBlock(const uint8_t* bytes, size_t size) {
    if (size < kSaveMapPartOffset) return nullptr;
    auto block = std::make_unique<SaveBlock>();
    std::memcpy(block.get(), bytes, sizeof(SaveBlock));
    TerminateTexts(*block);
    if (!IsValidBlock(*block) || !CheckStageState(bytes + sizeof(SaveBlock)) ||
        !MapWorld::IsValidState(bytes + kSaveMapPartOffset, size - kSaveMapPartOffset))
        return nullptr;
    return block;
}

// Creates the folder of a base name such as "save\data3" when it is missing.
bool MakeBaseFolder(const std::string& baseName) {
    const size_t cut = baseName.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0) return true;
    const MakeFolderResult made = MakeFolder(baseName.substr(0, cut).c_str());
    return made == MakeFolderResult::kCreated || made == MakeFolderResult::kExists;
}

}  // namespace

std::string SaveSlotName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "save\\data%d", slot);
    return name;
}

bool IsValidSavedGame(const uint8_t* bytes, size_t size) { return CheckedBlock(bytes, size) != nullptr; }

bool SaveGame(const char* baseName, SaveFailure* failure) {
    SaveFailure ignored;
    SaveFailure& why = failure ? *failure : ignored;
    why = SaveFailure::kNotWritten;
    const std::string base = baseName;
    if (!MakeBaseFolder(base)) return false;
    std::vector<uint8_t> thumbnail;
    const bool pictured = g_saveThumbnail.SaveFileImage(0, 0, -1, thumbnail);
    FillSaveBlock(g_saveBlock);
    uint8_t stage[kStageStateSize];
    FillStageState(stage);
    if (!CheckStageState(stage)) {
        LogErrorf("%s.sav not saved: its stage %s could not be entered again", baseName, g_mapFolder);
        why = SaveFailure::kStageNotEnterable;
        return false;
    }
    AtomicFileWriter sav((base + ".sav").c_str());
    if (!sav.write(&g_saveBlock, sizeof g_saveBlock) || !sav.write(stage, sizeof stage) ||
        !g_mapWorld.SaveState(sav.stream()) || !sav.commit())
        return false;
    why = SaveFailure::kNone;  // the game is saved, whatever becomes of its picture
    const std::string vd = base + ".vd";
    if (!pictured) {  // no screen made a thumbnail: the one there shows another game
        DeleteFileAt(vd.c_str());
    } else if (!WriteWholeFile(vd.c_str(), thumbnail.data(), thumbnail.size())) {
        LogErrorf("%s file write error in SaveGame(): the game was saved without it", vd.c_str());
        why = SaveFailure::kPictureNotWritten;
    }
    return true;
}

bool LoadGame(const char* path, LoadFailure* failure) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes, kMaxSavedGameBytes)) return LoadGameImage(bytes.data(), bytes.size(), failure);
    if (failure) *failure = LoadFailure::kNotValid;
    return false;
}

bool LoadGameImage(const uint8_t* bytes, size_t size, LoadFailure* failure) {
    LoadFailure ignored;
    LoadFailure& why = failure ? *failure : ignored;
    why = LoadFailure::kNotValid;
    std::unique_ptr<SaveBlock> block = CheckedBlock(bytes, size);
    if (!block) return false;
    // The saved stage first: an entry refused there (its files did not come out) changes nothing.
    if (!RestoreStageState(bytes + sizeof(SaveBlock))) {
        why = LoadFailure::kStageNotEntered;
        return false;
    }
    why = LoadFailure::kNone;
    EmptySaveBlock(*block);
    RepairTuning();  // a zero divisor from the file would divide by zero later
    RecomputePartyStats();
    return g_mapWorld.LoadState(bytes + kSaveMapPartOffset, size - kSaveMapPartOffset);
}
