// Entry names of the stage archives: safety, the short name and folder chains.
#include "media/stage_archive.h"
#include "media/stage_archive_names.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/big5.h"
#include "base/file_system.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
}  // namespace

std::string ArchivePathKey(const char* path) {
    std::string key, part;
    const size_t n = std::strlen(path);
    for (size_t i = 0; i <= n;) {
        if (i == n || IsSeparator(path[i])) {
            if (!part.empty() && part != ".") key += (key.empty() ? "" : "/") + part;
            part.clear();
            ++i;
            continue;
        }
        const size_t length = Big5CharLength(path, i, n);
        const char c = path[i];
        part += length == 1 && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        if (length == 2) part += path[i + 1];
        i += length;
    }
    return key;
}

bool IsSameArchivePath(const char* a, const char* b) { return ArchivePathKey(a) == ArchivePathKey(b); }

bool IsExtractedFileName(const char* name) { return IsWritableArchiveName(name) && name[ShortNameOffset(name)]; }

bool IsSafeArchiveName(const char* name) {
    const size_t n = std::strlen(name);
    if (n == 0 || n >= size_t(kExtractedNameSize) || IsSeparator(name[0])) return false;
    size_t componentStart = 0;
    for (size_t i = 0; i <= n;) {
        if (i == n || IsSeparator(name[i])) {
            if (i - componentStart == 2 && name[componentStart] == '.' && name[componentStart + 1] == '.') return false;
            componentStart = ++i;
            continue;
        }
        if (name[i] == ':') return false;  // drive letters and alternate streams
        i += Big5CharLength(name, i, n);
    }
    return true;
}

bool IsWritableArchiveName(const char* name) {
    if (!IsSafeArchiveName(name) || std::strlen(name) > kMaxWrittenNameLength) return false;
    return std::strcmp(name + ShortNameOffset(name), ".") != 0;
}

size_t ShortNameOffset(const char* name) {
    const size_t n = std::strlen(name);
    size_t start = 0;
    for (size_t i = 0; i < n; i += Big5CharLength(name, i, n))
        if (IsSeparator(name[i])) start = i + 1;
    return start;
}

bool MakeFolderChain(const char* path) {
    std::string whole(path);
    if (!whole.empty() && ShortNameOffset(whole.c_str()) == whole.size()) whole.pop_back();  // a real separator
    if (whole.empty()) return true;
    MakeFolderResult made = MakeFolder(whole.c_str());
    if (made == MakeFolderResult::kCreated || made == MakeFolderResult::kExists) return true;
    const size_t n = whole.size();
    for (size_t i = 0;;) {
        if (i < n && !IsSeparator(whole[i])) {
            i += Big5CharLength(whole.data(), i, n);
            continue;
        }
        if (i > 0) {
            const std::string prefix = whole.substr(0, i);
            if (MakeFolder(prefix.c_str()) == MakeFolderResult::kNoParent) {
                std::printf("couldn't create directory %s\n", prefix.c_str());
                return false;
            }
        }
        if (i >= n) break;
        ++i;
    }
    return true;
}
