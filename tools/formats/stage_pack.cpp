// Stage folder to stage archive, with the limits the game's archive reader applies.
#include "tools/formats/stage_pack.h"

#include <algorithm>
#include <map>

#include "base/file_io.h"
#include "base/file_system.h"
#include "media/stage_archive.h"
#include "media/stage_archive_names.h"
#include "tools/formats/zip_writer.h"

namespace {
struct PackedFile {
    std::string path;   // on disk, from the data folder
    std::string entry;  // in the archive
};

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Collects the files under folder (entry names under prefix), folders in name order; the
// temporaries passed over go into leftOut.
bool Collect(const std::string& folder, const std::string& prefix, const ArchiveNameOf& nameOf,
             std::vector<PackedFile>& files, std::vector<std::string>& leftOut, std::string& problem) {
    std::vector<FolderEntry> names;
    if (!ListFolder(folder.c_str(), names)) {
        problem = "cannot read the folder " + folder;
        return false;
    }
    std::sort(names.begin(), names.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& e : names) {
        const std::string path = folder + "/" + e.name;
        std::string stored = e.name;
        if (nameOf && !nameOf(e.name, stored)) {
            problem = path + ": the name has no Big5 form";
            return false;
        }
        if (e.isLink) {  // it would pack what it points to, inside the stage or not
            problem = path + ": a symbolic link; only files and folders are packed";
            return false;
        }
        if (e.isFolder) {
            if (!Collect(path, prefix + stored + "/", nameOf, files, leftOut, problem)) return false;
        } else if (EndsWith(e.name, ".tmp")) {
            leftOut.push_back(path);
        } else {
            files.push_back(PackedFile{path, prefix + stored});
        }
    }
    return true;
}
}  // namespace

std::string StageFolderName(const std::string& argument, std::string* refusal) {
    std::string ignored;
    std::string& why = refusal ? *refusal : ignored;
    why.clear();
    if (!argument.empty() && (argument[0] == '/' || argument[0] == '\\')) {
        why = "a name from the root; name the stage folder inside the data folder";
        return std::string();
    }
    // Split byte by byte: the argument is UTF-8, whose multi-byte characters hold no separator.
    std::string name, part;
    for (size_t i = 0; i <= argument.size(); ++i) {
        if (i < argument.size() && argument[i] != '/' && argument[i] != '\\') {
            part += argument[i];
            continue;
        }
        if (part == "..") {
            why = "it has a \"..\" folder; name the stage folder inside the data folder";
            return std::string();
        }
        if (!part.empty() && part != ".") name += (name.empty() ? "" : "/") + part;
        part.clear();
    }
    if (name.empty()) why = "it names no folder inside the data folder";
    return name;
}

bool PackStageFolder(const std::string& dataFolder, const std::string& stageArgument, const ArchiveNameOf& nameOf,
                     std::vector<uint8_t>& archive, std::string& problem, std::vector<std::string>* leftOut) {
    archive.clear();
    if (leftOut) leftOut->clear();
    const std::string stage = StageFolderName(stageArgument);
    if (stage.empty()) {
        problem = "no stage folder named";
        return false;
    }
    std::vector<PackedFile> files;
    std::vector<std::string> passedOver;
    const bool collected = Collect(dataFolder + "/" + stage, stage + "/", nameOf, files, passedOver, problem);
    if (leftOut) *leftOut = passedOver;
    if (!collected) return false;
    if (files.empty()) {
        problem = "no files under " + dataFolder + "/" + stage;
        return false;
    }
    if (files.size() > size_t(kExtractedNameCapacity)) {
        problem = std::to_string(files.size()) + " files: the game lists at most " + std::to_string(kExtractedNameCapacity);
        return false;
    }
    ZipWriter zip;
    uint64_t total = 0;
    std::map<std::string, std::string> pathOfKey;  // where the game runs, one file per key
    for (const PackedFile& f : files) {
        if (!IsWritableArchiveName(f.entry.c_str())) {
            problem = f.path + ": the game would not extract a file of that name (" + f.entry + ")";
            return false;
        }
        const auto [at, fresh] = pathOfKey.emplace(ArchivePathKey(f.entry.c_str()), f.path);
        if (!fresh) {
            problem = at->second + " and " + f.path + ": one file where the game runs (letter case aside)";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(f.path.c_str(), bytes, size_t(kMaxEntryBytes))) {
            problem = "cannot read " + f.path + " (or it is larger than the game extracts)";
            return false;
        }
        total += bytes.size();
        if (total > kMaxArchiveBytes) {
            problem = "the files are larger in all than the game extracts";
            return false;
        }
        zip.add(f.entry, bytes);
    }
    archive = zip.finish();
    // The game's own check of the archive as it would read it (a chance "PK\6\7" within the
    // last 64 KiB of a compressed file is enough to have it refused).
    const std::string archiveName = stage + ".bin";
    const int refused = CheckArchiveBytes(archive.data(), archive.size(), archiveName.c_str());
    if (refused != 0) {
        problem = "the game would refuse " + archiveName + " (error " + std::to_string(refused) + ")";
        archive.clear();
        return false;
    }
    return true;
}
