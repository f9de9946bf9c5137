// The listed map files, the split of the current map's path and a map's object file.
#include "world/map_file_names.h"

#include <cstring>

#include "base/big5.h"
#include "media/stage_archive.h"
#include "world/map_world.h"
#include "world/stage.h"

MapFileNames g_mapFileNames = {};

void ClearMapFileNames() { g_mapFileNames.count = 0; }

bool AddMapFileName(const char* name) {
    // A name of 19 characters still fits, since its terminator fills the 20th byte; a 20-character
    // name is refused whole rather than cut.
    if (g_mapFileNames.count >= kMaxMapFileNames || std::strlen(name) >= size_t(kMapFileNameSize)) return false;
    std::strcpy(g_mapFileNames.names[g_mapFileNames.count++], name);
    return true;
}

int FindMapName(const char* name) {
    for (int i = 0; i < g_mapFileNames.count; ++i)
        if (Big5EqualNoCase(g_mapFileNames.names[i], name)) return i;
    return -1;
}

void SplitMapPath(char* outFolder, int folderSize, char* outName, int nameSize) {
    CopyBig5Field(outFolder, size_t(folderSize), g_mapFolder);
    const size_t folderLength = std::strlen(g_mapFolder);
    const char* name = g_mapPath;
    const size_t pathLength = std::strlen(g_mapPath);
    // The folder counts as a prefix only when a separator follows it. With folder ".\s1map", the
    // path ".\s1map2\a.map" fails this test and falls through to the last-separator scan, which
    // gives "a".
    if (folderLength > 0 && pathLength > folderLength && std::strncmp(g_mapPath, g_mapFolder, folderLength) == 0 &&
        (g_mapPath[folderLength] == '\\' || g_mapPath[folderLength] == '/')) {
        name = g_mapPath + folderLength + 1;
    } else {
        // The last separator, found walking whole characters (a trail byte may be 0x5C).
        for (size_t i = 0; i < pathLength; i += Big5CharLength(g_mapPath, i, pathLength))
            if (g_mapPath[i] == '\\' || g_mapPath[i] == '/') name = g_mapPath + i + 1;
    }
    size_t length = std::strlen(name);
    // For example, "dir\town.MAP" ends in ".MAP", so the name becomes "town". A name without that
    // ending keeps its full length.
    if (length >= 4 && Big5EqualNoCase(name + length - 4, ".map")) length -= 4;
    // The name lies inside g_mapPath, so its length is below kMapPathSize. The zeroed buffer
    // therefore holds the copied part and a terminator.
    char bare[kMapPathSize] = {};
    std::memcpy(bare, name, length);
    CopyBig5Field(outName, size_t(nameSize), bare);
}

bool FitsMapPath(const char* mapPath) { return mapPath[0] && std::strlen(mapPath) < size_t(kMapPathSize); }

std::string ObjectFileOfMap(const char* mapPath) {
    if (!FitsMapPath(mapPath)) return std::string();
    const size_t length = std::strlen(mapPath);
    // The last four characters are dropped whatever they are. "a\b.map" (7 characters) gives
    // "a\b.npc", and a path of four or fewer characters gives just ".npc".
    return std::string(mapPath, length > 4 ? length - 4 : 0) + ".npc";
}

bool IsObjectFileOfMap(const char* folder, const char* name, const char* mapPath) {
    const std::string objectFile = ObjectFileOfMap(mapPath);
    if (objectFile.empty()) return false;
    // The name is joined with a backslash. IsSameArchivePath treats "/" and "\" alike, so a map
    // path that uses "/" still matches.
    const std::string named = std::string(folder) + "\\" + name + ".npc";
    return IsSameArchivePath(named.c_str(), objectFile.c_str());
}
