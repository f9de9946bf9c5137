// The DirectSound WAV player: buffer filling, the notification thread and the players' lock.
#include "media/win32/wave_player.h"

#include <cstring>
#include <initializer_list>

#include "media/sound_device.h"
#include "media/win32/riff_wave.h"

// Set by InitDirectSound and cleared by ReleaseDirectSound; while it is null, WavePlayerOpen fails
// with WAVE_PLAYER_NO_BUFFER.
IDirectSound* g_directSound = nullptr;

namespace {

// One lock for all players guards their fields between the calling thread and each player's
// notification thread.
CRITICAL_SECTION g_playerLock;
bool g_playerLockReady = false;

// Holds the players' lock for a scope (no lock before InitDirectSound: then no player opens).
class PlayerLock {
public:
    // held_ records whether the lock was entered, so the destructor leaves only what it entered.
    PlayerLock() : held_(g_playerLockReady) {
        if (held_) EnterCriticalSection(&g_playerLock);
    }
    ~PlayerLock() {
        if (held_) LeaveCriticalSection(&g_playerLock);
    }
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

private:
    bool held_;
};

// Back to the start of the data, with the counters of a new play.
bool Rewind(WavePlayer* p) {
    p->bytesFilled = 0;
    p->silenceFilled = 0;
    p->endOfData = false;
    // The counters are reset even when the data chunk cannot be found again.
    return RiffStartDataRead(p->file, &p->dataChunk, &p->riffChunk) == RIFF_OK;
}

// Fills n bytes at dst from the data: at its end the data starts over when the loop flag is set,
// else the rest is silence and the end of data is marked.
void FillPart(WavePlayer* p, BYTE* dst, DWORD n) {
    // 8-bit PCM is unsigned, so its silence is 128; wider samples are signed, so silence is 0.
    const BYTE silence = p->format->wBitsPerSample == 8 ? 128 : 0;
    DWORD done = 0;
    // rewound stops an endless loop: if a read right after a rewind yields nothing, the next short
    // read marks the end of data instead of rewinding again.
    bool rewound = false;
    while (done < n) {
        if (p->endOfData) {
            std::memset(dst + done, silence, n - done);
            p->silenceFilled += n - done;
            return;
        }
        UINT got = 0;
        RiffReadData(p->file, n - done, dst + done, &p->dataChunk, &got);
        done += got;
        p->bytesFilled += got;
        if (got > 0) rewound = false;
        if (done < n) {
            // The data ended (or cannot be read further). An empty data chunk never loops.
            if (p->loop && !rewound && RiffStartDataRead(p->file, &p->dataChunk, &p->riffChunk) == RIFF_OK)
                rewound = true;
            else p->endOfData = true;
        }
    }
}

// Fills bytes bytes of the buffer from the write offset on, under the players' lock.
void FillBuffer(WavePlayer* p, DWORD bytes) {
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0, size2 = 0;
    // The locked region may wrap past the end of the buffer; part2 then covers the start of the
    // buffer.
    HRESULT hr = p->buffer->Lock(p->writeOffset, bytes, &part1, &size1, &part2, &size2, 0);
    if (hr == DSERR_BUFFERLOST) {
        p->buffer->Restore();
        hr = p->buffer->Lock(p->writeOffset, bytes, &part1, &size1, &part2, &size2, 0);
    }
    // If the lock still fails after one restore, nothing is filled and writeOffset stays where it
    // was.
    if (FAILED(hr)) return;
    FillPart(p, static_cast<BYTE*>(part1), size1);
    if (part2) FillPart(p, static_cast<BYTE*>(part2), size2);
    p->buffer->Unlock(part1, size1, part2, size2);
    // A fill of the whole buffer brings writeOffset back to the same place.
    p->writeOffset = (p->writeOffset + bytes) % p->bufferBytes;
}

// Refills the segments the play cursor has left behind, until the data has all been played.
DWORD WINAPI StreamThreadProc(LPVOID context) {
    auto* p = static_cast<WavePlayer*>(context);
    HANDLE events[2] = {p->segmentEvent, p->stopEvent};
    for (;;) {
        DWORD woke = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        // Only the segment event continues; the stop event or a failed wait ends the thread.
        if (woke != WAIT_OBJECT_0) break;
        // The lock is held for the rest of the iteration, so StopPlayer's stop cannot fall in the
        // middle of a refill.
        PlayerLock hold;
        if (p->stopRequested) break;
        DWORD play = 0;
        if (FAILED(p->buffer->GetCurrentPosition(&play, nullptr))) continue;
        // For example, with segmentBytes 16540 and play 40000, segmentStart is 33080. With
        // writeOffset 16540, behind is 16540, which refills the segment the cursor has already
        // left.
        DWORD segmentStart = play - play % p->segmentBytes;
        DWORD behind = (segmentStart + p->bufferBytes - p->writeOffset) % p->bufferBytes;
        if (behind) FillBuffer(p, behind);
        // Once a whole buffer of silence followed the data, everything real has played.
        if (p->endOfData && p->silenceFilled >= p->bufferBytes) {
            p->buffer->Stop();
            break;
        }
    }
    // playing is cleared under the lock however the loop ended.
    PlayerLock hold;
    p->playing = false;
    return 0;
}

// Stops the buffer and the thread; rewinds the data unless the player is closing.
void StopPlayer(WavePlayer* p, bool closing) {
    if (!p->opened) return;
    {
        PlayerLock hold;
        p->stopRequested = true;
        p->buffer->Stop();
    }
    if (p->thread) {
        SetEvent(p->stopEvent);
        WaitForSingleObject(p->thread, INFINITE);
        CloseHandle(p->thread);
        p->thread = nullptr;
        p->threadId = 0;
    }
    // The events are closed and nulled, so the next play creates new ones.
    for (HANDLE* e : {&p->segmentEvent, &p->stopEvent}) {
        if (*e) CloseHandle(*e);
        *e = nullptr;
    }
    p->playing = false;
    // A static buffer is not rewound, and a closing player is released anyway.
    if (!closing && !p->staticBuffer) {
        PlayerLock hold;
        Rewind(p);
    }
}

void ReleasePlayerObjects(WavePlayer* p) {
    if (p->notify) p->notify->Release();
    if (p->buffer) p->buffer->Release();
    p->notify = nullptr;
    p->buffer = nullptr;
    RiffCloseRead(&p->file, &p->format);
}

}  // namespace

int InitDirectSound(HWND window) {
    if (!g_playerLockReady) {
        InitializeCriticalSection(&g_playerLock);
        g_playerLockReady = true;
    }
    // When a DirectSound object already exists, the call returns 1 without changes; the lock is
    // created earlier, so it exists even when creation fails.
    if (g_directSound) return 1;
    if (FAILED(DirectSoundCreate(nullptr, &g_directSound, nullptr))) {
        g_directSound = nullptr;
        return 0;
    }
    if (FAILED(g_directSound->SetCooperativeLevel(window, DSSCL_NORMAL))) {
        g_directSound->Release();
        g_directSound = nullptr;
        return 0;
    }
    return 1;
}

int WavePlayerOpen(WavePlayer* p) {
    // Opening an opened player closes it first.
    if (p->opened) WavePlayerClose(p);
    if (RiffOpenWave(p->path, &p->file, &p->format, &p->riffChunk) != RIFF_OK) return WAVE_PLAYER_FILE_ERROR;
    // nBlockAlign 0 would make the size rounding below divide by zero.
    if (p->format->wFormatTag != WAVE_FORMAT_PCM || p->format->nBlockAlign == 0) {
        ReleasePlayerObjects(p);
        return WAVE_PLAYER_NOT_PCM;
    }
    if (!Rewind(p)) {
        ReleasePlayerObjects(p);
        return WAVE_PLAYER_NO_DATA;
    }
    const DWORD align = p->format->nBlockAlign;
    if (p->staticBuffer) {
        // The bytes from the data start to the end of the file are measured, so a data chunk that
        // claims more than the file holds is refused.
        LONG here = mmioSeek(p->file, 0, SEEK_CUR);
        LONG end = mmioSeek(p->file, 0, SEEK_END);
        mmioSeek(p->file, here, SEEK_SET);
        DWORD size = p->dataChunk.cksize;
        if (size == 0 || size > kRiffMaxLoadBytes || LONG(size) > end - here) {
            ReleasePlayerObjects(p);
            return WAVE_PLAYER_NO_DATA;
        }
        // The size is cut to whole blocks, for example 1001 bytes with align 4 gives 1000; the
        // single segment is the whole buffer.
        p->bufferBytes = size - size % align;
        p->segmentBytes = p->bufferBytes;
    } else {
        // A segment is 3/16 of a second rounded up to whole blocks. For example, 22050 Hz with
        // align 4 gives 16537, rounded up to 16540, and 16 segments give 264640 bytes, about three
        // seconds.
        DWORD segment = p->format->nSamplesPerSec * 3 * align / 16;
        p->segmentBytes = (segment + align - 1) / align * align;
        p->bufferBytes = kWaveSegments * p->segmentBytes;
    }

    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    // Only streaming buffers get position notifications and the exact play cursor that the thread
    // reads.
    desc.dwFlags = DSBCAPS_CTRLVOLUME |
                   (p->staticBuffer ? DSBCAPS_STATIC : DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2);
    desc.dwBufferBytes = p->bufferBytes;
    desc.lpwfxFormat = p->format;
    if (!g_directSound || p->bufferBytes == 0 || FAILED(g_directSound->CreateSoundBuffer(&desc, &p->buffer, nullptr)) ||
        (!p->staticBuffer &&
         FAILED(p->buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&p->notify))))) {
        ReleasePlayerObjects(p);
        return WAVE_PLAYER_NO_BUFFER;
    }
    PlayerLock hold;
    p->writeOffset = 0;
    FillBuffer(p, p->bufferBytes);
    p->opened = true;
    return WAVE_PLAYER_OK;
}

void WavePlayerPlay(WavePlayer* p) {
    // With sound off, or an unopened player, nothing plays.
    if (!g_soundOn || !p->opened) return;
    // The previous play is stopped first, which ends its thread and rewinds the data.
    WavePlayerStop(p);
    PlayerLock hold;
    if (p->staticBuffer) {
        // A lost static buffer is restored, rewound, refilled and played once more.
        p->buffer->SetCurrentPosition(0);
        HRESULT hr = p->buffer->Play(0, 0, p->loop ? DSBPLAY_LOOPING : 0);
        if (hr == DSERR_BUFFERLOST && SUCCEEDED(p->buffer->Restore())) {
            Rewind(p);
            p->writeOffset = 0;
            FillBuffer(p, p->bufferBytes);
            hr = p->buffer->Play(0, 0, p->loop ? DSBPLAY_LOOPING : 0);
        }
        p->playing = SUCCEEDED(hr);
        return;
    }
    // The buffer starts from the beginning of the data.
    p->writeOffset = 0;
    FillBuffer(p, p->bufferBytes);
    p->segmentEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    p->stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DSBPOSITIONNOTIFY marks[kWaveSegments + 1];
    for (int i = 0; i < kWaveSegments; ++i) {
        // One event fires at the last byte of each segment, for example offsets 16539, 33079 and
        // so on; stopEvent fires when the buffer stops.
        marks[i].dwOffset = DWORD(i + 1) * p->segmentBytes - 1;
        marks[i].hEventNotify = p->segmentEvent;
    }
    marks[kWaveSegments].dwOffset = DSBPN_OFFSETSTOP;
    marks[kWaveSegments].hEventNotify = p->stopEvent;
    // On failure the player does not play, and the events are left for StopPlayer to close.
    if (!p->segmentEvent || !p->stopEvent || FAILED(p->notify->SetNotificationPositions(kWaveSegments + 1, marks)))
        return;
    // These flags are set before the thread starts, so it never sees a stale stop request.
    p->stopRequested = false;
    p->playing = true;
    p->thread = CreateThread(nullptr, 0, StreamThreadProc, p, 0, &p->threadId);
    if (!p->thread) {
        p->playing = false;
        return;
    }
    p->buffer->SetCurrentPosition(0);
    // The streaming buffer always loops; the thread stops it once the data has ended.
    p->buffer->Play(0, 0, DSBPLAY_LOOPING);
}

void WavePlayerStop(WavePlayer* p) { StopPlayer(p, false); }

void WavePlayerClose(WavePlayer* p) {
    StopPlayer(p, true);
    {
        PlayerLock hold;
        ReleasePlayerObjects(p);
    }
    // Everything but the caller's path and flags goes back to zero, so the player opens again.
    WavePlayer closed;
    // Zeroing everything else sets opened to false and clears all handles and offsets.
    std::memset(&closed, 0, sizeof closed);
    std::memcpy(closed.path, p->path, sizeof closed.path);
    closed.staticBuffer = p->staticBuffer;
    closed.loop = p->loop;
    *p = closed;
}

void WavePlayerToggleLoop(WavePlayer* p) {
    PlayerLock hold;
    p->loop = !p->loop;
}

void WavePlayerSetVolume(WavePlayer* p, int volume) {
    if (!p->opened) return;
    // For example, volume 400 gives 0 and volume 0 gives -4000, clamped to DirectSound's range.
    LONG level = LONG(volume) * 10 - 4000;
    if (level > DSBVOLUME_MAX) level = DSBVOLUME_MAX;
    if (level < DSBVOLUME_MIN) level = DSBVOLUME_MIN;
    PlayerLock hold;
    p->buffer->SetVolume(level);
}

void ReleaseDirectSound() {
    if (!g_playerLockReady) return;
    // The critical section is used directly here because it is deleted afterwards; from then on,
    // PlayerLock takes no lock until InitDirectSound runs again.
    EnterCriticalSection(&g_playerLock);
    if (g_directSound) g_directSound->Release();
    g_directSound = nullptr;
    LeaveCriticalSection(&g_playerLock);
    DeleteCriticalSection(&g_playerLock);
    g_playerLockReady = false;
}
