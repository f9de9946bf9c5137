// Entry names of the stage archives: safety, the short name and folder chains.
#include "media/stage_archive.h"
#include "media/stage_archive_names.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/big5.h"
#include "base/file_system.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A Big5 character as Windows tells file names apart: an upper-case full-width Latin letter
// (Ａ-Ｚ A2CF-A2E8; ａ-ｖ A2E9-A2FE, ｗ-ｚ A340-A343) or Greek one (Α-Ω A344-A35B; α-ω A35C-A373)
// becomes its lower-case one, as ASCII letters do; and a code that the code page reads as the same
// character as another (十 A2CC and A451, 卅 A2CE and A4CA, the box pieces F9E9-F9EB and F9F9-F9FD
// and A2A4-A2A7, A27E-A2A3) becomes that other one.
void FoldBig5Char(uint8_t& lead, uint8_t& trail) {
    const unsigned code = unsigned(lead) << 8 | trail;
    unsigned folded = code;
    static const unsigned kSameCharacter[][2] = {{0xA2CC, 0xA451}, {0xA2CE, 0xA4CA}, {0xF9E9, 0xA2A5},
                                                 {0xF9EA, 0xA2A6}, {0xF9EB, 0xA2A7}, {0xF9F9, 0xA2A4},
                                                 {0xF9FA, 0xA27E}, {0xF9FB, 0xA2A1}, {0xF9FC, 0xA2A2},
                                                 {0xF9FD, 0xA2A3}};
    if (code >= 0xA2CF && code <= 0xA2E8) {
        const unsigned letter = code - 0xA2CF;
        folded = letter < 22 ? 0xA2E9 + letter : 0xA340 + (letter - 22);
    } else if (code >= 0xA344 && code <= 0xA35B) {
        folded = code + (0xA35C - 0xA344);
    } else {
        for (const auto& same : kSameCharacter)
            if (code == same[0]) folded = same[1];
    }
    lead = uint8_t(folded >> 8);
    trail = uint8_t(folded);
}

// The components of a name, "/" and "\" separating (Big5 trail bytes do not), empty ones included.
std::vector<std::string> Components(const char* path) {
    std::vector<std::string> parts(1);
    const size_t n = std::strlen(path);
    for (size_t i = 0; i < n;) {
        const size_t length = Big5CharLength(path, i, n);
        if (length == 1 && IsSeparator(path[i]))
            parts.emplace_back();
        else
            parts.back().append(path + i, length);
        i += length;
    }
    return parts;
}

// The folder a stage archive is extracted into before its entry is kept; no entry lies in it.
constexpr const char* kStagingFolderName = "~unzip";

bool EqualsAsciiNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// A device Windows opens in place of a file: the part before the first ".", its trailing blanks
// left out, is one of the device names in any letter case ("con", "Nul.txt", "aux .map").
bool IsDeviceName(const std::string& component) {
    std::string base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
    for (const char* device : kDevices)
        if (EqualsAsciiNoCase(base, device)) return true;
    const bool numbered = base.size() == 4 && base[3] >= '0' && base[3] <= '9';
    return numbered && (EqualsAsciiNoCase(base.substr(0, 3), "com") || EqualsAsciiNoCase(base.substr(0, 3), "lpt"));
}

// An 8.3 short form, which Windows may resolve to another file's long name: at most 8 bytes, the
// last of them "~" and digits, and at most one "." with 3 bytes after it ("LONGNA~1.MAP").
bool IsShortNameForm(const std::string& component) {
    const size_t dot = component.find('.');
    const std::string base = component.substr(0, dot);
    if (dot != std::string::npos && (component.size() - dot - 1 > 3 || component.find('.', dot + 1) != std::string::npos))
        return false;
    if (base.size() > 8) return false;
    size_t digits = 0;
    while (digits < base.size() && base[base.size() - 1 - digits] >= '0' && base[base.size() - 1 - digits] <= '9') ++digits;
    if (digits == 0 || digits + 1 > base.size() || base[base.size() - 1 - digits] != '~') return false;
    // The "~" must be a character of its own, not the trail byte of a Big5 character.
    const size_t tilde = base.size() - 1 - digits;
    for (size_t i = 0; i < base.size(); i += Big5CharLength(base.data(), i, base.size()))
        if (i == tilde) return true;
    return false;
}

// True for a component Windows writes under its own name: not "", "." or "..", not ending in a dot
// or a blank (Windows drops them), not a device or a short form, and without a character Windows
// refuses in a name (control characters, < > " | ? * ; ":" is unsafe already).
bool IsComponentWindowsKeeps(const std::string& c) {
    if (c.empty() || c.back() == '.' || c.back() == ' ' || IsDeviceName(c) || IsShortNameForm(c)) return false;
    for (size_t i = 0; i < c.size();) {
        const size_t length = Big5CharLength(c.data(), i, c.size());
        if (length == 1 && (uint8_t(c[i]) < 0x20 || std::strchr("<>\"|?*", c[i]))) return false;
        i += length;
    }
    return true;
}
}  // namespace

const char* StagingFolderName() { return kStagingFolderName; }

std::string ArchivePathKey(const char* path) {
    std::string key;
    for (const std::string& part : Components(path)) {
        if (part.empty() || part == ".") continue;
        std::string folded;
        for (size_t i = 0; i < part.size();) {
            const size_t length = Big5CharLength(part.data(), i, part.size());
            if (length == 2) {
                uint8_t lead = uint8_t(part[i]), trail = uint8_t(part[i + 1]);
                FoldBig5Char(lead, trail);
                folded += char(lead);
                folded += char(trail);
            } else {
                folded += AsciiLower(part[i]);
            }
            i += length;
        }
        key += (key.empty() ? "" : "/") + folded;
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
    const std::vector<std::string> parts = Components(name);
    bool first = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.empty() && !last) continue;  // a doubled separator
        if (part.empty()) break;              // a folder entry ends in a separator
        if (part == "." && !last) continue;
        if (!IsComponentWindowsKeeps(part)) return false;
        if (first && EqualsAsciiNoCase(part, kStagingFolderName)) return false;
        first = false;
    }
    return true;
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
