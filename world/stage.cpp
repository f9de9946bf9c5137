// Entering a stage and deleting its extracted files.
#include "world/stage.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/big5.h"
#include "media/error_log.h"
#include "media/video.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/script_files.h"

char g_mapFolder[kMapFolderSize] = ".\\s1map";
char g_mediaRoot[kMediaRootSize] = "";
ScriptVars g_scriptVars = {};
TriggerFlags g_triggerFlags = {};
StageRecord g_stageRecord = {};
char g_extractedArchive[kArchiveNameSize] = "";
int g_firstStageLoad = 0;
UnzipProgress g_loadProgressDrawer = nullptr;

bool IsSafeStageName(const char* name) { return !name[0] || IsSafeArchiveName(name); }
bool IsSafeMapFolder(const char* folder) { return IsSafeArchiveName(folder); }

namespace {
// Copies name, cut to the field, into field when isSafe accepts the cut name; else logs
// "<name>    <what> refused" and leaves the field as it was.
template <size_t N>
bool KeepSafeName(char (&field)[N], const char* name, bool (*isSafe)(const char*), const char* what) {
    char cut[N];
    CopyBig5Field(cut, sizeof cut, name);
    if (!isSafe(cut)) {
        LogErrorf("%s    %s refused", cut, what);
        return false;
    }
    std::memcpy(field, cut, N);
    return true;
}
}  // namespace

bool SetStageMapFolder(const char* folder) { return KeepSafeName(g_mapFolder, folder, IsSafeMapFolder, "map folder"); }
bool SetStageMessageFile(const char* name) {
    return KeepSafeName(g_stageRecord.messageFile, name, IsSafeStageName, "message file");
}

namespace {
const char* const kStageArchives[] = {"s1map.bin", "s2map.bin", "s3map.bin",   "s4map.bin",
                                      "s4_2map.bin", "s5map.bin", "s6map.bin", "s7map.bin"};

void ArchiveOf(const char* mapFolder, char (&archive)[kArchiveNameSize]) {
    std::snprintf(archive, sizeof archive, "%s.bin", mapFolder);
}

// Outside Debug mode, entering a stage extracts its archive unless it was the last one extracted.
bool EntryExtracts(const char* archive) { return !g_debugMode && !Big5EqualNoCase(archive, g_extractedArchive); }

StageVerdict RefusedByArchive(const char* archive, int error) {
    LogErrorf("%s    stage not entered, archive error %d", archive, error);
    StageVerdict v;
    v.archiveError = error;
    return v;
}

// The entry of listed that an extraction writes as the file at path (the last one, as it is
// written last); false when none is.
bool FindListedFile(const std::vector<std::string>& listed, const std::string& path, std::string& written) {
    for (size_t i = listed.size(); i-- > 0;) {
        if (IsExtractedFileName(listed[i].c_str()) && IsSameArchivePath(listed[i].c_str(), path.c_str())) {
            written = listed[i];
            return true;
        }
    }
    return false;
}

// The file a stage reads for path: outside Debug mode the one its archive's extraction wrote under
// that path (the table lists the archive extracted last), where the staged extraction left it when
// staged; in Debug mode the path as it lies.
bool StageFileWritten(const std::string& path, bool staged, std::string& written) {
    if (g_debugMode) {
        written = path;
        return true;
    }
    if (!FindListedFile(ListedNames(), path, written)) return false;
    if (staged) written = StagedPath(written.c_str());
    return true;
}

// The names an archive lists (UnzipArchive in list mode), the table left as it was; error gets the
// listing's result.
std::vector<std::string> ListingOf(const char* archive, int& error) {
    const std::vector<std::string> kept = ListedNames();
    error = UnzipArchive("l", archive);
    std::vector<std::string> listed = ListedNames();
    SetListedNames(kept);
    return listed;
}

// The first of the stage's three files ("%s\cod\%s") that listed does not give the stage; empty when
// it gives all three.
std::string FirstUnlistedStageFile(const char* mapFolder, const StageRecord& names, const std::vector<std::string>& listed) {
    for (const char* name : {names.varFile, names.library, names.messageFile}) {
        const std::string path = StageFilePath(mapFolder, name);
        std::string written;
        if (!FindListedFile(listed, path, written)) return path;
    }
    return "";
}

// The stage's three files, each as it came out (staged: of the staged extraction) and as its reader
// takes it. A file missing or refused is named in the verdict (and logged when report is set).
StageVerdict ReadStageFiles(const char* mapFolder, const StageRecord& names, bool staged, StageScriptFiles& files,
                            bool report) {
    const struct {
        StageFileKind kind;
        const char* name;
        std::vector<uint8_t>& bytes;
    } wanted[] = {{StageFileKind::kVariables, names.varFile, files.variables},
                  {StageFileKind::kLibrary, names.library, files.library},
                  {StageFileKind::kMessages, names.messageFile, files.messages}};
    StageVerdict v;
    for (const auto& w : wanted) {
        const std::string path = StageFilePath(mapFolder, w.name);
        std::string written;
        const bool there = StageFileWritten(path, staged, written);
        if (!there || !ReadStageFile(w.kind, written.c_str(), w.bytes, report)) {
            char archive[kArchiveNameSize];
            ArchiveOf(mapFolder, archive);
            if (report)
                LogErrorf("%s    stage not entered, %s %s", g_debugMode ? mapFolder : archive, path.c_str(),
                          there ? "not read" : "not in the archive");
            v.stageFile = path;
            return v;
        }
    }
    v.enterable = true;
    return v;
}

bool SafeStageNames(const StageRecord& names) {
    return IsSafeStageName(names.varFile) && IsSafeStageName(names.library) && IsSafeStageName(names.messageFile);
}

StageRecord StageNames(const char* varFile, const char* library, const char* messageFile) {
    StageRecord names;
    CopyBig5Field(names.varFile, sizeof names.varFile, varFile);
    CopyBig5Field(names.library, sizeof names.library, library);
    CopyBig5Field(names.messageFile, sizeof names.messageFile, messageFile);
    return names;
}

// A stage archive extracted aside (ExtractArchiveStaged), so that either it or the stage left can
// be let go after: the table lists the new archive's files while the old one's are kept aside, and
// no file of the working folder changes until the new files are kept.
class ExtractedArchive {
public:
    explicit ExtractedArchive(const char* archive) : archive_(archive), left_(ListedNames()) {
        SetUnzipProgress(g_loadProgressDrawer);
        result_ = UnzipArchive("l", archive);
        listed_ = ListedNames();
        if (result_ == 0) result_ = ExtractArchiveStaged(archive);
    }
    int result() const { return result_; }
    // The new files go into place, all or none (false: none, and the archive must be given up);
    // then the stage left goes: its files the new archive does not hold too are deleted.
    [[nodiscard]] bool Keep() {
        if (!PlaceStagedFiles()) return false;
        DeleteArchiveFiles(left_, ListedNames());
        std::snprintf(g_extractedArchive, sizeof g_extractedArchive, "%s", archive_);
        DropStagedFiles(listed_);
        return true;
    }
    // The new archive goes: what it wrote aside is deleted, and the table lists the stage left
    // again.
    void GiveUp() {
        DropStagedFiles(listed_);
        SetListedNames(left_);
    }

private:
    const char* archive_;
    std::vector<std::string> left_;
    std::vector<std::string> listed_;  // the new archive's whole listing, its extraction stopped or not
    int result_ = 0;
};
}  // namespace

StageVerdict CheckStageEntry(const char* mapFolder, const char* varFile, const char* library, const char* messageFile) {
    const StageRecord names = StageNames(varFile, library, messageFile);
    if (!SafeStageNames(names)) return {};
    char archive[kArchiveNameSize];
    ArchiveOf(mapFolder, archive);
    if (EntryExtracts(archive)) {
        // Its files come out at the entry; the archive must take the whole check and list them.
        StageVerdict v;
        v.archiveError = ArchiveRefusal(archive);
        if (v.archiveError == 0) {
            const std::vector<std::string> listed = ListingOf(archive, v.archiveError);
            if (v.archiveError == 0) v.stageFile = FirstUnlistedStageFile(mapFolder, names, listed);
        }
        v.enterable = v.archiveError == 0 && v.stageFile.empty();
        return v;
    }
    StageScriptFiles files;
    return ReadStageFiles(mapFolder, names, false, files, false);
}

StageVerdict EnterStage(const char* varFile, const char* library, const char* messageFile) {
    const StageRecord names = StageNames(varFile, library, messageFile);
    if (!SafeStageNames(names)) {
        LogErrorf("%s %s %s    stage files refused", names.varFile, names.library, names.messageFile);
        return {};
    }
    char archive[kArchiveNameSize];
    ArchiveOf(g_mapFolder, archive);
    // Everything the stage needs is asked for before anything of the stage left is let go.
    const bool extracts = EntryExtracts(archive);
    const int refusal = extracts ? ArchiveRefusal(archive) : 0;
    if (refusal != 0) return RefusedByArchive(archive, refusal);
    g_loadingImage.LoadFile("介面\\進入遊戲.vd");
    std::unique_ptr<ExtractedArchive> extracted;
    if (extracts) {
        extracted = std::make_unique<ExtractedArchive>(archive);
        if (extracted->result() != 0) {
            extracted->GiveUp();
            return RefusedByArchive(archive, extracted->result());
        }
    }
    StageScriptFiles files;
    StageVerdict verdict = ReadStageFiles(g_mapFolder, names, extracted != nullptr, files, true);
    if (!verdict.enterable) {
        if (extracted) extracted->GiveUp();
        return verdict;
    }
    if (extracted && !extracted->Keep()) {
        extracted->GiveUp();
        return RefusedByArchive(archive, kUnzipNotPlaced);
    }
    std::memset(g_triggerFlags, 1, sizeof g_triggerFlags);
    std::memcpy(g_stageRecord.varFile, names.varFile, sizeof names.varFile);
    std::memcpy(g_stageRecord.library, names.library, sizeof names.library);
    std::memcpy(g_stageRecord.messageFile, names.messageFile, sizeof names.messageFile);
    OpenStageScriptFiles(std::move(files), names.messageFile);
    return verdict;
}

bool LoadStage(const char* varFile, const char* library, const char* messageFile) {
    return EnterStage(varFile, library, messageFile).enterable;
}

void DeleteStageFiles() {
    for (const char* archive : kStageArchives) {
        // The game is ending: a missing archive ends it with exit code 1 (its message is on the
        // standard output already); another failure is logged and lists nothing to delete.
        const int result = UnzipArchive("l", archive);
        if (result == kUnzipNoArchive) std::exit(1);
        if (result != 0) LogErrorf("%s    list error %d", archive, result);
        DeleteExtractedFiles();
    }
    g_extractedArchive[0] = 0;
}

static_assert(sizeof kStageArchives / sizeof kStageArchives[0] == kStageArchiveCount, "the archives the quit lists");
const char* StageArchiveName(int i) { return kStageArchives[i]; }
