// RIFF WAVE files through the Windows multimedia file functions: reading, writing, cue labels and
// copying chunks between files.
#pragma once
#include <windows.h>
#include <mmsystem.h>

// Results of the routines: 0 on success, else one of these.
enum RiffResult : int {
    RIFF_OK = 0,
    RIFF_E_NO_MEMORY = 0xE000,
    RIFF_E_CANNOT_OPEN = 0xE100,
    RIFF_E_NOT_WAVE = 0xE101,
    RIFF_E_CANNOT_READ = 0xE102,
    RIFF_E_CORRUPT = 0xE103,
    RIFF_E_CANNOT_WRITE = 0xE104,
};

// Largest data chunk RiffLoadWave loads, and largest "fmt " extra block accepted.
constexpr DWORD kRiffMaxLoadBytes = 64u << 20;
constexpr WORD kRiffMaxFormatExtra = 1024;

// Opens path for reading: it must be "RIFF" of form "WAVE" with a "fmt " chunk of at least 16
// bytes (PCM takes 16; other formats add their extra-size word and that many bytes, which must
// lie inside the chunk). On success *handle is open, *format is a new block (free with
// GlobalFree, or RiffCloseRead) and riff describes the RIFF chunk; on failure nothing stays open.
int RiffOpenWave(const char* path, HMMIO* handle, WAVEFORMATEX** format, MMCKINFO* riff);

// Moves to the start of the "data" chunk of an open file and describes it in data.
int RiffStartDataRead(HMMIO handle, MMCKINFO* data, const MMCKINFO* riff);

// Reads up to size bytes of the data chunk into buffer through the file's I/O buffer, never past
// the chunk's end (data->cksize counts down what is left). *read receives the bytes read.
// RIFF_E_CORRUPT when the file ends inside the chunk.
int RiffReadData(HMMIO handle, UINT size, BYTE* buffer, MMCKINFO* data, UINT* read);

// Frees *format and closes *handle (both set to null); either may already be null.
int RiffCloseRead(HMMIO* handle, WAVEFORMATEX** format);

// Loads a whole wave file: its format (GlobalFree), data (GlobalFree) and data size. Refuses a
// data chunk larger than kRiffMaxLoadBytes or than the file. On failure the outputs are null / 0.
int RiffLoadWave(const char* path, WAVEFORMATEX** format, BYTE** data, UINT* size);
// The same with the outputs in the order size, format, data.
int RiffLoadWaveData(const char* path, UINT* size, WAVEFORMATEX** format, BYTE** data);

// Creates path as "RIFF" "WAVE" with format in its "fmt " chunk and an empty "fact" chunk;
// riff describes the open RIFF chunk.
int RiffCreateWave(const char* path, const WAVEFORMATEX* format, HMMIO* handle, MMCKINFO* riff);

// Starts the "data" chunk and takes the file's I/O buffer into info.
int RiffStartDataWrite(HMMIO handle, MMCKINFO* data, MMIOINFO* info);

// Stores size bytes of src one by one in the I/O buffer, advancing it when full. *written
// receives the bytes stored.
int RiffWriteData(HMMIO handle, UINT size, const BYTE* src, MMCKINFO* data, MMIOINFO* info, UINT* written);

// Hands the I/O buffer back, closes the data and RIFF chunks, writes samples into the "fact"
// chunk and closes *handle (set to null).
int RiffCloseWrite(HMMIO* handle, MMCKINFO* data, MMCKINFO* riff, MMIOINFO* info, DWORD samples);

// Writes a whole wave file (format, size bytes of data, samples for "fact").
int RiffSaveWave(const char* path, const WAVEFORMATEX* format, const BYTE* data, UINT size, DWORD samples);

// Finds chunk id inside parent (or at the file's top level when parent is null), leaving the file
// at its data. When it is missing writes "MMIOERR_CHUNKNOTFOUND" into text (cut to textSize)
// and returns false.
bool RiffFindChunk(HMMIO handle, const MMCKINFO* parent, FOURCC id, MMCKINFO* found, char* text, UINT textSize);

// Copies chunk id of source's RIFF chunk, header and data, into target at its current place.
// False when it is missing or cannot be copied.
bool RiffCopyChunk(HMMIO source, const MMCKINFO* sourceRiff, HMMIO target, FOURCC id);

// Copies the "DISP" and "plst" chunks of source's RIFF chunk into target; returns how many.
int RiffCopyListChunks(HMMIO source, const MMCKINFO* sourceRiff, HMMIO target);

// Cue points with their "labl" texts.
constexpr int kRiffCueSlots = 10;
constexpr int kRiffLabelBytes = 44;
struct RiffCue {
    bool used;
    DWORD id;
    DWORD position;              // sample position of the point
    char label[kRiffLabelBytes];  // NUL-terminated, cut to 43 characters
};

// Reads the "cue " points and the "labl" texts of the "adtl" list of path into cues, each at its
// cue id modulo 10 (a later point with the same slot wins). Returns 0 or a RiffResult.
int RiffReadCueLabels(const char* path, RiffCue (&cues)[kRiffCueSlots]);

// The cue of cues with the given id, or null.
const RiffCue* RiffFindCue(const RiffCue (&cues)[kRiffCueSlots], DWORD id);
