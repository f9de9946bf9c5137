// Packing a stage folder into its stage archive: what the game's archive unit lists and extracts
// from it, and the folders it refuses to pack.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "media/stage_archive.h"
#include "tests/support/test_files.h"
#include "tools/formats/stage_pack.h"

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

void WriteStage() {
    for (const auto& f : kStageFiles) WriteTestFile("data/" + f.first, f.second);
    WriteTestFile("data/s1map/S1-M01.map.tmp", "half a map");
}

std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < g_extractedCount; ++i) names.push_back(g_extractedNames[i]);
    return names;
}
}  // namespace

TEST(StagePack, TheGameExtractsThePackedFilesAsTheyWere) {
    ScopedWorkDir dir;
    WriteStage();
    std::vector<uint8_t> archive;
    std::string problem;
    ASSERT_TRUE(PackStageFolder("data", "s1map", nullptr, archive, problem)) << problem;

    ASSERT_EQ(CheckArchiveBytes(archive.data(), archive.size()), 0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"s1map/S1-M01.map", "s1map/S1-M01.npc", "s1map/cod/s1cod.lib",
                                                        "s1map/cod/var.cod", "s1map/tile/TILE1.cel"}));
    // Extracted in a folder of its own, as a game unpacks the archive in its data folder.
    ScopedWorkDir played;
    WriteTestFile("s1map.bin", archive);
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    for (const auto& f : kStageFiles) EXPECT_EQ(ReadTestText(f.first), f.second) << f.first;
    EXPECT_FALSE(TestFileExists("s1map/S1-M01.map.tmp"));
}

TEST(StagePack, NamesAreStoredAsTheConverterGivesThem) {
    ScopedWorkDir dir;
    WriteStage();
    std::vector<uint8_t> archive;
    std::string problem;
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
        if (c.files >= 0) {
            ASSERT_NE(MakeFolder("data"), MakeFolderResult::kFailed);
            ASSERT_NE(MakeFolder("data/s1map"), MakeFolderResult::kFailed);
        }
        if (c.files == 0) WriteTestFile("data/s1map/S1-M01.map.tmp", "an interrupted write");
        for (int i = 0; i < c.files; ++i) WriteTestFile("data/s1map/f" + std::to_string(i), "x");
        const std::string refused = c.refusedName ? c.refusedName : "";
        const ArchiveNameOf nameOf = [&](const std::string& listed, std::string& stored) {
            stored = listed;
            return listed != refused;
        };
        std::vector<uint8_t> archive = {1};
        std::string problem;
        EXPECT_FALSE(PackStageFolder("data", "s1map", nameOf, archive, problem)) << c.what;
        EXPECT_TRUE(archive.empty()) << c.what;
        EXPECT_NE(problem.find(c.problemPart), std::string::npos) << c.what << ": " << problem;
    }
}
