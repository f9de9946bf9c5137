// MapWorld: the looping walking sound, through the installed sound output.
#include "world/map_world.h"
#include "world/map_world_sound.h"

// Read only when the stream is opened, so a later change does not reach a stream already open; the
// header gives its range as 0 to 127.
int g_effectVolume = 100;

namespace {
// Not owned; while null, every walking-sound method returns without a call.
WalkSoundOutput* g_walkSoundOutput = nullptr;
// The loop count given to each opened stream, so one stream can serve many walks, with Start and
// Pause switching it on and off.
constexpr int kWalkSoundLoops = 5000;
}  // namespace

void SetWalkSoundOutput(WalkSoundOutput* output) { g_walkSoundOutput = output; }
WalkSoundOutput* GetWalkSoundOutput() { return g_walkSoundOutput; }

// The handle is zeroed first, so a missing output, a missing driver or a failed open leaves no
// stream, and the other walking-sound methods then do nothing.
void MapWorld::OpenWalkSound() {
    walkStream_ = 0;
    WalkSoundOutput* out = g_walkSoundOutput;
    if (!out || !out->HasDriver()) return;
    walkStream_ = out->OpenStream("soundmp3\\walk.mp3");
    if (!walkStream_) return;
    out->SetVolume(walkStream_, g_effectVolume);
    out->SetLoopCount(walkStream_, kWalkSoundLoops);
}

// Pauses the stream before closing it, then zeroes the handle so later Start and Pause calls are
// skipped.
void MapWorld::CloseWalkSound() {
    if (!walkStream_ || !g_walkSoundOutput) return;
    g_walkSoundOutput->Pause(walkStream_, 1);
    g_walkSoundOutput->Close(walkStream_);
    walkStream_ = 0;
}

// UpdateActors calls this on every tick the player is moving; the IsPlaying test issues Start only
// for a stream that is paused, finished or not yet started.
void MapWorld::StartWalkSound() {
    if (walkStream_ && g_walkSoundOutput && !g_walkSoundOutput->IsPlaying(walkStream_))
        g_walkSoundOutput->Start(walkStream_);
}

void MapWorld::PauseWalkSound() {
    if (walkStream_ && g_walkSoundOutput) g_walkSoundOutput->Pause(walkStream_, 1);
}

// driver_ is a reference, so this reads the driver's value at each call.
bool SoundLibraryWalkOutput::HasDriver() { return driver_ != 0; }
WalkStream SoundLibraryWalkOutput::OpenStream(const char* path) { return OpenSoundStream(driver_, path, 0); }
void SoundLibraryWalkOutput::SetVolume(WalkStream stream, int volume) { SetSoundStreamVolume(stream, volume); }
void SoundLibraryWalkOutput::SetLoopCount(WalkStream stream, int loops) { SetSoundStreamLoopCount(stream, loops); }
bool SoundLibraryWalkOutput::IsPlaying(WalkStream stream) { return SoundStreamStatus(stream) == SOUND_STREAM_PLAYING; }
void SoundLibraryWalkOutput::Start(WalkStream stream) { StartSoundStream(stream); }
void SoundLibraryWalkOutput::Pause(WalkStream stream, int onOff) { PauseSoundStream(stream, onOff); }
void SoundLibraryWalkOutput::Close(WalkStream stream) { CloseSoundStream(stream); }
