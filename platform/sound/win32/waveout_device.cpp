// Output through waveOut: four buffers kept queued by a thread that refills each as it finishes.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_library.h"
#include "platform/sound/win32/pcm_devices.h"

namespace {

// Four 50 ms buffers give up to 200 ms queued with the device.
constexpr int kBufferCount = 4;
constexpr int kBufferMs = 50;

class WaveOutDevice : public PcmDevice {
public:
    WaveOutDevice(HWAVEOUT handle, HANDLE done, const SoundPcmFormat& format, PcmSource& source)
        : handle_(handle), done_(done), source_(source), blockAlign_(format.blockAlign) {
        // For example, 44100 Hz gives 2205 frames, which is 8820 bytes per buffer with a block
        // align of 4.
        frames_ = format.samplesPerSec * kBufferMs / 1000;
        for (auto& b : buffers_) {
            b.data.assign(frames_ * blockAlign_, 0);
            b.header = WAVEHDR();
            b.header.lpData = reinterpret_cast<LPSTR>(b.data.data());
            b.header.dwBufferLength = DWORD(b.data.size());
            // Each header is prepared once here and reused for every write until the destructor
            // unprepares it.
            waveOutPrepareHeader(handle_, &b.header, sizeof b.header);
        }
        WAVEOUTCAPSA caps = {};
        if (waveOutGetDevCapsA(UINT_PTR(handle_), &caps, sizeof caps) == MMSYSERR_NOERROR)
            std::snprintf(name_, sizeof name_, "waveOut %s", caps.szPname);
        else
            std::snprintf(name_, sizeof name_, "waveOut");
        thread_ = std::thread([this] { Run(); });
    }

    // SetEvent wakes the thread from its wait so the join does not stall. waveOutReset hands back
    // the queued buffers, which must happen before they can be unprepared.
    ~WaveOutDevice() override {
        quit_ = true;
        SetEvent(done_);
        thread_.join();
        waveOutReset(handle_);
        for (auto& b : buffers_) waveOutUnprepareHeader(handle_, &b.header, sizeof b.header);
        waveOutClose(handle_);
        CloseHandle(done_);
    }

    const char* Name() const override { return name_; }

private:
    struct Buffer {
        std::vector<uint8_t> data;
        WAVEHDR header;
    };

    // Freshly prepared buffers are not in the queue, so the first pass renders and queues all
    // four. Later passes refill only the buffers the device has finished.
    void Run() {
        while (!quit_) {
            for (auto& b : buffers_) {
                if (b.header.dwFlags & WHDR_INQUEUE) continue;
                source_.Render(b.data.data(), frames_);
                waveOutWrite(handle_, &b.header, sizeof b.header);
            }
            // The event is auto-reset and one signal may stand for several finished buffers, which
            // is fine because each pass checks every buffer. The timeout keeps the loop running if
            // a signal is missed.
            WaitForSingleObject(done_, kBufferMs);
        }
    }

    HWAVEOUT handle_;
    HANDLE done_;
    PcmSource& source_;
    size_t blockAlign_;
    size_t frames_;
    Buffer buffers_[kBufferCount];
    char name_[128];
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<PcmDevice> OpenWaveOutDevice(int device, const SoundPcmFormat& format, PcmSource& source) {
    WAVEFORMATEX wfx = ToWaveFormat(format);
    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!done) return nullptr;
    HWAVEOUT handle = nullptr;
    UINT id = device < 0 ? WAVE_MAPPER : UINT(device);
    // With CALLBACK_EVENT the device signals done each time a buffer finishes playing, which is
    // what Run waits on.
    if (waveOutOpen(&handle, id, &wfx, DWORD_PTR(done), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(done);
        return nullptr;
    }
    return std::make_unique<WaveOutDevice>(handle, done, format, source);
}
