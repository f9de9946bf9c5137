// The DirectSound WAV player: a file played from a static buffer, or streamed through a
// three-second buffer that a notification thread refills segment by segment.
#pragma once
#include <windows.h>
#include <dsound.h>
#include <mmsystem.h>

// WavePlayerOpen results besides 0.
enum WavePlayerResult : int {
    WAVE_PLAYER_OK = 0,
    WAVE_PLAYER_FILE_ERROR = -100,
    WAVE_PLAYER_NOT_PCM = -101,
    WAVE_PLAYER_NO_BUFFER = -102,
    WAVE_PLAYER_NO_DATA = -103,
};

constexpr int kWaveSegments = 16;

// One player. The caller sets path, staticBuffer and loop before WavePlayerOpen; the rest belongs
// to the player and is zeroed when it closes.
struct WavePlayer {
    char path[MAX_PATH];
    MMCKINFO riffChunk;
    MMCKINFO dataChunk;  // cksize counts the data bytes not yet read
    HMMIO file;
    WAVEFORMATEX* format;
    IDirectSoundBuffer* buffer;
    IDirectSoundNotify* notify;
    DWORD bufferBytes;
    DWORD segmentBytes;
    DWORD writeOffset;    // where the next refill writes
    DWORD bytesFilled;    // data bytes put into the buffer so far
    DWORD silenceFilled;  // silence bytes put in since the data ended
    bool opened;
    bool playing;
    bool staticBuffer;
    bool loop;
    bool stopRequested;
    bool endOfData;
    HANDLE thread;
    DWORD threadId;
    HANDLE segmentEvent;
    HANDLE stopEvent;
};

// The player's DirectSound object, or null.
extern IDirectSound* g_directSound;

// Creates the players' lock and the DirectSound object on the default device, cooperative with
// window. Returns 1, or 0 when DirectSound cannot be had.
int InitDirectSound(HWND window);

// Opens player->path: a PCM wave file, into a static buffer of the whole data or a streaming
// buffer of 16 segments filled from the start. Returns 0 or a WavePlayerResult.
int WavePlayerOpen(WavePlayer* player);

// Plays an opened player from the start (looping when its loop flag is set); does nothing when
// g_soundOn is 0. A streamed player stops by itself once all its data has played.
void WavePlayerPlay(WavePlayer* player);

// Stops a player and its thread (waiting for the thread) and rewinds its data.
void WavePlayerStop(WavePlayer* player);

// Stops and releases everything of a player and zeroes it, all but its path and its static and
// loop flags, so that it can be opened again.
void WavePlayerClose(WavePlayer* player);

// Switches the loop flag.
void WavePlayerToggleLoop(WavePlayer* player);

// Sets the buffer volume to volume x 10 - 4000 hundredths of a decibel, within what DirectSound
// accepts (-10000 to 0).
void WavePlayerSetVolume(WavePlayer* player, int volume);

// Releases g_directSound and the players' lock; does nothing when InitDirectSound never ran, and
// may run more than once.
void ReleaseDirectSound();
