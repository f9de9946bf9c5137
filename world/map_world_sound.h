// The sound-library calls behind the world's walking sound. The start-up installs an output over
// the sound library's digital driver (SoundLibraryWalkOutput); without one the world has no
// walking sound, as when there is no digital driver. Tests install outputs that record the calls.
#pragma once
#include "platform/sound/sound_library.h"

// A stream of the sound library; 0 when there is none.
using WalkStream = SoundStream;

class WalkSoundOutput {
public:
    virtual ~WalkSoundOutput() = default;
    // True when the digital driver is open.
    virtual bool HasDriver() = 0;
    // Opens path as a stream on the digital driver without preloading it; 0 on failure.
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

// The output over the sound library, on the driver held in driver (read at each call, so it may
// be opened after the output is installed).
class SoundLibraryWalkOutput : public WalkSoundOutput {
public:
    explicit SoundLibraryWalkOutput(const SoundDriver& driver) : driver_(driver) {}
    bool HasDriver() override;
    WalkStream OpenStream(const char* path) override;
    void SetVolume(WalkStream stream, int volume) override;
    void SetLoopCount(WalkStream stream, int loops) override;
    bool IsPlaying(WalkStream stream) override;
    void Start(WalkStream stream) override;
    void Pause(WalkStream stream, int onOff) override;
    void Close(WalkStream stream) override;

private:
    const SoundDriver& driver_;
};
