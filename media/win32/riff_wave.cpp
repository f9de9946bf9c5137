// RIFF WAVE reading and writing over mmio, with bounded chunk sizes.
#include "media/win32/riff_wave.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

const FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
const FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
const FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
const FOURCC kFact = mmioFOURCC('f', 'a', 'c', 't');
const FOURCC kCue = mmioFOURCC('c', 'u', 'e', ' ');
const FOURCC kAdtl = mmioFOURCC('a', 'd', 't', 'l');
const FOURCC kLabl = mmioFOURCC('l', 'a', 'b', 'l');
const FOURCC kDisp = mmioFOURCC('D', 'I', 'S', 'P');
const FOURCC kPlst = mmioFOURCC('p', 'l', 's', 't');
// Upper bound, 1048576 bytes, for the in-memory copy made by RiffCopyChunk.
constexpr DWORD kMaxCopiedChunk = 1u << 20;

// mmioOpen wants a writable path; paths of MAX_PATH or more are refused.
HMMIO OpenFile(const char* path, DWORD flags) {
    // The check leaves room for the terminating NUL, so MAX_PATH - 1 characters is the longest
    // path accepted.
    char copy[MAX_PATH];
    if (!path || std::strlen(path) >= sizeof copy) return nullptr;
    std::strcpy(copy, path);
    return mmioOpenA(copy, nullptr, flags);
}

// Bytes from the current position to the end of the file, the position kept.
LONG BytesLeft(HMMIO handle) {
    // The position is restored before returning. A failed seek or an end before here gives 0, so
    // callers that compare a chunk size against the result refuse the chunk.
    LONG here = mmioSeek(handle, 0, SEEK_CUR);
    LONG end = mmioSeek(handle, 0, SEEK_END);
    mmioSeek(handle, here, SEEK_SET);
    return here < 0 || end < here ? 0 : end - here;
}

// Descends into the file's first chunk, which must be "RIFF" of form "WAVE".
int DescendWave(HMMIO handle, MMCKINFO* riff) {
    // Zeroed, and descended with no parent and no flags, so mmioDescend takes whatever chunk comes
    // first instead of searching; anything but RIFF/WAVE is rejected.
    std::memset(riff, 0, sizeof *riff);
    if (mmioDescend(handle, riff, nullptr, 0) != MMSYSERR_NOERROR) return RIFF_E_NOT_WAVE;
    if (riff->ckid != FOURCC_RIFF || riff->fccType != kWave) return RIFF_E_NOT_WAVE;
    return RIFF_OK;
}

// Moves to the first byte after a chunk's header (after the form type of "RIFF" and "LIST").
bool SeekIntoChunk(HMMIO handle, const MMCKINFO* chunk) {
    // This lets a FINDCHUNK descent start among the sub-chunks. For example, a RIFF at offset 0
    // has data offset 8, and the search begins at 12.
    LONG offset = LONG(chunk->dwDataOffset);
    if (chunk->ckid == FOURCC_RIFF || chunk->ckid == FOURCC_LIST) offset += LONG(sizeof(FOURCC));
    return mmioSeek(handle, offset, SEEK_SET) != -1;
}

// A short read counts as failure, as does the -1 error result of mmioRead.
bool ReadExactly(HMMIO handle, void* out, LONG size) { return mmioRead(handle, static_cast<HPSTR>(out), size) == size; }

}  // namespace

// Each later step runs only while result is RIFF_OK, so the first failure is kept, and the cleanup
// at the end closes the file and frees the format block.
int RiffOpenWave(const char* path, HMMIO* handle, WAVEFORMATEX** format, MMCKINFO* riff) {
    *handle = nullptr;
    *format = nullptr;
    HMMIO h = OpenFile(path, MMIO_ALLOCBUF | MMIO_READ);
    if (!h) return RIFF_E_CANNOT_OPEN;
    int result = DescendWave(h, riff);
    WAVEFORMATEX* f = nullptr;
    MMCKINFO fmt = {};
    fmt.ckid = kFmt;
    PCMWAVEFORMAT pcm;
    WORD extra = 0;
    // The fmt search is limited to the RIFF chunk. A fmt chunk under 16 bytes cannot hold the PCM
    // fields read next.
    if (result == RIFF_OK && (mmioDescend(h, &fmt, riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR || fmt.cksize < 16))
        result = RIFF_E_CORRUPT;
    if (result == RIFF_OK && !ReadExactly(h, &pcm, sizeof pcm)) result = RIFF_E_CANNOT_READ;
    // Non-PCM formats carry cbSize after the 16 PCM bytes, so the chunk needs 18 bytes. The extra
    // bytes must fit in the rest of the chunk and must not exceed kRiffMaxFormatExtra. For
    // example, cksize 20 allows up to 2 extra bytes; the subtraction cannot wrap because 18 was
    // checked first.
    if (result == RIFF_OK && pcm.wf.wFormatTag != WAVE_FORMAT_PCM) {
        if (fmt.cksize < 18) result = RIFF_E_CORRUPT;
        else if (!ReadExactly(h, &extra, sizeof extra)) result = RIFF_E_CANNOT_READ;
        else if (extra > fmt.cksize - 18 || extra > kRiffMaxFormatExtra) result = RIFF_E_CORRUPT;
    }
    if (result == RIFF_OK) {
        // Room for WAVEFORMATEX followed by the extra bytes, which are read straight after the
        // structure at f + 1.
        f = static_cast<WAVEFORMATEX*>(GlobalAlloc(GPTR, sizeof(WAVEFORMATEX) + extra));
        if (!f) result = RIFF_E_NO_MEMORY;
    }
    if (result == RIFF_OK) {
        std::memcpy(f, &pcm, sizeof pcm);
        f->cbSize = extra;
        if (extra && !ReadExactly(h, f + 1, extra)) result = RIFF_E_CANNOT_READ;
    }
    // Ascending moves the file past the fmt chunk, including its pad byte when the size is odd.
    if (result == RIFF_OK && mmioAscend(h, &fmt, 0) != MMSYSERR_NOERROR) result = RIFF_E_CANNOT_READ;
    if (result != RIFF_OK) {
        if (f) GlobalFree(f);
        mmioClose(h, 0);
        return result;
    }
    *handle = h;
    *format = f;
    return RIFF_OK;
}

// The search restarts from the RIFF chunk's first sub-chunk, so it works wherever the file stands.
// A copy of riff is passed as the parent because mmioDescend takes a non-const pointer.
int RiffStartDataRead(HMMIO handle, MMCKINFO* data, const MMCKINFO* riff) {
    if (!SeekIntoChunk(handle, riff)) return RIFF_E_CANNOT_READ;
    std::memset(data, 0, sizeof *data);
    data->ckid = kData;
    MMCKINFO parent = *riff;
    if (mmioDescend(handle, data, &parent, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return RIFF_E_CORRUPT;
    return RIFF_OK;
}

// Reads straight from the mmio buffer taken with mmioGetInfo. The buffer is handed back with
// mmioSetInfo even after an error, so later mmio calls see the advanced position.
int RiffReadData(HMMIO handle, UINT size, BYTE* buffer, MMCKINFO* data, UINT* read) {
    *read = 0;
    MMIOINFO info;
    if (mmioGetInfo(handle, &info, 0) != MMSYSERR_NOERROR) return RIFF_E_CANNOT_READ;
    // want is clamped to what is left of the chunk: size 4096 with 1000 bytes left reads 1000.
    UINT want = size < data->cksize ? size : UINT(data->cksize);
    int result = RIFF_OK;
    UINT i = 0;
    for (; i < want; ++i) {
        // An exhausted buffer is refilled; if it is still empty after refilling, the file ended
        // before the chunk did.
        if (info.pchNext == info.pchEndRead) {
            if (mmioAdvance(handle, &info, MMIO_READ) != MMSYSERR_NOERROR) {
                result = RIFF_E_CANNOT_READ;
                break;
            }
            if (info.pchNext == info.pchEndRead) {
                result = RIFF_E_CORRUPT;  // the file ends inside the chunk
                break;
            }
        }
        buffer[i] = BYTE(*info.pchNext++);
    }
    // Counts down by the bytes actually read, also on error, so a later call continues where this
    // one stopped.
    data->cksize -= i;
    *read = i;
    // A failed mmioSetInfo is reported only when no earlier error is pending.
    if (mmioSetInfo(handle, &info, 0) != MMSYSERR_NOERROR && result == RIFF_OK) result = RIFF_E_CANNOT_READ;
    return result;
}

// Always returns RIFF_OK.
int RiffCloseRead(HMMIO* handle, WAVEFORMATEX** format) {
    if (*format) GlobalFree(*format);
    *format = nullptr;
    if (*handle) mmioClose(*handle, 0);
    *handle = nullptr;
    return RIFF_OK;
}

// The outputs are cleared first and set only on full success. A failure frees the data buffer, and
// RiffCloseRead frees the format and closes the file.
int RiffLoadWave(const char* path, WAVEFORMATEX** format, BYTE** data, UINT* size) {
    *format = nullptr;
    *data = nullptr;
    *size = 0;
    HMMIO h = nullptr;
    WAVEFORMATEX* f = nullptr;
    MMCKINFO riff, chunk;
    int result = RiffOpenWave(path, &h, &f, &riff);
    if (result != RIFF_OK) return result;
    result = RiffStartDataRead(h, &chunk, &riff);
    // The BytesLeft check refuses a size header that claims more than the file holds, before
    // anything is allocated.
    if (result == RIFF_OK && (chunk.cksize > kRiffMaxLoadBytes || LONG(chunk.cksize) > BytesLeft(h)))
        result = RIFF_E_CORRUPT;
    BYTE* bytes = nullptr;
    UINT got = 0;
    if (result == RIFF_OK) {
        // An empty data chunk still gets a one-byte block, so *data is non-null on success while
        // *size is 0.
        bytes = static_cast<BYTE*>(GlobalAlloc(GPTR, chunk.cksize ? chunk.cksize : 1));
        if (!bytes) result = RIFF_E_NO_MEMORY;
    }
    if (result == RIFF_OK) result = RiffReadData(h, chunk.cksize, bytes, &chunk, &got);
    if (result != RIFF_OK) {
        if (bytes) GlobalFree(bytes);
        RiffCloseRead(&h, &f);
        return result;
    }
    // The file is closed directly here because f now belongs to the caller and must not be freed.
    mmioClose(h, 0);
    *format = f;
    *data = bytes;
    *size = got;
    return RIFF_OK;
}

int RiffLoadWaveData(const char* path, UINT* size, WAVEFORMATEX** format, BYTE** data) {
    return RiffLoadWave(path, format, data, size);
}

// The handle stays open with the RIFF chunk unfinished; the caller writes data and ends the file
// with RiffCloseWrite.
int RiffCreateWave(const char* path, const WAVEFORMATEX* format, HMMIO* handle, MMCKINFO* riff) {
    *handle = nullptr;
    HMMIO h = OpenFile(path, MMIO_ALLOCBUF | MMIO_READWRITE | MMIO_CREATE);
    if (!h) return RIFF_E_CANNOT_OPEN;
    std::memset(riff, 0, sizeof *riff);
    riff->fccType = kWave;
    // PCM is written as the 16-byte PCMWAVEFORMAT without cbSize; other formats write the full
    // WAVEFORMATEX plus cbSize extra bytes.
    LONG fmtBytes = format->wFormatTag == WAVE_FORMAT_PCM ? LONG(sizeof(PCMWAVEFORMAT))
                                                          : LONG(sizeof(WAVEFORMATEX) + format->cbSize);
    MMCKINFO fmt = {};
    fmt.ckid = kFmt;
    fmt.cksize = DWORD(fmtBytes);
    MMCKINFO fact = {};
    fact.ckid = kFact;
    // Written with a zero sample count; RiffCloseWrite overwrites it later.
    fact.cksize = sizeof(DWORD);
    DWORD noSamples = 0;
    // Short-circuiting stops at the first step that fails, and the file is then closed as it
    // stands.
    bool ok = mmioCreateChunk(h, riff, MMIO_CREATERIFF) == MMSYSERR_NOERROR &&
              mmioCreateChunk(h, &fmt, 0) == MMSYSERR_NOERROR &&
              mmioWrite(h, reinterpret_cast<const char*>(format), fmtBytes) == fmtBytes &&
              mmioAscend(h, &fmt, 0) == MMSYSERR_NOERROR && mmioCreateChunk(h, &fact, 0) == MMSYSERR_NOERROR &&
              mmioWrite(h, reinterpret_cast<const char*>(&noSamples), sizeof noSamples) == sizeof noSamples &&
              mmioAscend(h, &fact, 0) == MMSYSERR_NOERROR;
    if (!ok) {
        mmioClose(h, 0);
        return RIFF_E_CANNOT_WRITE;
    }
    *handle = h;
    return RIFF_OK;
}

// After mmioGetInfo the file must be written only through info until RiffCloseWrite hands the
// buffer back.
int RiffStartDataWrite(HMMIO handle, MMCKINFO* data, MMIOINFO* info) {
    std::memset(data, 0, sizeof *data);
    data->ckid = kData;
    if (mmioCreateChunk(handle, data, 0) != MMSYSERR_NOERROR) return RIFF_E_CANNOT_WRITE;
    if (mmioGetInfo(handle, info, 0) != MMSYSERR_NOERROR) return RIFF_E_CANNOT_WRITE;
    return RIFF_OK;
}

// The buffer is marked dirty before each mmioAdvance so that the full buffer is written out. data
// is not changed here; the chunk size is set when the chunk is ascended. On failure *written holds
// the bytes stored so far.
int RiffWriteData(HMMIO handle, UINT size, const BYTE* src, MMCKINFO* data, MMIOINFO* info, UINT* written) {
    *written = 0;
    for (UINT i = 0; i < size; ++i) {
        if (info->pchNext == info->pchEndWrite) {
            info->dwFlags |= MMIO_DIRTY;
            if (mmioAdvance(handle, info, MMIO_WRITE) != MMSYSERR_NOERROR) return RIFF_E_CANNOT_WRITE;
        }
        *info->pchNext++ = char(src[i]);
        info->dwFlags |= MMIO_DIRTY;
        ++*written;
    }
    return RIFF_OK;
}

int RiffCloseWrite(HMMIO* handle, MMCKINFO* data, MMCKINFO* riff, MMIOINFO* info, DWORD samples) {
    HMMIO h = *handle;
    *handle = nullptr;
    // The ascents fill in the data and RIFF chunk sizes; each step runs only if the previous one
    // succeeded.
    bool ok = mmioSetInfo(h, info, 0) == MMSYSERR_NOERROR && mmioAscend(h, data, 0) == MMSYSERR_NOERROR &&
              mmioAscend(h, riff, 0) == MMSYSERR_NOERROR;
    // The sample count goes into the "fact" chunk written empty at creation.
    MMCKINFO top = {}, fact = {};
    fact.ckid = kFact;
    // Rewinds and finds "fact" inside the top-level chunk so its zero count is overwritten in
    // place. mmioClose still runs when an earlier step failed.
    ok = ok && mmioSeek(h, 0, SEEK_SET) == 0 && mmioDescend(h, &top, nullptr, 0) == MMSYSERR_NOERROR &&
         mmioDescend(h, &fact, &top, MMIO_FINDCHUNK) == MMSYSERR_NOERROR &&
         mmioWrite(h, reinterpret_cast<const char*>(&samples), sizeof samples) == sizeof samples &&
         mmioAscend(h, &fact, 0) == MMSYSERR_NOERROR;
    if (mmioClose(h, 0) != MMSYSERR_NOERROR) ok = false;
    return ok ? RIFF_OK : RIFF_E_CANNOT_WRITE;
}

// If the data write fails, the file is closed without ending its chunks; otherwise RiffCloseWrite
// closes it and its result is returned.
int RiffSaveWave(const char* path, const WAVEFORMATEX* format, const BYTE* data, UINT size, DWORD samples) {
    HMMIO h = nullptr;
    MMCKINFO riff, chunk;
    MMIOINFO info;
    int result = RiffCreateWave(path, format, &h, &riff);
    if (result != RIFF_OK) return result;
    UINT written = 0;
    result = RiffStartDataWrite(h, &chunk, &info);
    if (result == RIFF_OK) result = RiffWriteData(h, size, data, &chunk, &info, &written);
    if (result != RIFF_OK) {
        mmioClose(h, 0);
        return result;
    }
    return RiffCloseWrite(&h, &chunk, &riff, &info, samples);
}

bool RiffFindChunk(HMMIO handle, const MMCKINFO* parent, FOURCC id, MMCKINFO* found, char* text, UINT textSize) {
    std::memset(found, 0, sizeof *found);
    found->ckid = id;
    // With a parent the search starts at its first sub-chunk, otherwise at the start of the file.
    // The parent is copied because mmioDescend takes a non-const pointer.
    bool seeked = parent ? SeekIntoChunk(handle, parent) : mmioSeek(handle, 0, SEEK_SET) == 0;
    MMCKINFO within = parent ? *parent : MMCKINFO();
    if (seeked && mmioDescend(handle, found, parent ? &within : nullptr, MMIO_FINDCHUNK) == MMSYSERR_NOERROR)
        return true;
    // The text is also written when the seek fails, not only when the chunk is missing.
    if (text && textSize) std::snprintf(text, textSize, "%s", "MMIOERR_CHUNKNOTFOUND");
    return false;
}

bool RiffCopyChunk(HMMIO source, const MMCKINFO* sourceRiff, HMMIO target, FOURCC id) {
    MMCKINFO chunk;
    if (!RiffFindChunk(source, sourceRiff, id, &chunk, nullptr, 0)) return false;
    // The size is bounded by kMaxCopiedChunk and by the bytes left, so a bad size header never
    // leads to an allocation larger than the file.
    if (chunk.cksize > kMaxCopiedChunk || LONG(chunk.cksize) > BytesLeft(source)) return false;
    HGLOBAL memory = GlobalAlloc(GPTR, chunk.cksize ? chunk.cksize : 1);
    if (!memory) return false;
    char* bytes = static_cast<char*>(memory);
    MMCKINFO copy = {};
    copy.ckid = id;
    copy.cksize = chunk.cksize;
    LONG n = LONG(chunk.cksize);
    // The read starts at the found chunk's data, where RiffFindChunk left the file. The ascent on
    // target fills in the size and pads an odd length.
    bool ok = mmioRead(source, bytes, n) == n && mmioCreateChunk(target, &copy, 0) == MMSYSERR_NOERROR &&
              mmioWrite(target, bytes, n) == n && mmioAscend(target, &copy, 0) == MMSYSERR_NOERROR;
    GlobalFree(memory);
    return ok;
}

int RiffCopyListChunks(HMMIO source, const MMCKINFO* sourceRiff, HMMIO target) {
    int copied = 0;
    // Each search restarts from sourceRiff, so the order of the chunks in the source does not
    // matter, and a missing chunk is just not counted.
    for (FOURCC id : {kDisp, kPlst})
        if (RiffCopyChunk(source, sourceRiff, target, id)) ++copied;
    return copied;
}

int RiffReadCueLabels(const char* path, RiffCue (&cues)[kRiffCueSlots]) {
    // All slots start unused, so only points read from this file are marked used.
    std::memset(cues, 0, sizeof cues);
    HMMIO h = OpenFile(path, MMIO_ALLOCBUF | MMIO_READ);
    if (!h) return RIFF_E_CANNOT_OPEN;
    MMCKINFO riff;
    int result = DescendWave(h, &riff);
    MMCKINFO cue;
    if (result == RIFF_OK && RiffFindChunk(h, &riff, kCue, &cue, nullptr, 0)) {
        DWORD count = 0;
        if (cue.cksize < 4 || !ReadExactly(h, &count, 4)) result = RIFF_E_CORRUPT;
        // A point: id, position, chunk id, chunk start, block start, sample offset.
        if (result == RIFF_OK && count > (cue.cksize - 4) / 24) result = RIFF_E_CORRUPT;
        for (DWORD i = 0; result == RIFF_OK && i < count; ++i) {
            DWORD point[6];
            if (!ReadExactly(h, point, sizeof point)) {
                result = RIFF_E_CANNOT_READ;
                break;
            }
            // The slot is the id modulo kRiffCueSlots, so ids 3 and 13 share a slot and the later
            // point replaces the earlier one.
            RiffCue& c = cues[point[0] % kRiffCueSlots];
            c = RiffCue();
            c.used = true;
            c.id = point[0];
            c.position = point[1];
        }
    }
    MMCKINFO list = {};
    list.fccType = kAdtl;
    // Reached when the cue step succeeded or there was no cue chunk. Searching again from the RIFF
    // start finds the adtl list wherever it lies.
    if (result == RIFF_OK && SeekIntoChunk(h, &riff) && mmioDescend(h, &list, &riff, MMIO_FINDLIST) == MMSYSERR_NOERROR) {
        MMCKINFO item = {};
        while (mmioDescend(h, &item, &list, 0) == MMSYSERR_NOERROR) {
            DWORD id = 0;
            if (item.ckid == kLabl && item.cksize >= 4 && ReadExactly(h, &id, 4)) {
                RiffCue& c = cues[id % kRiffCueSlots];
                // The text is cut to 43 bytes so the zeroed buffer keeps a terminating NUL. For
                // example, a 60-byte labl chunk carries 56 bytes of text, which are cut to 43.
                DWORD length = item.cksize - 4 < DWORD(kRiffLabelBytes - 1) ? item.cksize - 4 : DWORD(kRiffLabelBytes - 1);
                char text[kRiffLabelBytes] = {};
                // A label is kept only when the slot holds a used cue with exactly this id; labels
                // for ids without such a cue are dropped.
                if (c.used && c.id == id && ReadExactly(h, text, LONG(length))) std::memcpy(c.label, text, sizeof text);
            }
            // Ascending after each sub-chunk skips any unread text and moves to the next one.
            if (mmioAscend(h, &item, 0) != MMSYSERR_NOERROR) break;
        }
    }
    mmioClose(h, 0);
    // A missing adtl list or labl chunk leaves result unchanged.
    return result;
}

// Only the id's own slot is checked, so a cue replaced by a later one in the same slot is not
// found.
const RiffCue* RiffFindCue(const RiffCue (&cues)[kRiffCueSlots], DWORD id) {
    const RiffCue& c = cues[id % kRiffCueSlots];
    return c.used && c.id == id ? &c : nullptr;
}
