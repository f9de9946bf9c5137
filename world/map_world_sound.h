// The sound-library calls behind the world's walking sound. The Win32 shell installs an output
// over the sound library's digital driver; without one the world has no walking sound, as when
// there is no digital driver.
#pragma once

// A stream handle of the sound library; null when there is none.
using WalkStream = void*;

class WalkSoundOutput {
public:
    virtual ~WalkSoundOutput() = default;
    // True when the digital driver is open.
    virtual bool HasDriver() = 0;
    // Opens path as a stream on the digital driver without preloading it; null on failure.
    virtual WalkStream OpenStream(const char* path) = 0;
    virtual void SetVolume(WalkStream stream, int volume) = 0;
    virtual void SetLoopCount(WalkStream stream, int loops) = 0;
    // True while the stream plays (a paused or finished stream is not playing).
    virtual bool IsPlaying(WalkStream stream) = 0;
    virtual void Start(WalkStream stream) = 0;
    // Pauses (onOff 1) or resumes (0) the stream.
    virtual void Pause(WalkStream stream, int onOff) = 0;
    virtual void Close(WalkStream stream) = 0;
};

// Installs the output (not owned; null removes it). The world keeps its stream across changes, so
// install before MapWorld::OpenWalkSound.
void SetWalkSoundOutput(WalkSoundOutput* output);
WalkSoundOutput* GetWalkSoundOutput();

// The volume of sound effects and the walking sound, 0 to 127.
extern int g_effectVolume;
