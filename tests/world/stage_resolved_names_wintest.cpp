// Stage entries whose archives hold names Windows resolves to another file: "s1map/a.map." is
// s1map\a.map there. Such a name is never unpacked, so neither a refused entry nor an accepted one
// deletes or writes the file it resolves to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "media/stage_archive.h"
#include "media/stage_archive_names.h"
#include "tests/support/stage_files.h"
#include "tests/support/test_files.h"
#include "tools/formats/zip_writer.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/stage.h"

namespace {

// Outside Debug mode in the first stage, entered from s1map.bin with s1map\a.map and common\x.txt.
class StageResolvedNames : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        StartOutsideDebugModeWithNothingExtracted();
        ZipWriter s1;
        AddStageFiles(s1, "s1map", "s1cod.lib", "stage1.msg");
        s1.add("s1map/a.map", std::string("first"));
        s1.add("common/x.txt", std::string("first"));
        WriteTestFile(".\\s1map.bin", s1.finish());
        ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
        ASSERT_EQ(ReadTestText("s1map\\a.map"), "first");
    }
    void TearDown() override {
        CloseScriptFiles();
        std::strcpy(g_mapFolder, ".\\s1map");
    }
    // Enters the second stage from s2map.bin as zip holds it; back in the first when refused.
    bool EnterSecond(ZipWriter& zip) {
        WriteTestFile(".\\s2map.bin", zip.finish());
        std::strcpy(g_mapFolder, ".\\s2map");
        const bool entered = EnterStage("var.cod", "s2cod.lib", "stage2.msg").enterable;
        if (!entered) std::strcpy(g_mapFolder, ".\\s1map");
        return entered;
    }
    ScopedWorkDir dir_;
};

}  // namespace

// The tail as Windows drops it: the name stands for s1map\a.map, whose stage stays whole.
TEST_P(StageResolvedNames, ARefusedEntryKeepsTheFileItsArchiveNamesWithATail) {
    const std::string tail = GetParam();
    ZipWriter s2;
    s2.add("s2map/cod/var.cod", EmptyVariableFile());
    s2.add("s1map/a.map" + tail, std::string("junk"));
    EXPECT_FALSE(EnterSecond(s2));
    EXPECT_EQ(ReadTestText("s1map\\a.map"), "first");
    EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
    EXPECT_FALSE(TestFileExists(StagingFolderName()));
}

// An archive whose own files are whole but that holds a name with a tail is refused: entered, its
// name would have stood for common\x.txt, which the stage left holds and the new one would lose.
TEST_P(StageResolvedNames, AnArchiveNamingAFileWithATailIsNotEntered) {
    const std::string tail = GetParam();
    ZipWriter s2;
    AddStageFiles(s2, "s2map", "s2cod.lib", "stage2.msg");
    s2.add("common/x.txt" + tail, std::string("second"));
    EXPECT_FALSE(EnterSecond(s2));
    EXPECT_EQ(ReadTestText("common\\x.txt"), "first");
    EXPECT_EQ(ReadTestText("s1map\\a.map"), "first");
    EXPECT_FALSE(TestFileExists("s2map\\cod\\s2cod.lib"));

    // Without the tail the same archive is entered, over the file both hold.
    ZipWriter plain;
    AddStageFiles(plain, "s2map", "s2cod.lib", "stage2.msg");
    plain.add("common/x.txt", std::string("second"));
    EXPECT_TRUE(EnterSecond(plain));
    EXPECT_EQ(ReadTestText("common\\x.txt"), "second");
    EXPECT_FALSE(TestFileExists("s1map\\a.map"));
    EXPECT_FALSE(TestFileExists(StagingFolderName()));
}

INSTANTIATE_TEST_SUITE_P(Tails, StageResolvedNames, ::testing::Values(".", " ", ". "));
