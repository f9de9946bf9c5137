// A stage archive extracted aside under the staging folder, put in place all or none.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/big5.h"
#include "base/file_io.h"
#include "base/file_system.h"
#include "media/error_log.h"
#include "media/stage_archive.h"
#include "media/stage_archive_names.h"

namespace {
// The staging folder holds the extracted files under "n" and, while they are put in place, the
// files they replace under "o".
std::string StagedUnder(const char* part, const char* name) {
    return std::string(StagingFolderName()) + "/" + part + "/" + name;
}
std::string ReplacedPath(const char* name) { return StagedUnder("o", name); }

// The folder part of path, "" when it has none.
std::string FolderOf(const std::string& path) { return path.substr(0, ShortNameOffset(path.c_str())); }

// Every folder on the way to path (path itself when it ends in a separator), each without its
// trailing separator.
void AddFoldersOf(const std::string& path, std::set<std::string>& folders) {
    const size_t n = path.size();
    for (size_t i = 0; i < n; i += Big5CharLength(path.data(), i, n))
        if (path[i] == '/' || path[i] == '\\') folders.insert(path.substr(0, i));
}

// One file put in place: whether it replaced a file, now kept at its ReplacedPath.
struct Placed {
    std::string name;
    bool replaced;
};

// Moves the staged file name into place; a file there goes to its ReplacedPath first. Anything
// else there (a folder, a link) stays, and the file is not placed.
bool PlaceOne(const std::string& name, std::vector<Placed>& placed) {
    const std::string replaced = ReplacedPath(name.c_str());
    const bool replacing = IsPlainFile(name.c_str());
    if (!replacing && FileIsThere(name.c_str())) return false;
    if (replacing) {
        MakeFolderChain(FolderOf(replaced).c_str());
        if (!ReplaceFileWith(name.c_str(), replaced.c_str())) return false;
    }
    const std::string folder = FolderOf(name);
    if (!folder.empty()) MakeFolderChain(folder.c_str());
    if (!ReplaceFileWith(StagedPath(name.c_str()).c_str(), name.c_str())) {
        if (replacing && !ReplaceFileWith(replaced.c_str(), name.c_str()))
            LogErrorf("%s    not restored, it is kept as %s", name.c_str(), replaced.c_str());
        return false;
    }
    placed.push_back(Placed{name, replacing});
    return true;
}

// Takes back what PlaceOne put in place, the last first: the extracted file goes, the one it
// replaced comes back.
void TakeBack(const std::vector<Placed>& placed) {
    for (size_t i = placed.size(); i-- > 0;) {
        const char* name = placed[i].name.c_str();
        DeleteFileAt(name);
        if (placed[i].replaced && !ReplaceFileWith(ReplacedPath(name).c_str(), name))
            LogErrorf("%s    not restored, it is kept as %s", name, ReplacedPath(name).c_str());
    }
}
}  // namespace

std::string StagedPath(const char* name) { return StagedUnder("n", name); }

bool PlaceStagedFiles() {
    std::vector<Placed> placed;
    std::set<std::string> keys;  // the files in place, as Windows names them
    bool ok = true;
    for (int i = 0; i < g_extractedCount && ok; ++i) {
        const std::string name = g_extractedNames[i];
        if (!IsWritableArchiveName(name.c_str())) continue;  // never extracted
        if (!IsExtractedFileName(name.c_str())) {
            MakeFolderChain(name.c_str());
            continue;
        }
        // A later name of a file already placed was written over the same staged file.
        if (!keys.insert(ArchivePathKey(name.c_str())).second && !FileIsThere(StagedPath(name.c_str()).c_str()))
            continue;
        ok = PlaceOne(name, placed);
        if (!ok) LogErrorf("%s    extracted file not put in place", name.c_str());
    }
    if (!ok) {
        TakeBack(placed);
        return false;
    }
    for (const Placed& p : placed)
        if (p.replaced) DeleteFileAt(ReplacedPath(p.name.c_str()).c_str());
    return true;
}

void DropStagedFiles(const std::vector<std::string>& names) {
    std::set<std::string> folders;
    for (const std::string& name : names) {
        if (!IsWritableArchiveName(name.c_str())) continue;
        const std::string staged = StagedPath(name.c_str()), replaced = ReplacedPath(name.c_str());
        if (IsExtractedFileName(name.c_str())) DeleteFileAt(staged.c_str());
        AddFoldersOf(staged, folders);
        AddFoldersOf(replaced, folders);
    }
    AddFoldersOf(StagedPath(""), folders);
    AddFoldersOf(ReplacedPath(""), folders);
    std::vector<std::string> deepestFirst(folders.begin(), folders.end());
    std::sort(deepestFirst.begin(), deepestFirst.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : deepestFirst) RemoveEmptyFolder(folder.c_str());
}
