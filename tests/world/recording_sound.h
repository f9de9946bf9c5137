// A sound output for tests that records what it is asked to do.
#pragma once
#include <string>
#include <vector>

#include "world/map_world_sound.h"

// Records every call; a call on a stream it did not open is marked "BAD STREAM".
class RecordingSound : public WalkSoundOutput {
public:
    bool driver = true;
    bool opens = true;
    bool playing = false;
    std::vector<std::string> calls;

    bool HasDriver() override { return driver; }
    WalkStream OpenStream(const char* path) override {
        calls.push_back(std::string("open ") + path);
        return opens ? kToken : 0;
    }
    void SetVolume(WalkStream s, int v) override { calls.push_back(Name(s) + "volume " + std::to_string(v)); }
    void SetLoopCount(WalkStream s, int n) override { calls.push_back(Name(s) + "loops " + std::to_string(n)); }
    bool IsPlaying(WalkStream) override { return playing; }
    void Start(WalkStream s) override { calls.push_back(Name(s) + "start"); }
    void Pause(WalkStream s, int on) override { calls.push_back(Name(s) + "pause " + std::to_string(on)); }
    void Close(WalkStream s) override { calls.push_back(Name(s) + "close"); }

private:
    static constexpr WalkStream kToken = 7;
    static std::string Name(WalkStream s) { return s == kToken ? "" : "BAD STREAM "; }
};

// Installs an output for the length of a scope.
struct SoundInstalled {
    explicit SoundInstalled(WalkSoundOutput* out) { SetWalkSoundOutput(out); }
    ~SoundInstalled() { SetWalkSoundOutput(nullptr); }
};

using Calls = std::vector<std::string>;
