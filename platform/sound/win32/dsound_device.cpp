// Output through DirectSound: a looping secondary buffer that a thread refills behind the play
// cursor.
#include <windows.h>
#include <dsound.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_library.h"
#include "platform/sound/win32/pcm_devices.h"

namespace {

// A buffer of 250 ms is refilled about every 10 ms, so roughly 240 ms of mixed sound stays ahead
// of the play cursor.
constexpr int kBufferMs = 250;
constexpr int kRefillMs = 10;

// Called once for each enumerated device with the same 96-byte buffer, so each call overwrites the
// name. Returning FALSE stops the enumeration, so the buffer keeps the first entry that has a
// GUID, or the primary entry when there is none.
BOOL CALLBACK TakeDeviceName(LPGUID guid, LPCSTR description, LPCSTR, LPVOID context) {
    // The first entry (no GUID) is the primary driver; the device behind it follows.
    auto* name = static_cast<char*>(context);
    std::snprintf(name, 96, "%s", description ? description : "");
    return guid == nullptr;
}

class DirectSoundDevice : public PcmDevice {
public:
    // The whole buffer is mixed before Play, and the thread is started last, so Run begins with
    // written at 0, one full buffer ahead.
    DirectSoundDevice(IDirectSound* sound, IDirectSoundBuffer* buffer, DWORD bytes, const SoundPcmFormat& format,
                      PcmSource& source, const char* name)
        : sound_(sound), buffer_(buffer), bytes_(bytes), blockAlign_(format.blockAlign), source_(source) {
        std::snprintf(name_, sizeof name_, "%s", name);
        Fill(0, bytes_);
        buffer_->Play(0, 0, DSBPLAY_LOOPING);
        thread_ = std::thread([this] { Run(); });
    }

    // The thread is joined before Stop and Release, so it never touches a released buffer.
    ~DirectSoundDevice() override {
        quit_ = true;
        thread_.join();
        buffer_->Stop();
        buffer_->Release();
        sound_->Release();
    }

    const char* Name() const override { return name_; }

private:
    // Mixes bytes bytes into the buffer from offset on (wrapping round).
    void Fill(DWORD offset, DWORD bytes) {
        void* part1 = nullptr;
        void* part2 = nullptr;
        DWORD size1 = 0, size2 = 0;
        // Lock returns two parts when the range wraps past the buffer's end, and each part is
        // rendered as a whole number of frames.
        HRESULT hr = buffer_->Lock(offset, bytes, &part1, &size1, &part2, &size2, 0);
        if (hr == DSERR_BUFFERLOST) {
            buffer_->Restore();
            hr = buffer_->Lock(offset, bytes, &part1, &size1, &part2, &size2, 0);
        }
        // On a failed lock nothing is mixed for this range.
        if (FAILED(hr)) return;
        source_.Render(static_cast<uint8_t*>(part1), size1 / blockAlign_);
        if (part2) source_.Render(static_cast<uint8_t*>(part2), size2 / blockAlign_);
        buffer_->Unlock(part1, size1, part2, size2);
    }

    void Run() {
        DWORD written = 0;  // where the next mixed byte goes; the whole buffer was filled ahead
        while (!quit_) {
            Sleep(kRefillMs);
            DWORD play = 0;
            if (FAILED(buffer_->GetCurrentPosition(&play, nullptr))) continue;
            // The distance from written forward to the play cursor, wrapping round. For example,
            // with a 22048-byte buffer, written at 20000 and play at 2000, it is 4048: 2048 bytes
            // at the end and 2000 at the start, after which written becomes 2000.
            DWORD free = (play + bytes_ - written) % bytes_;
            free -= free % blockAlign_;
            // Equal cursors mean there is nothing to write yet.
            if (free == 0) continue;
            Fill(written, free);
            written = (written + free) % bytes_;
        }
    }

    IDirectSound* sound_;
    IDirectSoundBuffer* buffer_;
    DWORD bytes_;
    DWORD blockAlign_;
    PcmSource& source_;
    char name_[128];
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<PcmDevice> OpenDirectSoundDevice(const SoundPcmFormat& format, PcmSource& source) {
    IDirectSound* sound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr))) return nullptr;
    // SetCooperativeLevel needs a window, so the desktop is used when no window is in the
    // foreground.
    HWND window = GetForegroundWindow();
    if (!window) window = GetDesktopWindow();
    DSCAPS caps = {};
    caps.dwSize = sizeof caps;
    if (FAILED(sound->SetCooperativeLevel(window, DSSCL_NORMAL)) || FAILED(sound->GetCaps(&caps))) {
        sound->Release();
        return nullptr;
    }

    WAVEFORMATEX wfx = ToWaveFormat(format);
    // The frame count is rounded down before it is multiplied, so the size is a whole number of
    // frames. For example, 44100 Hz with a block align of 4 gives 11025 * 4 = 44100 bytes.
    DWORD bytes = format.samplesPerSec * kBufferMs / 1000 * format.blockAlign;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    // GLOBALFOCUS keeps the buffer audible when the program loses focus, and GETCURRENTPOSITION2
    // gives the more accurate play cursor that Run relies on.
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &wfx;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) {
        sound->Release();
        return nullptr;
    }

    char device[96] = "";
    DirectSoundEnumerateA(TakeDeviceName, device);
    char name[128];
    std::snprintf(name, sizeof name, "DirectSound %s%s", device, (caps.dwFlags & DSCAPS_EMULDRIVER) ? " (Emulated)" : "");
    // The device takes over both the interface and the buffer and releases them in its destructor.
    return std::make_unique<DirectSoundDevice>(sound, buffer, bytes, format, source, name);
}
