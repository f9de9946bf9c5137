// The stage-archive unit over minizip: listing, extraction with folders and times, deletion.
#include "media/stage_archive.h"

#include <unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/file_system.h"
#include "media/error_log.h"
#include "media/stage_archive_names.h"

char g_extractedNames[kExtractedNameCapacity][kExtractedNameSize] = {};
int g_extractedCount = 0;
int g_extractIndex = 0;
UnzipProgress g_unzipProgress = nullptr;
int g_unzipVerbose = 0;

namespace {
constexpr int kCopyBufferSize = 8192;
constexpr int kAllocationFailed = -104;
constexpr int kWriteFailed = -1;
constexpr int kEntrySkipped = 1;  // an unsafe name: nothing written, go on with the next entry

// Where the bytes of an entry go: a file being written, or nowhere (checking only).
class EntryOutput {
public:
    virtual ~EntryOutput() = default;
    virtual bool Write(const char* data, size_t n) = 0;
};

class DiscardOutput : public EntryOutput {
public:
    bool Write(const char*, size_t) override { return true; }
};

class FileOutput : public EntryOutput {
public:
    explicit FileOutput(const char* path) : writer_(path) {}
    bool IsOpen() const { return writer_.isOpen(); }
    bool Write(const char* data, size_t n) override { return writer_.write(data, n); }
    // Puts the file in place under its name; until then an existing file is untouched.
    bool Commit() { return writer_.commit(); }

private:
    AtomicFileWriter writer_;
};

// Reads the current entry's name and information. A name that does not fit the table entry is
// cut and terminated, and reported through fits.
int CurrentEntryInfo(unzFile archive, unz_file_info& info, char (&name)[kExtractedNameSize], bool& fits) {
    int err = unzGetCurrentFileInfo(archive, &info, name, kExtractedNameSize, nullptr, 0, nullptr, 0);
    name[kExtractedNameSize - 1] = 0;
    fits = err == UNZ_OK && info.size_filename < uLong(kExtractedNameSize);
    if (err == UNZ_OK && fits) name[info.size_filename] = 0;
    return err;
}

// Number of entries from the global information; -1 after a reported error.
long EntryCount(unzFile archive) {
    unz_global_info global;
    int err = unzGetGlobalInfo(archive, &global);
    if (err != UNZ_OK) {
        std::printf("error %d with zipfile in unzGetGlobalInfo \n", err);
        return -1;
    }
    return long(global.number_entry);
}

// Moves to entry i + 1 unless i was the last; a failure is printed and returned.
int GoToNextEntry(unzFile archive, long i, long entries) {
    if (i + 1 >= entries) return UNZ_OK;
    int err = unzGoToNextFile(archive);
    if (err != UNZ_OK) std::printf("error %d with zipfile in unzGoToNextFile\n", err);
    return err;
}

// Why a whole archive is refused before anything of it is written: its result, the line for the
// error log and the line for the standard output (either may be empty). Result 0: accepted.
struct Refusal {
    int result = UNZ_OK;
    std::string logged;
    std::string printed;
};

// Reports a refusal where the game reports it; returns its result.
int Report(const Refusal& r) {
    if (!r.logged.empty()) LogError(r.logged.c_str());
    if (!r.printed.empty()) std::printf("%s", r.printed.c_str());
    return r.result;
}

Refusal CountRefusal(long entries) {
    if (entries <= kExtractedNameCapacity) return {};
    return {kUnzipTooManyEntries,
            "stage archive of " + std::to_string(entries) + " entries refused: at most " +
                std::to_string(kExtractedNameCapacity),
            ""};
}

// Lists an accepted archive (at its first entry) into the name table. A failure empties the
// table: it holds the names of a whole archive or none.
int ListArchive(unzFile archive) {
    g_extractedCount = 0;
    const long entries = EntryCount(archive);
    if (entries < 0) return UNZ_BADZIPFILE;
    for (long i = 0; i < entries; ++i) {
        unz_file_info info;
        char (&name)[kExtractedNameSize] = g_extractedNames[i];
        bool fits = false;
        int err = CurrentEntryInfo(archive, info, name, fits);
        if (err != UNZ_OK) std::printf("error %d with zipfile in unzGetCurrentFileInfo\n", err);
        if (err == UNZ_OK) err = GoToNextEntry(archive, i, entries);
        if (err != UNZ_OK) {
            g_extractedCount = 0;
            return err;
        }
        if (!fits) name[0] = 0;  // listed, but never a file to delete
        g_extractedCount = int(i + 1);
    }
    return UNZ_OK;
}

// Copies the open current entry into out and closes it. A read failure, a failed write, more bytes
// than the entry limit or archiveLeft allow, or a bad CRC (found when the entry closes) is printed
// and returned.
int CopyOpenEntry(unzFile archive, char* buffer, EntryOutput& out, uint64_t& archiveLeft) {
    int result = UNZ_OK;
    uint64_t entryLeft = kMaxEntryBytes;
    for (;;) {
        int got = unzReadCurrentFile(archive, buffer, kCopyBufferSize);
        if (got == 0) break;
        if (got < 0) {
            std::printf("error %d with zipfile in unzReadCurrentFile\n", got);
            result = got;
            break;
        }
        if (uint64_t(got) > entryLeft || uint64_t(got) > archiveLeft) {
            std::printf("error extracted file larger than its limit\n");
            result = kUnzipTooLarge;
            break;
        }
        entryLeft -= uint64_t(got);
        archiveLeft -= uint64_t(got);
        if (!out.Write(buffer, size_t(got))) {
            std::printf("error in writing extracted file\n");
            result = kWriteFailed;
            break;
        }
    }
    int closed = unzCloseCurrentFile(archive);
    if (result == UNZ_OK && closed != UNZ_OK) {
        std::printf("error %d with zipfile in unzCloseCurrentFile\n", closed);
        result = closed;
    }
    return result;
}

int OpenCurrentEntry(unzFile archive) {
    int err = unzOpenCurrentFile(archive);
    if (err != UNZ_OK) std::printf("error %d with zipfile in unzOpenCurrentFile\n", err);
    return err;
}

// Reads the current entry's name; logs and reports kEntrySkipped for a name that would leave the
// working folder or does not fit.
int SafeCurrentEntry(unzFile archive, const char* archiveName, unz_file_info& info,
                     char (&name)[kExtractedNameSize]) {
    bool fits = false;
    int err = CurrentEntryInfo(archive, info, name, fits);
    if (err != UNZ_OK) {
        std::printf("error %d with zipfile in unzGetCurrentFileInfo\n", err);
        return err;
    }
    if (!fits || !IsSafeArchiveName(name)) {
        LogErrorf("%s: entry %s%s not extracted, its name leaves the working folder", archiveName, name,
                  fits ? "" : "...");
        return kEntrySkipped;
    }
    if (!IsWritableArchiveName(name)) {
        LogErrorf("%s: entry %s not extracted, its name cannot be written here", archiveName, name);
        return kEntrySkipped;
    }
    return UNZ_OK;
}

// Writes the current entry under its name, or its short name without paths, each after the prefix
// under ("" for the working folder itself).
int ExtractCurrentEntry(unzFile archive, const char* archiveName, bool withoutPaths, const std::string& under,
                        uint64_t& archiveLeft) {
    unz_file_info info;
    char name[kExtractedNameSize];
    int err = SafeCurrentEntry(archive, archiveName, info, name);
    if (err != UNZ_OK) return err;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBufferSize]);
    if (!buffer) {
        std::printf("Error allocating memory\n");
        return kAllocationFailed;
    }
    const size_t shortOffset = ShortNameOffset(name);
    const char* shortName = name + shortOffset;
    if (*shortName == 0) {  // a folder entry
        if (!withoutPaths) MakeFolderChain((under + name).c_str());
        return UNZ_OK;
    }
    const std::string written = under + (withoutPaths ? shortName : name);
    const std::string folder = under + (withoutPaths ? std::string() : std::string(name, shortOffset));
    err = OpenCurrentEntry(archive);
    if (err != UNZ_OK) return err;

    auto output = std::make_unique<FileOutput>(written.c_str());
    if (!output->IsOpen() && !folder.empty()) {
        MakeFolderChain(folder.c_str());
        output = std::make_unique<FileOutput>(written.c_str());
    }
    if (!output->IsOpen()) {
        std::printf("error opening %s\n", written.c_str());
        unzCloseCurrentFile(archive);
        return UNZ_ERRNO;
    }
    err = CopyOpenEntry(archive, buffer.get(), *output, archiveLeft);
    if (err != UNZ_OK) return err;  // the output is dropped: no file under the entry's name
    if (!output->Commit()) {
        std::printf("error in writing extracted file\n");
        return kWriteFailed;
    }
    SetFileDosTime(written.c_str(), uint32_t(info.dosDate));
    return UNZ_OK;
}

int CheckCurrentEntry(unzFile archive, uint64_t& archiveLeft) {
    unz_file_info info;
    char name[kExtractedNameSize];
    int err = SafeCurrentEntry(archive, "archive", info, name);
    if (err != UNZ_OK) return err;
    err = OpenCurrentEntry(archive);
    if (err != UNZ_OK) return err;
    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    DiscardOutput out;
    return CopyOpenEntry(archive, buffer.get(), out, archiveLeft);
}

// The stored uncompressed sizes: an entry above kMaxEntryBytes or a sum above kMaxArchiveBytes
// refuses the archive. Leaves the archive at its first entry.
Refusal StoredSizesRefusal(unzFile archive, long entries) {
    if (entries == 0) return {};
    uint64_t total = 0;
    int err = unzGoToFirstFile(archive);
    for (long i = 0; i < entries && err == UNZ_OK; ++i) {
        unz_file_info64 info;
        err = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (err != UNZ_OK) break;
        total += info.uncompressed_size > kMaxArchiveBytes ? kMaxArchiveBytes + 1 : info.uncompressed_size;
        if (info.uncompressed_size > kMaxEntryBytes || total > kMaxArchiveBytes)
            return {kUnzipTooLarge,
                    "stage archive refused: entry " + std::to_string(i) + " holds " +
                        std::to_string(info.uncompressed_size) + " bytes, " + std::to_string(total) +
                        " with those before it (at most " + std::to_string(kMaxEntryBytes) + " an entry, " +
                        std::to_string(kMaxArchiveBytes) + " in all)",
                    ""};
        if (i + 1 < entries) err = unzGoToNextFile(archive);
    }
    if (err == UNZ_OK) err = unzGoToFirstFile(archive);
    if (err != UNZ_OK) return {err, "", "error " + std::to_string(err) + " with zipfile in unzGetCurrentFileInfo\n"};
    return {};
}

// The refusals of an open archive of this many entries: more entries than the name table holds,
// or sizes above the limits.
Refusal EntriesRefusal(unzFile archive, long entries) {
    Refusal r = CountRefusal(entries);
    return r.result != UNZ_OK ? r : StoredSizesRefusal(archive, entries);
}

// Runs entryAction on every entry of an accepted archive in turn, from its first; before each the
// progress is reported when reportProgress is set. Stops at the first failure; a skipped entry is
// remembered and reported once all others are done. After a stop the name table keeps only the
// names before the entry that stopped it: nothing from there on was written.
template <class EntryAction>
int ForEachEntry(unzFile archive, bool reportProgress, EntryAction entryAction) {
    const long entries = EntryCount(archive);
    if (entries < 0) return UNZ_BADZIPFILE;
    int result = UNZ_OK;
    uint64_t archiveLeft = kMaxArchiveBytes;
    for (long i = 0; i < entries; ++i) {
        g_extractIndex = int(i);
        if (reportProgress) {
            if (g_unzipProgress)
                g_unzipProgress(int(i), g_extractedCount);
            else
                std::printf(".");
        }
        int err = entryAction(archive, archiveLeft);
        long done = i + 1;  // entries that could have been written
        if (err == kEntrySkipped) {
            result = kUnzipUnsafeName;
            err = UNZ_OK;
        }
        if (err == UNZ_OK)
            err = GoToNextEntry(archive, i, entries);
        else
            done = i;
        if (err != UNZ_OK) {
            if (g_extractedCount > done) g_extractedCount = int(done);
            return err;
        }
    }
    return result;
}

constexpr size_t kEndRecordSize = 22;
constexpr size_t kEndRecordSpan = kEndRecordSize + 0xFFFF;  // with the longest comment

// The end record ("PK\5\6", 22 bytes and its comment) that minizip takes is the last signature in
// the final kEndRecordSpan bytes of the n bytes that end at tail + n. It must end the file
// exactly, and no earlier signature there may also form a record ending the file: else a false
// record hides in the real one's comment and the archive means something other than what
// minizip reads.
bool EndRecordIsTheArchives(const uint8_t* tail, size_t n) {
    constexpr size_t kRecordSize = kEndRecordSize;
    if (n < kRecordSize) return true;  // minizip refuses it itself
    auto endsTheFile = [&](size_t at) {
        const size_t comment = size_t(tail[at + 20]) | size_t(tail[at + 21]) << 8;
        return at + kRecordSize + comment == n;
    };
    int found = 0;
    const size_t lowest = n > kEndRecordSpan ? n - kEndRecordSpan : 0;
    for (size_t at = n - kRecordSize + 1; at-- > lowest;) {
        if (tail[at] != 'P' || tail[at + 1] != 'K' || tail[at + 2] != 5 || tail[at + 3] != 6) continue;
        if (!endsTheFile(at)) {
            if (found == 0) return false;  // the record minizip takes does not end the file
            continue;
        }
        if (++found > 1) return false;
    }
    return true;
}

// A zip64 end record locator ("PK\6\7", 20 bytes) lies just before the end record in a zip64
// archive; minizip looks for one anywhere in the final bytes first and, when it finds one, reads
// the zip64 record it points to instead of the end record. No stage archive needs zip64, so a
// locator signature anywhere in the n bytes of tail refuses the archive.
constexpr size_t kZip64LocatorSize = 20;
bool HoldsZip64Locator(const uint8_t* tail, size_t n) {
    for (size_t at = 0; at + 4 <= n; ++at)
        if (tail[at] == 'P' && tail[at + 1] == 'K' && tail[at + 2] == 6 && tail[at + 3] == 7) return true;
    return false;
}

// The refusal of an archive by its final n bytes (or all of it, when shorter), before anything of
// it is listed or read.
Refusal TailRefusal(const uint8_t* tail, size_t n, const char* name) {
    const char* why = !EndRecordIsTheArchives(tail, n)  ? "its end record is not the one that ends the file"
                      : HoldsZip64Locator(tail, n)      ? "it holds a zip64 end record locator"
                                                        : nullptr;
    if (!why) return {};
    return {kUnzipFalseEndRecord, std::string(name) + ": archive refused, " + why, ""};
}

// The final bytes of an archive that minizip searches for its end records.
constexpr size_t kSearchedTail = kEndRecordSpan + kZip64LocatorSize;

// Those final bytes of the file at path.
std::vector<uint8_t> ReadTail(const std::string& path) {
    std::vector<uint8_t> tail;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return tail;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        const long want = size < long(kSearchedTail) ? size : long(kSearchedTail);
        if (size >= 0 && std::fseek(f, size - want, SEEK_SET) == 0) {
            tail.resize(size_t(want));
            tail.resize(std::fread(tail.data(), 1, tail.size(), f));
        }
    }
    std::fclose(f);
    return tail;
}

// minizip's file functions over a block of memory.
struct MemoryArchive {
    const uint8_t* data;
    size_t size;
    size_t position;
};

voidpf ZCALLBACK MemoryOpen(voidpf opaque, const char*, int) { return opaque; }
uLong ZCALLBACK MemoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* m = static_cast<MemoryArchive*>(stream);
    size_t n = m->size - m->position;
    if (n > size) n = size;
    std::memcpy(buffer, m->data + m->position, n);
    m->position += n;
    return uLong(n);
}
uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }
long ZCALLBACK MemoryTell(voidpf, voidpf stream) { return long(static_cast<MemoryArchive*>(stream)->position); }
long ZCALLBACK MemorySeek(voidpf, voidpf stream, uLong offset, int origin) {
    auto* m = static_cast<MemoryArchive*>(stream);
    size_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = m->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = m->size; break;
    default: return -1;
    }
    if (offset > m->size - base) return -1;
    m->position = base + offset;
    return 0;
}
int ZCALLBACK MemoryClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemoryError(voidpf, voidpf) { return 0; }

// The archive as named, or failing that with ".zip"; null when neither opens. opened gets the name
// that opened.
unzFile OpenEitherName(const char* name, std::string& opened) {
    opened = name;
    unzFile archive = unzOpen(name);
    if (archive) return archive;
    opened += ".zip";
    return unzOpen(opened.c_str());
}

// The one check of a whole archive that minizip opened, before anything of it is listed, read
// or written: its final bytes (tail, n of them: TailRefusal), its number of entries and their
// stored sizes (EntriesRefusal). Every listing, extraction and check takes it. An accepted
// archive is returned at its first entry; a refused one is closed, and refusal says why.
unzFile AcceptedArchive(unzFile archive, const uint8_t* tail, size_t n, const char* name, Refusal& refusal) {
    refusal = TailRefusal(tail, n, name);
    if (refusal.result == UNZ_OK) {
        unz_global_info global;
        const int err = unzGetGlobalInfo(archive, &global);
        if (err != UNZ_OK)
            refusal = {err, "", "error " + std::to_string(err) + " with zipfile in unzGetGlobalInfo \n"};
        else
            refusal = EntriesRefusal(archive, long(global.number_entry));
    }
    if (refusal.result == UNZ_OK) return archive;
    unzClose(archive);
    return nullptr;
}

// As OpenEitherName, and then AcceptedArchive; refusal gets kUnzipNoArchive (with the message of
// the standard output) or the refusal of the whole archive. Reports nothing.
unzFile OpenAcceptedArchive(const char* name, Refusal& refusal) {
    std::string opened;
    unzFile archive = OpenEitherName(name, opened);
    if (!archive) {
        refusal = {kUnzipNoArchive, "", std::string("Cannot open ") + name + " or " + name + ".zip\n"};
        return nullptr;
    }
    const std::vector<uint8_t> tail = ReadTail(opened);
    return AcceptedArchive(archive, tail.data(), tail.size(), name, refusal);
}

// OpenAcceptedArchive, reporting a refusal; error gets its result.
unzFile OpenArchive(const char* name, int& error) {
    Refusal refusal;
    unzFile archive = OpenAcceptedArchive(name, refusal);
    if (!archive) {
        error = Report(refusal);
        std::fflush(stdout);
    }
    return archive;
}

// Extracts the entry stored under entry from the accepted archive.
int ExtractNamedFrom(unzFile archive, const char* name, const char* entry, bool withoutPaths) {
    if (unzLocateFile(archive, entry, 1) != UNZ_OK) {
        std::printf("file %s not found in the zipfile\n", entry);
        return kUnzipEntryNotFound;
    }
    uint64_t left = kMaxArchiveBytes;
    const int result = ExtractCurrentEntry(archive, name, withoutPaths, "", left);
    return result == kEntrySkipped ? kUnzipUnsafeName : result;
}

// The method column: stored, deflated (with its compression option), or unknown.
const char* MethodLabel(const unz_file_info& info) {
    if (info.compression_method == 0) return "Stored";
    if (info.compression_method != Z_DEFLATED) return "Unkn.";
    static const char* const kDeflateOptions[] = {"Defl:N", "Defl:X", "Defl:F", "Defl:S"};
    return kDeflateOptions[(info.flag >> 1) & 3];
}

// The share of the entry saved by its compression, in percent (0 when nothing was saved).
unsigned long SavedPercent(const unz_file_info& info) {
    const uint64_t full = info.uncompressed_size, packed = info.compressed_size;
    if (full == 0 || packed >= full) return 0;
    return (unsigned long)((full - packed) * 100 / full);
}

// One line of the column listing for the current entry.
int PrintCurrentEntryLine(unzFile archive) {
    unz_file_info info;
    char name[kExtractedNameSize];
    bool fits = false;
    const int err = CurrentEntryInfo(archive, info, name, fits);
    if (err != UNZ_OK) {
        std::printf("error %d with zipfile in unzGetCurrentFileInfo\n", err);
        return err;
    }
    const tm_unz& t = info.tmu_date;
    std::printf("%7lu  %-6s%7lu  %4lu%% %02u-%02u-%02u %02u:%02u  %08lx    %s%s\n",
                (unsigned long)info.uncompressed_size, MethodLabel(info), (unsigned long)info.compressed_size,
                SavedPercent(info), t.tm_mon + 1, t.tm_mday, t.tm_year % 100, t.tm_hour, t.tm_min,
                (unsigned long)info.crc, name, fits ? "" : "...");
    return UNZ_OK;
}
}  // namespace

int ArchiveRefusal(const char* name) {
    Refusal refusal;
    unzFile archive = OpenAcceptedArchive(name, refusal);
    if (!archive) return refusal.result;
    unzClose(archive);
    return 0;
}

bool CanOpenArchive(const char* name) { return ArchiveRefusal(name) == 0; }

namespace {
// Extracts the accepted archive, every entry's file or folder after the prefix under.
int ExtractArchive(const char* name, bool withoutPaths, const std::string& under) {
    int error = 0;
    unzFile archive = OpenArchive(name, error);
    if (!archive) return error;
    const int result = ForEachEntry(archive, true, [name, withoutPaths, &under](unzFile a, uint64_t& left) {
        return ExtractCurrentEntry(a, name, withoutPaths, under, left);
    });
    unzClose(archive);
    return result;
}
}  // namespace

int UnzipArchive(const char* mode, const char* name) {
    g_unzipVerbose = 0;
    const char letter = mode ? mode[0] : 0;
    const bool listing = letter == 'l' || letter == 'L' || letter == 'v' || letter == 'V';
    if (!listing) return ExtractArchive(name, letter == 'e' || letter == 'E', "");  // "x", "o", any other: with paths
    g_extractedCount = 0;  // a refused archive lists nothing
    int error = 0;
    unzFile archive = OpenArchive(name, error);
    if (!archive) return error;
    const int result = ListArchive(archive);
    unzClose(archive);
    return result;
}

int ExtractArchiveStaged(const char* name) {
    g_unzipVerbose = 0;
    return ExtractArchive(name, false, StagedPath(""));
}

namespace {
void DeleteListedFile(const char* name) {
    if (!name[0]) return;
    if (!IsSafeArchiveName(name)) {
        LogErrorf("%s not deleted, its name leaves the working folder", name);
        return;
    }
    // Only what an extraction writes: no folder, no name it passes over.
    if (IsExtractedFileName(name)) DeleteFileAt(name);
}
}  // namespace

int DeleteExtractedFiles() {
    for (int i = g_extractedCount - 1; i >= 0; --i) DeleteListedFile(g_extractedNames[i]);
    g_extractedCount = 0;
    return 1;
}

std::vector<std::string> ListedNames() { return std::vector<std::string>(g_extractedNames, g_extractedNames + g_extractedCount); }

void SetListedNames(const std::vector<std::string>& names) {
    g_extractedCount = 0;
    for (const std::string& name : names) {
        if (g_extractedCount == kExtractedNameCapacity) break;
        char (&entry)[kExtractedNameSize] = g_extractedNames[g_extractedCount++];
        std::memset(entry, 0, sizeof entry);
        std::memcpy(entry, name.data(), name.size() < sizeof entry - 1 ? name.size() : sizeof entry - 1);
    }
}

void DeleteArchiveFiles(const std::vector<std::string>& names, const std::vector<std::string>& kept) {
    std::set<std::string> keys;
    for (const std::string& k : kept) keys.insert(ArchivePathKey(k.c_str()));
    for (size_t i = names.size(); i-- > 0;)
        if (!keys.count(ArchivePathKey(names[i].c_str()))) DeleteListedFile(names[i].c_str());
}

UnzipProgress SetUnzipProgress(UnzipProgress callback) {
    UnzipProgress previous = g_unzipProgress;
    g_unzipProgress = callback;
    return previous;
}

int CheckArchiveBytes(const void* data, size_t size, const char* name) {
    g_extractedCount = 0;
    MemoryArchive memory{static_cast<const uint8_t*>(data), size, 0};
    zlib_filefunc_def functions{};
    functions.zopen_file = MemoryOpen;
    functions.zread_file = MemoryRead;
    functions.zwrite_file = MemoryWrite;
    functions.ztell_file = MemoryTell;
    functions.zseek_file = MemorySeek;
    functions.zclose_file = MemoryClose;
    functions.zerror_file = MemoryError;
    functions.opaque = &memory;
    unzFile opened = unzOpen2("memory", &functions);
    if (!opened) return kUnzipNoArchive;
    const size_t searched = size < kSearchedTail ? size : kSearchedTail;
    const uint8_t* tail = static_cast<const uint8_t*>(data) + (size - searched);
    Refusal refusal;
    unzFile archive = AcceptedArchive(opened, tail, searched, name, refusal);
    if (!archive) return Report(refusal);
    int result = ListArchive(archive);
    if (result == UNZ_OK) result = unzGoToFirstFile(archive);
    if (result == UNZ_OK) result = ForEachEntry(archive, false, CheckCurrentEntry);
    unzClose(archive);
    return result;
}

int PrintArchiveListing(const char* name) {
    int error = 0;
    unzFile archive = OpenArchive(name, error);
    if (!archive) return error;
    std::printf(" Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n");
    const long entries = EntryCount(archive);
    int result = entries < 0 ? UNZ_ERRNO : UNZ_OK;
    for (long i = 0; i < entries && result == UNZ_OK; ++i) {
        result = PrintCurrentEntryLine(archive);
        if (result == UNZ_OK) result = GoToNextEntry(archive, i, entries);
    }
    unzClose(archive);
    std::fflush(stdout);
    return result;
}

int ExtractNamedEntry(const char* name, const char* entry, bool withoutPaths) {
    int error = 0;
    unzFile archive = OpenArchive(name, error);
    if (!archive) return error;
    const int result = ExtractNamedFrom(archive, name, entry, withoutPaths);
    unzClose(archive);
    std::fflush(stdout);
    return result;
}
