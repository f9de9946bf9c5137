// Packing a stage folder into its stage archive: what the game's archive unit lists and extracts
// from it, the folders it refuses to pack, and the stage_pack program (native build only).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "media/stage_archive.h"
#include "tests/support/native_tool.h"
#include "tests/support/test_files.h"
#include "tools/formats/stage_pack.h"

#ifdef VELMORA_STAGE_PACK
#include <unistd.h>
#endif

namespace {
// The stage's files, as the editor leaves them: nested folders, an empty file, a leftover of an
// interrupted write.
const std::vector<std::pair<std::string, std::string>> kStageFiles = {
    {"s1map/S1-M01.map", std::string(3000, 'm')},
    {"s1map/S1-M01.npc", "objects"},
    {"s1map/cod/s1cod.lib", "library"},
    {"s1map/cod/var.cod", ""},
    {"s1map/tile/TILE1.cel", std::string(70000, '\x5c')},
};

// Writes each kStageFiles entry under data/, then a ".tmp" leftover beside the map; the tests
// below expect the packer to leave that leftover out rather than refuse the folder.
void WriteStage() {
    for (const auto& f : kStageFiles) WriteTestFile("data/" + f.first, f.second);
    WriteTestFile("data/s1map/S1-M01.map.tmp", "half a map");
}
}  // namespace

// Packs data/s1map, checks what was left out, has the game's archive check accept the bytes, then
// extracts them elsewhere and compares every file.
TEST(StagePack, TheGameExtractsThePackedFilesAsTheyWere) {
    ScopedWorkDir dir;
    WriteStage();
    std::vector<uint8_t> archive;
    std::string problem;
    std::vector<std::string> leftOut;
    // A null converter stores each name as listed; the last argument is optional, since the other
    // tests pass no leftOut list.
    ASSERT_TRUE(PackStageFolder("data", "s1map", nullptr, archive, problem, &leftOut)) << problem;
    // The leftover is reported with its data-folder path, while stored names below start at the
    // stage folder.
    EXPECT_EQ(leftOut, std::vector<std::string>{"data/s1map/S1-M01.map.tmp"});

    // CheckArchiveBytes returns 0 when the game would accept the archive; ListedNames is read
    // right after it, as in every test here. The expected list is in byte order: 'S' (0x53) sorts
    // before 'c' (0x63), so the S1-M01 files come before cod/.
    ASSERT_EQ(CheckArchiveBytes(archive.data(), archive.size()), 0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"s1map/S1-M01.map", "s1map/S1-M01.npc", "s1map/cod/s1cod.lib",
                                                        "s1map/cod/var.cod", "s1map/tile/TILE1.cel"}));
    // Extracted in a folder of its own, as a game unpacks the archive in its data folder.
    ScopedWorkDir played;
    // The second ScopedWorkDir is the current folder now, so the archive and what it extracts stay
    // apart from the stage folder it was packed from.
    WriteTestFile("s1map.bin", archive);
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    // Covers the empty var.cod and the 70000-byte TILE1.cel byte for byte.
    for (const auto& f : kStageFiles) EXPECT_EQ(ReadTestText(f.first), f.second) << f.first;
    EXPECT_FALSE(TestFileExists("s1map/S1-M01.map.tmp"));
}

// The converter upper-cases everything it is given, yet each expected name keeps "s1map/" in lower
// case: only the part under the stage folder goes through the converter.
TEST(StagePack, NamesAreStoredAsTheConverterGivesThem) {
    ScopedWorkDir dir;
    WriteStage();
    std::vector<uint8_t> archive;
    std::string problem;
    // The cast to unsigned char keeps bytes above 0x7F, such as Big5 lead bytes, out of negative
    // values that std::toupper must not get.
    const ArchiveNameOf upper = [](const std::string& listed, std::string& stored) {
        stored = listed;
        for (char& c : stored) c = char(std::toupper(static_cast<unsigned char>(c)));
        return true;
    };
    ASSERT_TRUE(PackStageFolder("data", "s1map", upper, archive, problem)) << problem;
    ASSERT_EQ(CheckArchiveBytes(archive.data(), archive.size()), 0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"s1map/S1-M01.MAP", "s1map/S1-M01.NPC", "s1map/COD/S1COD.LIB",
                                                        "s1map/COD/VAR.COD", "s1map/TILE/TILE1.CEL"}));
}

// Each refusal must return false, leave the archive empty and name the reason in the problem text.
TEST(StagePack, FoldersTheGameCouldNotExtractAreNotPacked) {
    const struct {
        const char* what;
        int files;                 // files written into s1map/
        const char* refusedName;   // a name the converter has no Big5 form for
        const char* problemPart;
    } cases[] = {
        {"no folder", -1, nullptr, "cannot read the folder"},
        {"a folder of leftovers only", 0, nullptr, "no files"},
        {"more files than the game lists", kExtractedNameCapacity + 1, nullptr, "the game lists at most 1024"},
        {"a name without a Big5 form", 3, "f1", "no Big5 form"},
    };
    for (const auto& c : cases) {
        ScopedWorkDir dir;
        // files == -1 leaves data/s1map uncreated, which gives "cannot read the folder".
        if (c.files >= 0) {
            ASSERT_NE(MakeFolder("data"), MakeFolderResult::kFailed);
            ASSERT_NE(MakeFolder("data/s1map"), MakeFolderResult::kFailed);
        }
        // With zero files, the folder holds only a ".tmp" leftover, so it is not empty but has
        // nothing to pack.
        if (c.files == 0) WriteTestFile("data/s1map/S1-M01.map.tmp", "an interrupted write");
        // kExtractedNameCapacity + 1 names, f0 upwards, go one past the 1024 the game lists; the
        // "f1" case writes f0, f1 and f2.
        for (int i = 0; i < c.files; ++i) WriteTestFile("data/s1map/f" + std::to_string(i), "x");
        const std::string refused = c.refusedName ? c.refusedName : "";
        // Every name except the refused one is converted unchanged. "f1" matches only if the
        // converter gets names without the "s1map/" prefix, as the previous test shows.
        const ArchiveNameOf nameOf = [&](const std::string& listed, std::string& stored) {
            stored = listed;
            return listed != refused;
        };
        // Starting with one byte shows that a refusal empties the archive instead of leaving what
        // it held.
        std::vector<uint8_t> archive = {1};
        std::string problem;
        EXPECT_FALSE(PackStageFolder("data", "s1map", nameOf, archive, problem)) << c.what;
        EXPECT_TRUE(archive.empty()) << c.what;
        EXPECT_NE(problem.find(c.problemPart), std::string::npos) << c.what << ": " << problem;
    }
}

// StageFolderName drops "." folders and ending '/' or '\' separators, and merges doubled
// separators: "stages//s1map/" becomes "stages/s1map". Empty names, names from the root and any
// ".." are refused.
TEST(StagePack, TheStageFolderIsNamedWithoutItsDotFoldersAndEndingSeparators) {
    const struct {
        const char* argument;
        const char* name;  // empty: refused
    } cases[] = {
        {"s1map", "s1map"},   {"s1map/", "s1map"},   {"s1map\\", "s1map"}, {"s1map/.", "s1map"},
        {"s1map/./", "s1map"}, {"./s1map", "s1map"}, {"./s1map/.", "s1map"}, {"stages//s1map/", "stages/s1map"},
        {"", ""},              {".", ""},             {"./", ""},            {"/", ""},
        {"/s1map", ""},        {"s1map/..", ""},      {"../s1map", ""},      {"a/../s1map", ""},
    };
    for (const auto& c : cases) {
        std::string refusal;
        EXPECT_EQ(StageFolderName(c.argument, &refusal), c.name) << c.argument;
        // The refusal text is set exactly when the returned name is empty.
        EXPECT_EQ(refusal.empty(), c.name[0] != 0) << c.argument << ": " << refusal;
    }
}

// Names on disk (Linux keeps them apart) that Windows would write as another file, or two names of
// one file there: nothing is packed, and the file is named.
TEST(StagePack, NamesWindowsWouldWriteAsAnotherFileAreNotPacked) {
#ifdef _WIN32
    // These names cannot be created on Windows, so the folders cannot be set up there.
    GTEST_SKIP() << "Windows writes each of these names as another file, or as none";
#endif
    // A trailing dot, a trailing space, a folder ending in a dot, a device name, and two names
    // that differ only in case.
    const struct {
        std::vector<const char*> files;  // under data/s1map/
        const char* problemPart;
    } cases[] = {
        {{"m.map."}, "would not extract a file of that name (s1map/m.map.)"},
        {{"m.map "}, "would not extract a file of that name (s1map/m.map )"},
        {{"dir./m.map"}, "would not extract a file of that name (s1map/dir./m.map)"},
        {{"nul.txt"}, "would not extract a file of that name (s1map/nul.txt)"},
        {{"M.MAP", "m.map"}, "data/s1map/M.MAP and data/s1map/m.map: one file where the game runs"},
    };
    for (const auto& c : cases) {
        ScopedWorkDir dir;
        for (const char* f : c.files) WriteTestFile(std::string("data/s1map/") + f, std::string("x"));
        std::vector<uint8_t> archive;
        std::string problem;
        EXPECT_FALSE(PackStageFolder("data", "s1map", nullptr, archive, problem)) << c.files[0];
        EXPECT_TRUE(archive.empty());
        EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
    }
}

// Runs the stage_pack program. Each data folder starts with an old s1map.bin, so a failed run can
// be shown to leave it as it was.
TEST(StagePack, CommandLinesAndTheirResults) {
#ifndef VELMORA_STAGE_PACK
    GTEST_SKIP() << "stage_pack is one of the native build's tools";
#else
    ScopedWorkDir dir;
    // Bytes as random as a compressed picture's, "PK\6\7" among them: deflate keeps them as they are.
    std::vector<uint8_t> noise(4000);
    // A linear congruential step from seed 7, keeping bits 16 to 23 of each state, gives the same
    // noise on every run.
    uint32_t state = 7;
    for (uint8_t& b : noise) b = uint8_t((state = state * 1103515245u + 12345u) >> 16);
    const uint8_t locator[] = {'P', 'K', 6, 7};
    // The locator sits at offset 2000. Bytes this random are kept as they are, so the four bytes
    // reach the archive unchanged.
    std::copy(locator, locator + 4, noise.begin() + 2000);
    WriteTestFile("outside/secret.txt", std::string("secret outside"));
    for (const char* data : {"good", "noise", "linked", "linkedFolder"}) {
        WriteTestFile(std::string(data) + "/s1map/m.map", std::string("map"));
        WriteTestFile(std::string(data) + "/s1map.bin", std::string("the archive before"));
    }
    // Only the first 1999 bytes, which end before the locator, so the good archive passes the
    // game's check.
    WriteTestFile("good/s1map/picture.vd", std::vector<uint8_t>(noise.begin(), noise.begin() + 1999));
    // A ".tmp" name is left out with a note on the standard error, but the run still exits 0.
    WriteTestFile("good/s1map/notes.tmp", std::string("a name the writers give their temporary files"));
    WriteTestFile("noise/s1map/picture.vd", noise);
    // Links are made from inside data/s1map, so "../../outside" points to the work folder's
    // outside/. A link to a file and a link to a folder are both refused.
    ASSERT_EQ(symlink("../../outside/secret.txt", "linked/s1map/link.txt"), 0);
    ASSERT_EQ(symlink("../../outside", "linkedFolder/s1map/dir"), 0);
    // Argument refusals exit 2 before any data folder is touched (data is null). Packing failures
    // exit 1 and keep the old archive.
    const struct {
        const char* args;
        const char* data;  // the data folder, when there is one
        int status;
        std::string reported;  // on the standard error
    } cases[] = {
        {"", nullptr, 2, "usage: stage_pack <data folder> <stage folder>\n"},
        {"good /", nullptr, 2,
         "stage_pack: stage folder \"/\" refused: a name from the root; name the stage folder inside the data folder\n"},
        {"good /abs", nullptr, 2,
         "stage_pack: stage folder \"/abs\" refused: a name from the root; name the stage folder inside the data "
         "folder\n"},
        {"good .", nullptr, 2, "stage_pack: stage folder \".\" refused: it names no folder inside the data folder\n"},
        {"good ../s1map", nullptr, 2,
         "stage_pack: stage folder \"../s1map\" refused: it has a \"..\" folder; name the stage folder inside the "
         "data folder\n"},
        {"good s1map", "good", 0, "stage_pack: good/s1map/notes.tmp left out, the name of a temporary file\n"},
        // As a shell's completion types the folder, or with "." folders: the same archive, beside the
        // folder.
        {"good s1map/", "good", 0, "stage_pack: good/s1map/notes.tmp left out, the name of a temporary file\n"},
        {"good s1map/.", "good", 0, "stage_pack: good/s1map/notes.tmp left out, the name of a temporary file\n"},
        {"good s1map/./", "good", 0, "stage_pack: good/s1map/notes.tmp left out, the name of a temporary file\n"},
        {"good ./s1map", "good", 0, "stage_pack: good/s1map/notes.tmp left out, the name of a temporary file\n"},
        {"good s1map/..", nullptr, 2,
         "stage_pack: stage folder \"s1map/..\" refused: it has a \"..\" folder; name the stage folder inside the "
         "data folder\n"},
        {"noise s1map", "noise", 1,
         "s1map.bin: archive refused, it holds a zip64 end record locator\n"
         "stage_pack: the game would refuse s1map.bin (error -205)\n"},
        {"linked s1map", "linked", 1,
         "stage_pack: linked/s1map/link.txt: a symbolic link; only files and folders are packed\n"},
        {"linkedFolder s1map", "linkedFolder", 1,
         "stage_pack: linkedFolder/s1map/dir: a symbolic link; only files and folders are packed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string printed, reported;
        EXPECT_EQ(RunNativeTool(VELMORA_STAGE_PACK, c.args, printed, reported), c.status);
        EXPECT_EQ(reported, c.reported);
        // Usage and argument refusals leave no archive to check.
        if (!c.data) continue;
        const std::string target = std::string(c.data) + "/s1map.bin";
        const std::vector<uint8_t> archive = ReadTestFile(target);
        // On failure nothing reaches the standard output, and the old archive keeps its text.
        if (c.status != 0) {
            EXPECT_EQ(printed, "");
            EXPECT_TRUE(ReadTestText(target) == "the archive before") << "the old archive stays";
            continue;
        }
        // Success prints the archive's path and its size in bytes.
        EXPECT_EQ(printed, target + ": " + std::to_string(archive.size()) + " bytes\n");
        EXPECT_EQ(CheckArchiveBytes(archive.data(), archive.size()), 0);
        // notes.tmp is left out. Every spelling of the stage folder gives this same archive beside
        // the folder, named s1map.bin.
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"s1map/m.map", "s1map/picture.vd"}));
    }
    // With "s1map/." or "s1map/./", the archive name must come from the cleaned folder name, never
    // from the trailing dot.
    EXPECT_FALSE(TestFileExists("good/s1map/.bin")) << "nothing inside the stage folder";
    EXPECT_FALSE(TestFileExists("good/s1map/..bin")) << "nothing inside the stage folder";
#endif
}
