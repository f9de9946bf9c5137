// The stage: the map folder every stage path is formed from, the stage record kept in saved
// games, the script variables and trigger flags, entering a stage (its archive extracted while
// the loading screen shows the progress, its script files opened) and deleting the extracted
// files again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "media/stage_archive.h"
#include "world/map_records.h"

constexpr int kMapFolderSize = 80;
constexpr int kStageNameSize = 80;
constexpr int kMusicTextSize = 256;

// The current map folder, initially ".\s1map"; paths "%s.bin" (archive), "%s\cod\%s" (script
// files), "%s\tile\%s.cel" and ".tab", "%s\%s" (maps). Set by the title screen's new game, script
// ops 44 and 45 and a restored saved game.
extern char g_mapFolder[kMapFolderSize];
// True for a stage file name (variable, library and message file) or a music path that stays
// inside the game's folder: empty, or a relative path IsSafeArchiveName accepts (no drive, no
// leading "\" or "/", so no "\\host", no ".." component). A saved game holding another is damaged.
[[nodiscard]] bool IsSafeStageName(const char* name);
// True for a map folder inside the game's folder: a name IsSafeArchiveName accepts. An empty one
// would put "\tile\" and the maps at the drive's root.
[[nodiscard]] bool IsSafeMapFolder(const char* folder);
// Sets g_mapFolder to folder (cut to its field) when the cut name is a safe map folder, so that
// every saved game keeps a folder it can load again; otherwise logs "<folder>    map folder
// refused" and keeps the folder it had. Returns true when set.
bool SetStageMapFolder(const char* folder);
// Keeps name (cut to its field) as the stage record's message file when the cut name is a safe
// stage name; otherwise logs "<name>    message file refused" and keeps the one it had. Returns
// true when kept.
[[nodiscard]] bool SetStageMessageFile(const char* name);
// Placed before the music and battle-sound paths ("%s%s"); empty.
constexpr int kMediaRootSize = 64;
extern char g_mediaRoot[kMediaRootSize];

// Script variable v is entry v; read from the stage's variable file.
using ScriptVars = int32_t[500];
extern ScriptVars g_scriptVars;
// Entry n - 1 enables script n (1 enabled, 0 disabled); all 1 after a stage load.
using TriggerFlags = uint8_t[kScriptCount];
extern TriggerFlags g_triggerFlags;

// The stage part of a saved game, stored raw (1348 bytes, little-endian). Every text is a
// NUL-terminated Big5 field.
struct StageRecord {
    int32_t encountersOn;                     // copy of g_encountersOn
    char varFile[kStageNameSize];             // e.g. "var.cod"
    char library[kStageNameSize];             // e.g. "s1cod.lib"
    char messageFile[kStageNameSize];         // e.g. "stage1.msg"
    char mapFolder[kMapFolderSize];
    char musicPath[kMusicTextSize];           // current music
    char rememberedMusicPath[kMusicTextSize];
    char spare[2][kMusicTextSize];            // saved and restored, otherwise unused
};
static_assert(sizeof(StageRecord) == 1348, "the stage record is stored raw");
extern StageRecord g_stageRecord;

// "%s.bin" of the map folder last extracted; empty at start and after the stage files were
// deleted (the title screen's new game empties it too, so the first stage is extracted again).
constexpr int kArchiveNameSize = kMapFolderSize + 8;
extern char g_extractedArchive[kArchiveNameSize];
// 0 at start; the title screen's new game sets it to 1. Nothing reads it.
extern int g_firstStageLoad;

// The loading screen's progress callback, installed by the program's start-up (none in tests).
extern UnzipProgress g_loadProgressDrawer;

// What a stage entry met: enterable, or why not. Neither an archive error nor a file named: the
// names of the stage's files were refused.
struct StageVerdict {
    bool enterable = false;
    int archiveError = 0;   // the archive is missing (kUnzipNoArchive), refused whole, or did not extract whole
    std::string stageFile;  // else the stage file ("%s\cod\%s") that is not there or its reader refuses
};

// Enters the stage of g_mapFolder. Outside Debug mode, when the folder's archive differs (ignoring
// case) from the one extracted last, the archive is checked whole (ArchiveRefusal), then listed
// and extracted aside (ExtractArchiveStaged) with the loading screen's progress; the stage's
// variable, library and message files are then read from what the extraction wrote for
// "%s\cod\%s" (outside Debug mode always from what came out of the archive, in Debug mode from the
// folder as it lies), each as its reader takes it. Only then are the new files put in place
// (PlaceStagedFiles, replacing the files of their names) and the stage left let go: the last
// archive's files the new one does not hold too are deleted and the new one recorded as extracted
// last, every trigger flag set, the three names kept in the stage record (cut to their fields) and
// the three files opened.
// An entry refused, logged ("<archive>    stage not entered, archive error <n>", or "...,
// <stage file> not in the archive" / "not read"), changes nothing of the stage it would leave (its
// open script files, its extracted files and their listing, the stage record, the trigger flags)
// nor any other file of the working folder, whatever names the refused archive holds: what it
// wrote aside is deleted again, and new files that cannot all be put in place are taken back
// (archive error kUnzipNotPlaced). So are names that are not safe stage names (every saved game
// keeps names it can load). A missing archive is refused as well.
[[nodiscard]] StageVerdict EnterStage(const char* varFile, const char* library, const char* messageFile);
// EnterStage's verdict alone: true when the stage was entered.
[[nodiscard]] bool LoadStage(const char* varFile, const char* library, const char* messageFile);
// What entering the stage of mapFolder with these files would meet, changing and logging nothing:
// names that are not safe stage names are refused; outside Debug mode an archive other than the one
// extracted last is asked for its whole check and for a listing that holds the stage's three files
// (whether they come out whole is known only once they came out, by EnterStage); otherwise the
// three files are read as EnterStage reads them.
[[nodiscard]] StageVerdict CheckStageEntry(const char* mapFolder, const char* varFile, const char* library,
                                           const char* messageFile);

// Deletes every file that the eight stage archives hold, "s1map.bin" to "s7map.bin" with
// "s4_2map.bin", and empties g_extractedArchive. A missing archive ends the program with exit
// code 1 (the files of the archives before it are deleted): the title's quit ends it anyway.
void DeleteStageFiles();
// The eight stage archives' names ("s1map.bin" first), in the order DeleteStageFiles lists them;
// i from 0 to kStageArchiveCount - 1.
constexpr int kStageArchiveCount = 8;
const char* StageArchiveName(int i);

// The stage part's size in a saved game: the record, the variables and the trigger flags.
constexpr size_t kStageStateSize = sizeof(StageRecord) + sizeof(ScriptVars) + sizeof(TriggerFlags);
static_assert(kStageStateSize == 3604, "the stage part is stored raw");

// Fills bytes with the stage part of a saved game: the stage record (after copying the encounters
// switch, the map folder and the four music texts into it), the script variables and the trigger
// flags.
void FillStageState(uint8_t (&bytes)[kStageStateSize]);
// Writes the stage part FillStageState makes. Returns false when the write failed.
[[nodiscard]] bool WriteStageState(FILE* file);

// Reads the stage part of a saved game, enters its stage (LoadStage), puts the saved variables
// and flags over the stage's own, loads tile sets 1 to 5 ("TILE1" to "TILE5"), restores the music
// texts and restarts the music. Every text of the record is terminated within its field before
// use. A part that cannot be read whole, that CheckStageState refuses, or whose stage entry is
// refused, changes nothing and returns false.
[[nodiscard]] bool ReadStageState(FILE* file);

// True when the stage part in bytes (kStageStateSize of them) names script files and music paths
// (empty ones pass) and a map folder inside the game's folder and a stage that can be entered
// (CheckStageEntry). Changes nothing.
[[nodiscard]] bool CheckStageState(const uint8_t* bytes);
// ReadStageState on a stage part already read into memory (kStageStateSize bytes) that
// CheckStageState took; false, with nothing changed, when the entry is refused.
[[nodiscard]] bool RestoreStageState(const uint8_t* bytes);
