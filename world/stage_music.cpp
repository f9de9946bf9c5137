// The stage's background music.
#include "world/stage_music.h"

#include <cstdio>

#include "world/map_world_sound.h"

// FillStageState copies these three texts into the stage record for a saved game, and
// RestoreStageState copies them back before calling RestartMusic.
char g_currentMusicPath[kMusicTextSize] = {};
char g_rememberedMusicPath[kMusicTextSize] = {};
char g_spareMusicTexts[2][kMusicTextSize] = {};
SoundStream g_musicStream = 0;
int g_musicOn = 1;

namespace {
// RestartMusic gives this volume to every stream it opens. The loop count is set only when
// g_musicOn is 1, so ResumeMusic starts a stream that was opened with music off without a loop
// count.
constexpr int kMusicVolume = 100;
constexpr int kMusicLoops = 5000;
}  // namespace

void PauseMusic() {
    WalkSoundOutput* out = GetWalkSoundOutput();
    if (g_musicStream && out) out->Pause(g_musicStream, 1);
}

void ResumeMusic() {
    WalkSoundOutput* out = GetWalkSoundOutput();
    if (g_musicStream && out && g_musicOn) out->Start(g_musicStream);
}

void RestartMusic() {
    WalkSoundOutput* out = GetWalkSoundOutput();
    if (!out) return;
    // The old stream is closed and zeroed before the driver check, so with no driver no stream is
    // left.
    if (g_musicStream) {
        out->Pause(g_musicStream, 1);
        out->Close(g_musicStream);
        g_musicStream = 0;
    }
    if (!out->HasDriver()) return;
    char path[kMediaRootSize + kMusicTextSize];
    // The buffer holds a full media root (63 characters) plus a full music path (255 characters)
    // and the NUL.
    std::snprintf(path, sizeof path, "%s%s", g_mediaRoot, g_currentMusicPath);
    g_musicStream = out->OpenStream(path);
    if (!g_musicStream) return;
    out->SetVolume(g_musicStream, kMusicVolume);
    if (!g_musicOn) return;
    out->SetLoopCount(g_musicStream, kMusicLoops);
    out->Start(g_musicStream);
}
