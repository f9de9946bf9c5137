// The sound library's calls: start-up, preferences, drivers and the stream handles over the mixer.
#include "platform/sound/sound_library.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/sound/sound_backend.h"
#include "platform/sound/stream_mixer.h"

namespace {

struct DriverRecord {
    // The mixer gets the same format the device plays, so what it renders fits the device's
    // buffer.
    explicit DriverRecord(const SoundPcmFormat& f) : format(f), mixer(f) {}
    SoundPcmFormat format;
    SoundMixer mixer;
    std::unique_ptr<PcmDevice> device;  // destroyed first, so its thread stops before the mixer goes
};

// Drivers and streams draw numbers from one counter, so a stream never has the number of a driver.
struct SoundLibrary {
    bool started = false;
    int preferences[SOUND_PREF_COUNT] = {};
    char folder[260] = {};
    SoundPcmFormat quickFormat;
    // Starts at 1 because 0 means none; it is never lowered, not even by ShutDownSoundLibrary, so
    // no number is reused.
    uint32_t nextHandle = 1;
    std::map<SoundDriver, std::unique_ptr<DriverRecord>> drivers;
    // Each stream maps to the record whose mixer holds it; these pointers must be removed before
    // their record is destroyed.
    std::map<SoundStream, DriverRecord*> streams;
};

// Never destroyed: callers may still close streams from their own static destructors at exit.
SoundLibrary& Library() {
    static SoundLibrary* library = new SoundLibrary;
    return *library;
}

DriverRecord* FindDriver(SoundDriver driver) {
    auto it = Library().drivers.find(driver);
    return it == Library().drivers.end() ? nullptr : it->second.get();
}

DriverRecord* DriverOfStream(SoundStream stream) {
    auto it = Library().streams.find(stream);
    return it == Library().streams.end() ? nullptr : it->second;
}

// The bounds OpenSoundDriver and QuickStartSound accept: 8000 to 48000 Hz, 8 or 16 bits, 1 or 2
// channels.
bool IsPlayableFormat(int samplesPerSec, int bitsPerSample, int channels) {
    return samplesPerSec >= 8000 && samplesPerSec <= 48000 && (bitsPerSample == 8 || bitsPerSample == 16) &&
           (channels == 1 || channels == 2);
}

}  // namespace

// Derives block size and byte rate: 22050 Hz, 16 bits, 2 channels gives blockAlign 4 and
// avgBytesPerSec 88200.
SoundPcmFormat MakePcmFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, uint16_t channels) {
    SoundPcmFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = samplesPerSec;
    f.bitsPerSample = bitsPerSample;
    f.blockAlign = uint16_t(bitsPerSample / 8 * channels);
    f.avgBytesPerSec = samplesPerSec * f.blockAlign;
    return f;
}

const char* SetSoundLibraryFolder(const char* folder) {
    // snprintf cuts the copy at 259 bytes plus the terminator; a null folder is stored as an empty
    // string.
    std::snprintf(Library().folder, sizeof Library().folder, "%s", folder ? folder : "");
    return Library().folder;
}

int StartSoundLibrary() {
    SoundLibrary& lib = Library();
    // A second start returns here, before the reset, so preferences set since the first start are
    // kept.
    if (lib.started) return 1;
    std::memset(lib.preferences, 0, sizeof lib.preferences);
    lib.started = true;
    return 1;
}

void ShutDownSoundLibrary() {
    SoundLibrary& lib = Library();
    // Streams go first because they point into the driver records; clearing drivers then destroys
    // each device before its mixer and streams.
    lib.streams.clear();
    lib.drivers.clear();
    lib.started = false;
}

int QuickStartSound(int digital, int midi, int samplesPerSec, int bitsPerSample, int channels) {
    // With digital off the format is not checked, but it is still recorded.
    if (digital && !IsPlayableFormat(samplesPerSec, bitsPerSample, channels)) return 0;
    StartSoundLibrary();
    Library().quickFormat = MakePcmFormat(uint32_t(samplesPerSec), uint16_t(bitsPerSample), uint16_t(channels));
    return 1;
}

int SetSoundPreference(int index, int value) {
    if (index < 0 || index >= SOUND_PREF_COUNT) return -1;
    int previous = Library().preferences[index];
    Library().preferences[index] = value;
    return previous;
}

int GetSoundPreference(int index) {
    if (index < 0 || index >= SOUND_PREF_COUNT) return -1;
    return Library().preferences[index];
}

int OpenSoundDriver(SoundDriver* out, int device, const SoundPcmFormat& format) {
    *out = 0;
    SoundLibrary& lib = Library();
    if (!lib.started) return SOUND_DRIVER_NOT_STARTED;
    // Only tag, rate, bits and channels are read; the caller's block size and byte rate are
    // recomputed on the next line.
    if (format.formatTag != 1 || !IsPlayableFormat(int(format.samplesPerSec), format.bitsPerSample, format.channels))
        return SOUND_DRIVER_BAD_FORMAT;
    SoundPcmFormat f = MakePcmFormat(format.samplesPerSec, format.bitsPerSample, format.channels);

    // The record is on the heap before the device opens, so the mixer the device pulls from keeps
    // its address when the record moves into the map.
    auto record = std::make_unique<DriverRecord>(f);
    record->device = OpenPcmDevice(device, f, lib.preferences[SOUND_PREF_USE_WAVEOUT] != 0, record->mixer);
    // Failure destroys the record and takes no number from the counter.
    if (!record->device) return SOUND_DRIVER_NO_DEVICE;
    SoundDriver handle = lib.nextHandle++;
    lib.drivers[handle] = std::move(record);
    *out = handle;
    return SOUND_DRIVER_OK;
}

void CloseSoundDriver(SoundDriver driver) {
    SoundLibrary& lib = Library();
    auto it = lib.drivers.find(driver);
    if (it == lib.drivers.end()) return;
    // Drops the handles of this driver's streams so none is left pointing at the record about to
    // be destroyed.
    for (auto s = lib.streams.begin(); s != lib.streams.end();) {
        if (s->second == it->second.get()) s = lib.streams.erase(s);
        else ++s;
    }
    lib.drivers.erase(it);
}

bool DescribeSoundDriver(SoundDriver driver, SoundDriverInfo* out) {
    *out = SoundDriverInfo();
    DriverRecord* record = FindDriver(driver);
    if (!record) return false;
    out->samplesPerSec = record->format.samplesPerSec;
    out->bitsPerSample = record->format.bitsPerSample;
    out->channels = record->format.channels;
    // Truncated to fit the 128-byte name.
    std::snprintf(out->name, sizeof out->name, "%s", record->device->Name());
    return true;
}

SoundStream OpenSoundStream(SoundDriver driver, const char* path, int bufferSize) {
    DriverRecord* record = FindDriver(driver);
    if (!record) return 0;
    // The file is read, indexed and given a decoder here on the caller's thread; only the finished
    // stream is handed to the mixer.
    std::unique_ptr<MixerStream> stream = OpenMp3Stream(path, record->format);
    if (!stream) return 0;
    SoundLibrary& lib = Library();
    SoundStream handle = lib.nextHandle++;
    // The handle and stream enter the mixer under its lock before the handle is recorded, so a
    // stream that is reachable through its handle is already in the mixer.
    record->mixer.Add(handle, std::move(stream));
    lib.streams[handle] = record;
    return handle;
}

void CloseSoundStream(SoundStream stream) {
    DriverRecord* record = DriverOfStream(stream);
    if (!record) return;
    // The mixer drops the stream under its lock, so the device thread renders it no more; only
    // then is the handle forgotten.
    record->mixer.Remove(stream);
    Library().streams.erase(stream);
}

void StartSoundStream(SoundStream stream) {
    if (DriverRecord* record = DriverOfStream(stream)) record->mixer.Start(stream);
}

void PauseSoundStream(SoundStream stream, int paused) {
    if (DriverRecord* record = DriverOfStream(stream)) record->mixer.Pause(stream, paused != 0);
}

void SetSoundStreamVolume(SoundStream stream, int volume) {
    if (DriverRecord* record = DriverOfStream(stream)) record->mixer.SetVolume(stream, volume);
}

void SetSoundStreamLoopCount(SoundStream stream, int count) {
    if (DriverRecord* record = DriverOfStream(stream)) record->mixer.SetLoopCount(stream, count);
}

int SoundStreamStatus(SoundStream stream) {
    DriverRecord* record = DriverOfStream(stream);
    // A handle that is not open reports done, the same as a stream that has finished.
    return record ? record->mixer.Status(stream) : SOUND_STREAM_DONE;
}
