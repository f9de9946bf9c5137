// The stage-archive reader on arbitrary bytes: the listing into the name table and the reading of
// every entry through its CRC check, from memory; an archive refused whole leaves the table empty,
// and every name it would write has one key as Windows names the file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/stage_archive.h"
#include "media/stage_archive_names.h"

namespace {
void Quiet(int, int) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetUnzipProgress(Quiet);
        std::freopen("/dev/null", "w", stdout);
        return true;
    }();
    (void)once;
    const int result = CheckArchiveBytes(data, size);
    if (g_extractedCount < 0 || g_extractedCount > kExtractedNameCapacity) __builtin_trap();
    // An archive refused whole lists nothing, whatever was listed before it.
    const bool refusedWhole =
        result == kUnzipNoArchive || result == kUnzipFalseEndRecord || result == kUnzipTooManyEntries;
    if (refusedWhole && g_extractedCount != 0) __builtin_trap();
    for (int i = 0; i < g_extractedCount; ++i) {
        const char* name = g_extractedNames[i];
        if (std::memchr(name, 0, kExtractedNameSize) == nullptr) __builtin_trap();
        // A name written as a file keys to a name of the same file that is itself written, and
        // that keys to itself: one form per file as Windows names it.
        if (!IsExtractedFileName(name)) continue;
        const std::string key = ArchivePathKey(name);
        if (!IsExtractedFileName(key.c_str()) || ArchivePathKey(key.c_str()) != key || !IsSameArchivePath(name, key.c_str()))
            __builtin_trap();
    }
    return 0;
}
