// The stage part of a saved game: the stage record, the script variables and the trigger flags.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/big5.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/stage_music.h"
#include "world/tile_set.h"

namespace {
// Index k names tile set k + 1.
constexpr const char* kStageTileSets[] = {"TILE1", "TILE2", "TILE3", "TILE4", "TILE5"};

// The saved bytes need not hold a NUL. Each text is terminated within its own field before any of
// them is read as a string.
void TerminateRecord(StageRecord& r) {
    TerminateBig5Field(r.varFile);
    TerminateBig5Field(r.library);
    TerminateBig5Field(r.messageFile);
    TerminateBig5Field(r.mapFolder);
    TerminateBig5Field(r.musicPath);
    TerminateBig5Field(r.rememberedMusicPath);
    TerminateBig5Field(r.spare[0]);
    TerminateBig5Field(r.spare[1]);
}
}  // namespace

// The record is refreshed from the live globals and then copied raw. The 3604 bytes are the record
// at offset 0 (1348 bytes), the 500 variables at 1348 (2000 bytes) and the trigger flags at 3348
// (256 bytes).
void FillStageState(uint8_t (&bytes)[kStageStateSize]) {
    g_stageRecord.encountersOn = g_encountersOn;
    std::memcpy(g_stageRecord.mapFolder, g_mapFolder, sizeof g_stageRecord.mapFolder);
    std::memcpy(g_stageRecord.musicPath, g_currentMusicPath, kMusicTextSize);
    std::memcpy(g_stageRecord.rememberedMusicPath, g_rememberedMusicPath, kMusicTextSize);
    std::memcpy(g_stageRecord.spare, g_spareMusicTexts, sizeof g_stageRecord.spare);
    std::memcpy(bytes, &g_stageRecord, sizeof g_stageRecord);
    std::memcpy(bytes + sizeof g_stageRecord, g_scriptVars, sizeof g_scriptVars);
    std::memcpy(bytes + sizeof g_stageRecord + sizeof g_scriptVars, g_triggerFlags, sizeof g_triggerFlags);
}

bool WriteStageState(FILE* file) {
    uint8_t bytes[kStageStateSize];
    FillStageState(bytes);
    return std::fwrite(bytes, sizeof bytes, 1, file) == 1;
}

namespace {
// The record is a copy, so the caller's bytes are left as they were.
StageRecord TerminatedRecord(const uint8_t* bytes) {
    StageRecord record;
    std::memcpy(&record, bytes, sizeof record);
    TerminateRecord(record);
    return record;
}
}  // namespace

// Both music paths are held to the stage-name rule. The spare texts are not checked.
bool CheckStageState(const uint8_t* bytes) {
    StageRecord r = TerminatedRecord(bytes);
    for (const char* name : {r.varFile, r.library, r.messageFile, r.musicPath, r.rememberedMusicPath})
        if (!IsSafeStageName(name)) return false;
    return IsSafeMapFolder(r.mapFolder) && CheckStageEntry(r.mapFolder, r.varFile, r.library, r.messageFile).enterable;
}

bool RestoreStageState(const uint8_t* bytes) {
    StageRecord record = TerminatedRecord(bytes);
    // LoadStage takes its folder from g_mapFolder, so the folder in use is kept here and put back
    // if the entry is refused.
    char folderLeft[kMapFolderSize];
    std::memcpy(folderLeft, g_mapFolder, sizeof folderLeft);
    std::memcpy(g_mapFolder, record.mapFolder, sizeof g_mapFolder);
    // The archive may pass its check and still not give the stage its files.
    if (!LoadStage(record.varFile, record.library, record.messageFile)) {
        std::memcpy(g_mapFolder, folderLeft, sizeof g_mapFolder);
        return false;
    }
    // The saved variables and flags are written only after LoadStage, which sets every trigger
    // flag to 1. The saved flags therefore replace that reset.
    g_encountersOn = record.encountersOn;
    std::memcpy(g_scriptVars, bytes + sizeof record, sizeof g_scriptVars);
    std::memcpy(g_triggerFlags, bytes + sizeof record + sizeof g_scriptVars, sizeof g_triggerFlags);
    for (int k = 0; k < 5; ++k) LoadTileSet(k + 1, kStageTileSets[k]);
    std::memcpy(g_currentMusicPath, record.musicPath, kMusicTextSize);
    std::memcpy(g_rememberedMusicPath, record.rememberedMusicPath, kMusicTextSize);
    std::memcpy(g_spareMusicTexts, record.spare, sizeof g_spareMusicTexts);
    // LoadStage has already stored the three names, and this copy also brings in the rest of the
    // saved record.
    std::memcpy(&g_stageRecord, &record, sizeof record);
    RestartMusic();
    return true;
}

bool ReadStageState(FILE* file) {
    uint8_t bytes[kStageStateSize];
    // The && chain stops at the first failure, so a short read or a refused check changes nothing.
    return std::fread(bytes, sizeof bytes, 1, file) == 1 && CheckStageState(bytes) && RestoreStageState(bytes);
}
