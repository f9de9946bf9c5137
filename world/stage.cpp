// Entering a stage and deleting its extracted files.
#include "world/stage.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "base/big5.h"
#include "media/error_log.h"
#include "media/video.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/script_files.h"

char g_mapFolder[kMapFolderSize] = ".\\s1map";
char g_mediaRoot[kMediaRootSize] = "";
ScriptVars g_scriptVars = {};
TriggerFlags g_triggerFlags = {};
StageRecord g_stageRecord = {};
char g_extractedArchive[kArchiveNameSize] = "";
int g_firstStageLoad = 0;
UnzipProgress g_loadProgressDrawer = nullptr;

bool IsSafeStageName(const char* name) { return !name[0] || IsSafeArchiveName(name); }
bool IsSafeMapFolder(const char* folder) { return IsSafeArchiveName(folder); }

namespace {
// Copies name, cut to the field, into field when isSafe accepts the cut name; else logs
// "<name>    <what> refused" and leaves the field as it was.
template <size_t N>
bool KeepSafeName(char (&field)[N], const char* name, bool (*isSafe)(const char*), const char* what) {
    char cut[N];
    CopyBig5Field(cut, sizeof cut, name);
    if (!isSafe(cut)) {
        LogErrorf("%s    %s refused", cut, what);
        return false;
    }
    std::memcpy(field, cut, N);
    return true;
}
}  // namespace

bool SetStageMapFolder(const char* folder) { return KeepSafeName(g_mapFolder, folder, IsSafeMapFolder, "map folder"); }
bool SetStageMessageFile(const char* name) {
    return KeepSafeName(g_stageRecord.messageFile, name, IsSafeStageName, "message file");
}

namespace {
const char* const kStageArchives[] = {"s1map.bin", "s2map.bin", "s3map.bin",   "s4map.bin",
                                      "s4_2map.bin", "s5map.bin", "s6map.bin", "s7map.bin"};

// Lists or extracts a stage archive. The game cannot go on without one: a missing archive ends
// the program with exit code 1 (its message is on the standard output already); other failures
// are logged and the stage goes on with the files that came out. Returns UnzipArchive's result.
int RunStageArchive(const char* mode, const char* archive) {
    const int result = UnzipArchive(mode, archive);
    if (result == kUnzipNoArchive) std::exit(1);
    if (result != 0) LogErrorf("%s    %s error %d", archive, mode[0] == 'l' ? "list" : "extract", result);
    return result;
}

void ArchiveOf(const char* mapFolder, char (&archive)[kArchiveNameSize]) {
    std::snprintf(archive, sizeof archive, "%s.bin", mapFolder);
}

// Outside Debug mode, entering a stage extracts its archive unless it was the last one extracted.
bool EntryExtracts(const char* archive) { return !g_debugMode && !Big5EqualNoCase(archive, g_extractedArchive); }
}  // namespace

int StageEntryRefusal(const char* mapFolder) {
    char archive[kArchiveNameSize];
    ArchiveOf(mapFolder, archive);
    return EntryExtracts(archive) ? ArchiveRefusal(archive) : 0;
}

bool CanEnterStage(const char* mapFolder) { return StageEntryRefusal(mapFolder) == 0; }

bool LoadStage(const char* varFile, const char* library, const char* messageFile) {
    StageRecord names;
    CopyBig5Field(names.varFile, sizeof names.varFile, varFile);
    CopyBig5Field(names.library, sizeof names.library, library);
    CopyBig5Field(names.messageFile, sizeof names.messageFile, messageFile);
    if (!IsSafeStageName(names.varFile) || !IsSafeStageName(names.library) || !IsSafeStageName(names.messageFile)) {
        LogErrorf("%s %s %s    stage files refused", names.varFile, names.library, names.messageFile);
        return false;
    }
    char archive[kArchiveNameSize];
    ArchiveOf(g_mapFolder, archive);
    // Asked before anything of the stage left is let go. A missing archive goes on to the listing,
    // which ends the program.
    const int refusal = StageEntryRefusal(g_mapFolder);
    if (refusal != 0 && refusal != kUnzipNoArchive) {
        LogErrorf("%s    stage not entered, archive error %d", archive, refusal);
        return false;
    }
    CloseScriptFiles();
    g_loadingImage.LoadFile("介面\\進入遊戲.vd");
    if (EntryExtracts(archive)) {
        DeleteExtractedFiles();
        g_extractedArchive[0] = 0;  // its files are gone
        SetUnzipProgress(g_loadProgressDrawer);
        // An archive the listing refuses writes nothing and is not the one extracted last: a save
        // made in its stage is judged by the archive itself, in this run as in the next.
        if (RunStageArchive("l", archive) == 0) {
            std::memcpy(g_extractedArchive, archive, sizeof archive);
            RunStageArchive("x", archive);
        }
    }
    std::memset(g_triggerFlags, 1, sizeof g_triggerFlags);
    std::memcpy(g_stageRecord.varFile, names.varFile, sizeof names.varFile);
    std::memcpy(g_stageRecord.library, names.library, sizeof names.library);
    std::memcpy(g_stageRecord.messageFile, names.messageFile, sizeof names.messageFile);
    OpenStageScriptFiles(varFile, library, messageFile);
    return true;
}

void DeleteStageFiles() {
    for (const char* archive : kStageArchives) {
        RunStageArchive("l", archive);
        DeleteExtractedFiles();
    }
    g_extractedArchive[0] = 0;
}

static_assert(sizeof kStageArchives / sizeof kStageArchives[0] == kStageArchiveCount, "the archives the quit lists");
const char* StageArchiveName(int i) { return kStageArchives[i]; }
