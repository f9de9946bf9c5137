// The sound library: a digital output driver and MP3 streams that play on it by themselves.
//
// The game calls it from its one thread; every stream is decoded and mixed on a thread of the
// driver's own. Handles are numbers that are never reused; 0 means none, and every call given a
// handle that is not (or no longer) open does nothing.
#pragma once
#include <cstdint>

// A digital output driver, or 0.
using SoundDriver = uint32_t;
// An MP3 stream on a driver, or 0.
using SoundStream = uint32_t;

// The PCM format a driver plays.
struct SoundPcmFormat {
    uint16_t formatTag = 1;  // 1: PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint32_t avgBytesPerSec = 44100;
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;
};

// The PCM format of samplesPerSec, bitsPerSample and channels, with its block size and byte rate.
SoundPcmFormat MakePcmFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, uint16_t channels);

// What a driver plays on and in which format.
struct SoundDriverInfo {
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;
    uint16_t channels = 0;
    char name[128] = {};  // the output device, e.g. "DirectSound Speakers" or "waveOut ..."
};

// Preference 15: 1 makes new drivers play through waveOut, 0 (the default) through DirectSound.
constexpr int SOUND_PREF_USE_WAVEOUT = 15;
constexpr int SOUND_PREF_COUNT = 16;

// What SoundStreamStatus reports.
enum SoundStreamState {
    SOUND_STREAM_STOPPED = 0,  // opened and not started, or paused
    SOUND_STREAM_PLAYING = 1,
    SOUND_STREAM_DONE = 2,     // played its loop count out (or not open)
};

// Results of OpenSoundDriver.
enum SoundDriverResult {
    SOUND_DRIVER_OK = 0,
    SOUND_DRIVER_NOT_STARTED = 1,  // StartSoundLibrary has not run
    SOUND_DRIVER_BAD_FORMAT = 2,   // not 8- or 16-bit PCM at 8000 to 48000 Hz, 1 or 2 channels
    SOUND_DRIVER_NO_DEVICE = 3,    // no output device accepts the format
};

// Sets the folder in which the library looks for companion files of its own (the game passes
// "win32"); kept for the run, cut at 259 bytes. Returns the folder now in force.
const char* SetSoundLibraryFolder(const char* folder);

// Starts the library: preferences to their defaults, no drivers. Returns 1 (also when it was
// already started).
int StartSoundLibrary();

// Closes every stream and driver (stopping their threads) and stops the library. Safe to call
// more than once and without a start; meant to run at program exit.
void ShutDownSoundLibrary();

// Quick mode: starts the library when it is not started and records the format wanted for
// digital sound (digital and midi are on/off switches). Every stream of the game plays on the
// driver of OpenSoundDriver, so quick mode opens no device of its own. Returns 1, or 0 for a
// format OpenSoundDriver would refuse while digital is on.
int QuickStartSound(int digital, int midi, int samplesPerSec, int bitsPerSample, int channels);

// Sets preference index (0 to SOUND_PREF_COUNT - 1) and returns its previous value; -1 for an
// index out of range (nothing set).
int SetSoundPreference(int index, int value);
// The value of preference index, or -1 for an index out of range.
int GetSoundPreference(int index);

// Opens a digital driver on output device (-1: the default one) playing format, through waveOut
// when SOUND_PREF_USE_WAVEOUT is set and DirectSound otherwise. Returns SOUND_DRIVER_OK with the
// driver in *out, or another SoundDriverResult with *out = 0.
int OpenSoundDriver(SoundDriver* out, int device, const SoundPcmFormat& format);

// Closes a driver with every stream on it.
void CloseSoundDriver(SoundDriver driver);

// Fills *out with what driver plays; false (out cleared) when it is not open.
bool DescribeSoundDriver(SoundDriver driver, SoundDriverInfo* out);

// Opens the MP3 file path as a stream on driver: stopped, volume 127, loop count 1. bufferSize
// 0 asks for the default buffering; the layer reads the whole file when it opens, whatever the
// size. Returns 0 when the driver is not open or the file cannot be read or holds no MP3 frame.
SoundStream OpenSoundStream(SoundDriver driver, const char* path, int bufferSize);

// Closes a stream; it goes silent at once.
void CloseSoundStream(SoundStream stream);

// Starts a stream: a paused stream goes on where it stopped; a stream that was never started or
// is done starts from the beginning with its loop count afresh. A playing stream is left alone.
void StartSoundStream(SoundStream stream);

// paused 1 pauses a playing stream, 0 lets a paused one go on.
void PauseSoundStream(SoundStream stream, int paused);

// Volume 0 (silent) to 127 (as decoded); values outside are clamped.
void SetSoundStreamVolume(SoundStream stream, int volume);

// How many passes from start to end the stream plays before it is done, counted since it last
// started from the beginning; 0 means without end, a negative count means 1.
void SetSoundStreamLoopCount(SoundStream stream, int count);

// One of SoundStreamState; SOUND_STREAM_DONE for a stream that is not open.
int SoundStreamStatus(SoundStream stream);
