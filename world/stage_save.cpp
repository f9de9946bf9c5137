// The stage part of a saved game: the stage record, the script variables and the trigger flags.
#include <cstring>

#include "base/big5.h"
#include "world/pending_parts.h"
#include "world/stage.h"
#include "world/stage_music.h"
#include "world/tile_set.h"

namespace {
constexpr const char* kStageTileSets[] = {"TILE1", "TILE2", "TILE3", "TILE4", "TILE5"};

// Terminates a text field read from a file within its size, never splitting a two-byte character.
template <size_t N>
void TerminateField(char (&field)[N]) {
    field[N - 1] = 0;
    char copy[N];
    CopyBig5Field(copy, N, field);
    std::memcpy(field, copy, N);
}

void TerminateRecord(StageRecord& r) {
    TerminateField(r.varFile);
    TerminateField(r.library);
    TerminateField(r.messageFile);
    TerminateField(r.mapFolder);
    TerminateField(r.musicPath);
    TerminateField(r.rememberedMusicPath);
    TerminateField(r.spare[0]);
    TerminateField(r.spare[1]);
}
}  // namespace

bool WriteStageState(FILE* file) {
    g_stageRecord.encountersOn = g_encountersOn;
    std::memcpy(g_stageRecord.mapFolder, g_mapFolder, sizeof g_stageRecord.mapFolder);
    std::memcpy(g_stageRecord.musicPath, g_currentMusicPath, kMusicTextSize);
    std::memcpy(g_stageRecord.rememberedMusicPath, g_rememberedMusicPath, kMusicTextSize);
    std::memcpy(g_stageRecord.spare, g_spareMusicTexts, sizeof g_stageRecord.spare);
    return std::fwrite(&g_stageRecord, sizeof g_stageRecord, 1, file) == 1 &&
           std::fwrite(g_scriptVars, sizeof g_scriptVars, 1, file) == 1 &&
           std::fwrite(g_triggerFlags, sizeof g_triggerFlags, 1, file) == 1;
}

bool ReadStageState(FILE* file) {
    StageRecord record;
    ScriptVars vars;
    TriggerFlags flags;
    if (std::fread(&record, sizeof record, 1, file) != 1 || std::fread(vars, sizeof vars, 1, file) != 1 ||
        std::fread(flags, sizeof flags, 1, file) != 1)
        return false;
    TerminateRecord(record);

    g_encountersOn = record.encountersOn;
    std::memcpy(g_mapFolder, record.mapFolder, sizeof g_mapFolder);
    LoadStage(record.varFile, record.library, record.messageFile);
    std::memcpy(g_scriptVars, vars, sizeof vars);
    std::memcpy(g_triggerFlags, flags, sizeof flags);
    for (int k = 0; k < 5; ++k) LoadTileSet(k + 1, kStageTileSets[k]);
    std::memcpy(g_currentMusicPath, record.musicPath, kMusicTextSize);
    std::memcpy(g_rememberedMusicPath, record.rememberedMusicPath, kMusicTextSize);
    std::memcpy(g_spareMusicTexts, record.spare, sizeof g_spareMusicTexts);
    std::memcpy(&g_stageRecord, &record, sizeof record);
    RestartMusic();
    return true;
}
