// MapWorld: the looping walking sound, through the installed sound output.
#include "world/map_world.h"
#include "world/map_world_sound.h"

int g_effectVolume = 100;

namespace {
WalkSoundOutput* g_walkSoundOutput = nullptr;
constexpr int kWalkSoundLoops = 5000;
}  // namespace

void SetWalkSoundOutput(WalkSoundOutput* output) { g_walkSoundOutput = output; }
WalkSoundOutput* GetWalkSoundOutput() { return g_walkSoundOutput; }

void MapWorld::OpenWalkSound() {
    walkStream_ = nullptr;
    WalkSoundOutput* out = g_walkSoundOutput;
    if (!out || !out->HasDriver()) return;
    walkStream_ = out->OpenStream("soundmp3\\walk.mp3");
    if (!walkStream_) return;
    out->SetVolume(walkStream_, g_effectVolume);
    out->SetLoopCount(walkStream_, kWalkSoundLoops);
}

void MapWorld::CloseWalkSound() {
    if (!walkStream_ || !g_walkSoundOutput) return;
    g_walkSoundOutput->Pause(walkStream_, 1);
    g_walkSoundOutput->Close(walkStream_);
    walkStream_ = nullptr;
}

void MapWorld::StartWalkSound() {
    if (walkStream_ && g_walkSoundOutput && !g_walkSoundOutput->IsPlaying(walkStream_))
        g_walkSoundOutput->Start(walkStream_);
}

void MapWorld::PauseWalkSound() {
    if (walkStream_ && g_walkSoundOutput) g_walkSoundOutput->Pause(walkStream_, 1);
}
