// Stages: entering a stage with its archive, deleting the extracted files, the stage part of a
// saved game byte by byte, and the stage music.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_reader.h"
#include "base/file_system.h"
#include "gameplay/story_flags.h"
#include "media/error_log.h"
#include "media/stage_archive.h"
#include "media/stage_archive_names.h"
#include "platform/sound/sound_library.h"
#include "tests/support/stage_files.h"
#include "tests/support/test_files.h"
#include "tests/support/windowless_script_host.h"
#include "tests/support/zip_fixtures.h"
#include "tests/world/recording_sound.h"
#include "tools/formats/script_text.h"
#include "tools/formats/zip_writer.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/stage.h"
#include "world/stage_music.h"

namespace {

// A stage archive "<folder>.bin" holding "<folder>/cod/var.cod" (every byte 1), the library
// "s<n>cod.lib" and message file "stage<n>.msg" of stage "s<n>map", and "<folder>/<folder>.map".
void WriteStageArchive(const std::string& folder) {
    const std::string n = folder.substr(1, folder.size() - 4);
    ZipWriter zip;
    zip.add(folder + "/", std::string(), false);
    zip.add(folder + "/cod/var.cod", std::vector<uint8_t>(2000, 1));
    zip.add(folder + "/cod/s" + n + "cod.lib", EmptyScriptLibrary());
    zip.add(folder + "/cod/stage" + n + ".msg", EmptyMessageFile());
    zip.add(folder + "/" + folder + ".map", std::string("map of ") + folder);
    WriteTestFile(".\\" + folder + ".bin", zip.finish());
}

std::vector<std::pair<int, int>> g_progress;
void RecordProgress(int entry, int count) { g_progress.emplace_back(entry, count); }

bool AllTriggerFlagsOn() {
    for (uint8_t f : g_triggerFlags)
        if (f != 1) return false;
    return true;
}

// A script instruction entering the second stage.
const std::string kEnterSecondStage = "stage \".\\\\s2map\", \"var.cod\", \"s2cod.lib\", \"stage2.msg\"\n";

// Assembles source as the first stage's scripts and adds its three files to zip.
ScriptFiles AddFirstStageScripts(ZipWriter& zip, const std::string& source) {
    ScriptFiles s;
    std::string error;
    EXPECT_TRUE(AssembleScripts(source, s, error)) << error;
    zip.add("s1map/cod/var.cod", s.variables);
    zip.add("s1map/cod/s1cod.lib", s.library);
    zip.add("s1map/cod/stage1.msg", s.messages);
    return s;
}

// Every test starts outside Debug mode at the first stage with nothing extracted.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartOutsideDebugModeWithNothingExtracted();
        g_progress.clear();
        g_loadProgressDrawer = RecordProgress;
        std::memset(g_triggerFlags, 0, sizeof g_triggerFlags);
    }
    void TearDown() override {
        g_loadProgressDrawer = nullptr;
        SetUnzipProgress(nullptr);
        g_debugMode = 0;
        std::strcpy(g_mapFolder, ".\\s1map");
    }
    ScopedWorkDir dir_;
};

}  // namespace

// The last stage's files go once the new archive's came out (not before: a refused entry keeps them).
TEST_F(StageTest, EnteringAnotherStageDeletesTheLastStagesFiles) {
    WriteStageArchive("s1map");
    WriteStageArchive("s2map");
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    EXPECT_EQ(ReadTestText("s1map/s1map.map"), "map of s1map");
    EXPECT_EQ(ReadTestFile("s1map/cod/var.cod").size(), 2000u);
    EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
    EXPECT_EQ(g_progress, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    EXPECT_TRUE(AllTriggerFlagsOn());
    EXPECT_STREQ(g_stageRecord.varFile, "var.cod");
    EXPECT_STREQ(g_stageRecord.library, "s1cod.lib");
    EXPECT_STREQ(g_stageRecord.messageFile, "stage1.msg");

    // The same archive under another letter case is not extracted again.
    std::remove("s1map/s1map.map");
    std::strcpy(g_mapFolder, ".\\S1MAP");
    g_progress.clear();
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    EXPECT_FALSE(TestFileExists("s1map/s1map.map"));
    EXPECT_TRUE(g_progress.empty());

    std::strcpy(g_mapFolder, ".\\s2map");
    ASSERT_TRUE(LoadStage("var.cod", "s2cod.lib", "stage2.msg"));
    EXPECT_FALSE(TestFileExists("s1map/cod/var.cod"));
    EXPECT_EQ(ReadTestText("s2map/s2map.map"), "map of s2map");
    EXPECT_STREQ(g_extractedArchive, ".\\s2map.bin");
}

TEST_F(StageTest, DebugModeUsesTheFolderAsItLies) {
    g_debugMode = 1;
    WriteTestFile("s1map/s1map.map", std::string("edited"));  // no archive at all
    WriteStageFilesAt(".\\s1map", "var.cod", "s1cod.lib", "stage1.msg");
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    EXPECT_EQ(ReadTestText("s1map/s1map.map"), "edited");
    EXPECT_STREQ(g_extractedArchive, "");
    EXPECT_TRUE(AllTriggerFlagsOn());
}

TEST_F(StageTest, LongNamesAreCutToTheirRecordFields) {
    g_debugMode = 1;
    const std::string longName(120, 'v');
    WriteStageFilesAt(".\\s1map", longName.substr(0, 79), "s1cod.lib", "stage1.msg");
    ASSERT_TRUE(LoadStage(longName.c_str(), "s1cod.lib", "stage1.msg"));
    EXPECT_EQ(std::string(g_stageRecord.varFile), longName.substr(0, 79));
}

TEST_F(StageTest, QuittingDeletesTheFilesOfAllEightArchives) {
    const char* folders[] = {"s1map", "s2map", "s3map", "s4map", "s4_2map", "s5map", "s6map", "s7map"};
    for (const char* f : folders) {
        ZipWriter zip;
        zip.add(std::string(f) + "/x.map", std::string(f));
        WriteTestFile(std::string(f) + ".bin", zip.finish());
        ASSERT_EQ(UnzipArchive("x", (std::string(f) + ".bin").c_str()), 0);
    }
    WriteTestFile("s1map/mine.txt", std::string("not from the archive"));
    std::strcpy(g_extractedArchive, ".\\s3map.bin");
    DeleteStageFiles();
    for (const char* f : folders) EXPECT_FALSE(TestFileExists(std::string(f) + "/x.map")) << f;
    EXPECT_TRUE(TestFileExists("s1map/mine.txt"));
    EXPECT_STREQ(g_extractedArchive, "");
}

TEST_F(StageTest, ARefusedArchiveDeletesNothingWhenItsStageIsLeftOrTheGameQuits) {
    // Files of the player's and the user's under names an archive refused whole (an entry far
    // above the size limit) lists.
    WriteTestFile("save/data1.sav", std::string("the player's saved game"));
    WriteTestFile("s2map/m.map", std::string("the user's map"));
    ZipWriter crafted;
    crafted.add("save/data1.sav", std::string("from the archive"));
    crafted.add("s2map/m.map", std::string("from the archive"));
    crafted.add("s8map/big", std::string("tiny"));
    std::vector<uint8_t> bytes = crafted.finish();
    SetStoredSize(bytes, 2, 300u << 20);
    WriteTestFile(".\\s8map.bin", bytes);
    WriteStageArchive("s3map");
    std::strcpy(g_mapFolder, ".\\s8map");
    EXPECT_FALSE(LoadStage("var.cod", "s8cod.lib", "stage8.msg"));
    EXPECT_EQ(g_extractedCount, 0);
    EXPECT_STREQ(g_extractedArchive, "");
    std::strcpy(g_mapFolder, ".\\s3map");
    ASSERT_TRUE(LoadStage("var.cod", "s3cod.lib", "stage3.msg"));
    EXPECT_EQ(ReadTestText("save/data1.sav"), "the player's saved game");
    EXPECT_EQ(ReadTestText("s2map/m.map"), "the user's map");

    // The title's quit after a stage outside the eight, with "s1map.bin" refused by its tail: the
    // last stage's files are not the refused archive's to delete.
    const char* folders[] = {"s1map", "s2map", "s3map", "s4map", "s4_2map", "s5map", "s6map", "s7map"};
    for (const char* f : folders) {
        ZipWriter zip;
        zip.add(std::string(f) + "/x.map", std::string(f));
        const std::vector<uint8_t> archive = zip.finish();
        WriteTestFile(std::string(f) + ".bin", f == folders[0] ? WithComment(archive, {'P', 'K', 6, 7}) : archive);
    }
    WriteStageArchive("s9map");
    std::strcpy(g_mapFolder, ".\\s9map");
    ASSERT_TRUE(LoadStage("var.cod", "s9cod.lib", "stage9.msg"));
    ASSERT_EQ(ReadTestText("s9map/s9map.map"), "map of s9map");
    DeleteStageFiles();
    EXPECT_EQ(ReadTestText("s9map/s9map.map"), "map of s9map");
}

TEST_F(StageTest, TheTitlesQuitEndsTheProgramWithExitCodeOneWhereAnArchiveIsMissing) {
#ifdef _WIN32
    GTEST_SKIP() << "the child of a death test starts afresh on Windows; checked in the native build";
#endif
    std::remove("out.txt");
    EXPECT_EXIT(
        {
            if (!std::freopen("out.txt", "w", stdout)) std::abort();
            DeleteStageFiles();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadTestText("out.txt"), "Cannot open s1map.bin or s1map.bin.zip\n");
}

// A script's stage instruction outside Debug mode, for a stage that cannot be entered: its archive
// missing or refused whole, an archive that passes that check but does not give the stage its
// files (one not in it, an entry before it that cannot be extracted), or a folder outside the
// game's. Nothing of the stage the game is in is let go (its folder, its extracted files, its open
// scripts, the story flags), what the refused archive wrote is gone again, the event ends with the
// first message box saying why, and the next event runs in the same stage. A saved game naming
// such a stage does not load.
TEST_F(StageTest, AStageThatCannotBeEnteredWithItsFilesIsNotEnteredAndThePlayerIsTold) {
    OpenErrorLog();
    ZipWriter first;
    const ScriptFiles s1 = AddFirstStageScripts(
        first, ".script 1 \"go\"\n" + kEnterSecondStage + "set v7, 1\nend\n.script 2 \"next\"\nset v8, 1\nend\n"
        ".script 3 \"outside\"\nstage \"..\\\\outside\", \"var.cod\", \"s2cod.lib\", \"stage2.msg\"\n"
        "set v9, 1\nend\n");
    WriteTestFile(".\\s1map.bin", first.finish());
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    ASSERT_TRUE(g_scriptStream.open) << "the library as it came out of the archive";
    auto archive = [](const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries, int badCrc = -1) {
        ZipWriter zip;
        for (const auto& [name, bytes] : entries) zip.add(name, bytes, false);
        if (badCrc >= 0) zip.corruptCrc(size_t(badCrc));
        return zip.finish();
    };
    const std::vector<uint8_t> vars(2000, 2), library = EmptyScriptLibrary(), messages = EmptyMessageFile();
    const std::vector<uint8_t> good = archive({{"s2map/cod/var.cod", vars}, {"s2map/cod/s2cod.lib", library},
                                               {"s2map/cod/stage2.msg", messages}});
    std::vector<uint8_t> moreEntries = good;  // the end record counts 5, the directory holds 3
    moreEntries[moreEntries.size() - 14] = moreEntries[moreEntries.size() - 12] = 5;
    const std::vector<uint8_t> typo = archive({{"s2map/cod/var.cod", vars}, {"s2map/cod/s2cod_typo.lib", library},
                                               {"s2map/cod/stage2.msg", messages}});
    const struct {
        const char* what;
        std::vector<uint8_t> archive;  // none: no s2map.bin
        int script;                    // 1 enters ".\\s2map", 3 "..\\outside"
        std::string logged;
    } cases[] = {
        {"a zip64 locator in the end record's comment", WithComment(good, {'P', 'K', 6, 7}), 1,
         ".\\s2map.bin    stage not entered, archive error " + std::to_string(kUnzipFalseEndRecord)},
        {"more entries counted than the directory holds", moreEntries, 1,
         ".\\s2map.bin    stage not entered, archive error -103"},
        {"no archive", {}, 1, ".\\s2map.bin    stage not entered, archive error " + std::to_string(kUnzipNoArchive)},
        {"the library not in the archive", typo, 1,
         ".\\s2map.bin    stage not entered, .\\s2map\\cod\\s2cod.lib not in the archive"},
        {"an entry with a wrong CRC before the library",
         archive({{"s2map/cod/var.cod", vars}, {"s2map/m.map", {1, 2, 3}}, {"s2map/cod/s2cod.lib", library},
                  {"s2map/cod/stage2.msg", messages}},
                 1),
         1, ".\\s2map.bin    stage not entered, archive error -105"},
        {"a folder entry, then a file of its name before the library",
         archive({{"s2map/cod/var.cod", vars}, {"s2map/x/", {}}, {"s2map/x", {1}}, {"s2map/cod/s2cod.lib", library},
                  {"s2map/cod/stage2.msg", messages}}),
         1, ".\\s2map.bin    stage not entered, archive error -1"},
        {"a folder outside the game's", good, 3, "..\\outside    map folder refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(".\\s2map.bin");
        if (!c.archive.empty()) WriteTestFile(".\\s2map.bin", c.archive);
        g_storyFlagCount = 2;
        SelectScript(c.script);
        g_mapWorld.SetWorldMode(WMODE_SCRIPT);
        WindowlessScriptHost host;
        EXPECT_EQ(RunScript(host, nullptr), 1);
        EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_WALK);
        EXPECT_EQ(host.messageTexts[1], "此關卡無法進入~n關卡檔案無法讀取");
        EXPECT_EQ(host.shownWindows, std::vector<int>{1});
        EXPECT_STREQ(g_mapFolder, ".\\s1map");
        EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"s1map/cod/var.cod", "s1map/cod/s1cod.lib", "s1map/cod/stage1.msg"}));
        EXPECT_EQ(ReadTestFile("s1map/cod/s1cod.lib"), s1.library);
        EXPECT_TRUE(g_scriptStream.open);
        EXPECT_STREQ(g_scriptNames[1], "next");
        EXPECT_STREQ(g_stageRecord.library, "s1cod.lib");
        EXPECT_FALSE(TestFileExists("s2map/cod/var.cod")) << "what the refused archive wrote is gone";
        EXPECT_EQ(g_storyFlagCount, 2);
        EXPECT_EQ(g_scriptVars[7], 0) << "the script does not go on past the stage";
        EXPECT_EQ(g_scriptVars[9], 0) << "the script does not go on past the stage";
        std::fflush(g_errorLog);
        EXPECT_NE(ReadTestText("error.log").find(c.logged), std::string::npos);
        // The player walks on, and the stage's next event runs.
        SelectScript(2);
        g_mapWorld.SetWorldMode(WMODE_SCRIPT);
        EXPECT_EQ(RunScript(host, nullptr), 1);
        EXPECT_EQ(g_scriptVars[8], 1);
        EXPECT_EQ(g_mapWorld.GetWorldMode(), WMODE_WALK);
        g_scriptVars[8] = 0;
    }

    // A saved game made in the stage whose library did not come out (by a version that entered it)
    // does not load, and changes nothing; the stage it would leave is saved as a working one.
    WriteTestFile(".\\s2map.bin", typo);
    uint8_t part[kStageStateSize];
    FillStageState(part);
    EXPECT_TRUE(CheckStageState(part));
    StageRecord dead;
    std::memcpy(&dead, part, sizeof dead);
    std::strcpy(dead.mapFolder, ".\\s2map");
    std::strcpy(dead.library, "s2cod.lib");
    std::strcpy(dead.messageFile, "stage2.msg");
    std::memcpy(part, &dead, sizeof dead);
    WriteTestFile("dead.part", std::vector<uint8_t>(part, part + sizeof part));
    std::FILE* f = std::fopen("dead.part", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(ReadStageState(f));
    std::fclose(f);
    EXPECT_STREQ(g_mapFolder, ".\\s1map");
    EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
    EXPECT_STREQ(g_stageRecord.library, "s1cod.lib");
    EXPECT_TRUE(g_scriptStream.open);
    EXPECT_TRUE(TestFileExists("s1map/cod/s1cod.lib"));
    EXPECT_FALSE(TestFileExists("s2map/cod/var.cod"));
    CloseScriptFiles();
    CloseErrorLog();
}

// An archive refused at the entry that also holds files of the stage left (a shared file, the
// stage's map, its very library, cut): the refused extraction writes over none of them, so the
// stage is played and saved on as it was.
TEST_F(StageTest, ARefusedEntryChangesNoFileOfTheStageLeftThatItsArchiveAlsoHolds) {
    ZipWriter first;
    const ScriptFiles s1 = AddFirstStageScripts(first, ".script 1 \"go\"\n" + kEnterSecondStage + "set v7, 1\nend\n");
    first.add("common/shared.txt", std::string("first stage's"));
    first.add("s1map/a.map", std::string("first stage's map"));
    WriteTestFile(".\\s1map.bin", first.finish());
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    ZipWriter second;
    second.add("s2map/cod/var.cod", EmptyVariableFile());
    second.add("common/shared.txt", std::string("second stage's"));
    second.add("s1map/a.map", std::string("junk"));
    second.add("s1map/cod/s1cod.lib", std::string("cut"));
    second.add("s2map/cod/s2cod_typo.lib", EmptyScriptLibrary());
    second.add("s2map/cod/stage2.msg", EmptyMessageFile());
    WriteTestFile(".\\s2map.bin", second.finish());

    SelectScript(1);
    g_mapWorld.SetWorldMode(WMODE_SCRIPT);
    WindowlessScriptHost host;
    for (int calls = 0; calls < 10 && g_mapWorld.GetWorldMode() == WMODE_SCRIPT; ++calls) RunScript(host, nullptr);
    EXPECT_EQ(host.messageTexts[1], "此關卡無法進入~n關卡檔案無法讀取");
    EXPECT_STREQ(g_mapFolder, ".\\s1map");
    EXPECT_EQ(ReadTestText("common/shared.txt"), "first stage's");
    EXPECT_EQ(ReadTestText("s1map/a.map"), "first stage's map");
    EXPECT_EQ(ReadTestFile("s1map/cod/s1cod.lib"), s1.library);
    EXPECT_FALSE(TestFileExists("s2map/cod/var.cod"));
    uint8_t part[kStageStateSize];
    FillStageState(part);
    EXPECT_TRUE(CheckStageState(part)) << "the stage can be saved";
    EXPECT_FALSE(TestFileExists(StagingFolderName())) << "nothing is left aside";
    CloseScriptFiles();
}

// An archive whose files came out whole but cannot all be put in place (a folder holds the name of
// one of them): the entry is refused, and the file of the stage left that an earlier one replaced
// comes back.
TEST_F(StageTest, NewFilesThatCannotAllBePutInPlaceAreTakenBack) {
    OpenErrorLog();
    ZipWriter s1, s2;
    AddStageFiles(s1, "s1map", "s1cod.lib", "stage1.msg");
    s1.add("common/shared.txt", std::string("first stage's"));
    AddStageFiles(s2, "s2map", "s2cod.lib", "stage2.msg");
    s2.add("common/shared.txt", std::string("second stage's"));
    s2.add("s2map/taken", std::string("a file"));
    WriteTestFile(".\\s1map.bin", s1.finish());
    WriteTestFile(".\\s2map.bin", s2.finish());
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    WriteTestFile("s2map/taken/mine.txt", std::string("the user's"));
    std::strcpy(g_mapFolder, ".\\s2map");
    const StageVerdict v = EnterStage("var.cod", "s2cod.lib", "stage2.msg");
    EXPECT_FALSE(v.enterable);
    EXPECT_EQ(v.archiveError, kUnzipNotPlaced);
    EXPECT_EQ(ReadTestText("common/shared.txt"), "first stage's");
    EXPECT_FALSE(TestFileExists("s2map/cod/s2cod.lib"));
    EXPECT_EQ(ReadTestText("s2map/taken/mine.txt"), "the user's");
    EXPECT_TRUE(TestFileExists("s1map/cod/s1cod.lib"));
    EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
    EXPECT_EQ(ListedNames().size(), 4u);
    EXPECT_FALSE(TestFileExists(StagingFolderName()));

    // Once the folder is gone the same archive is entered, over the file both stages hold.
    std::remove("s2map/taken/mine.txt");
    ASSERT_TRUE(RemoveEmptyFolder("s2map/taken"));
    ASSERT_TRUE(LoadStage("var.cod", "s2cod.lib", "stage2.msg"));
    EXPECT_EQ(ReadTestText("common/shared.txt"), "second stage's");
    EXPECT_EQ(ReadTestText("s2map/taken"), "a file");
    EXPECT_FALSE(TestFileExists("s1map/cod/s1cod.lib"));
    EXPECT_FALSE(TestFileExists(StagingFolderName()));
    CloseScriptFiles();
    CloseErrorLog();
    EXPECT_NE(ReadTestText("error.log").find("s2map/taken    extracted file not put in place"), std::string::npos);
}

// A stage entered outside Debug mode lets the last stage go only once the new one's files came
// out: the last archive's files the new one holds too stay, the others are deleted.
TEST_F(StageTest, EnteringAStageKeepsTheFilesBothArchivesHold) {
    ZipWriter s1, s2;
    AddStageFiles(s1, "s1map", "s1cod.lib", "stage1.msg");
    s1.add("common/both.txt", std::string("from s1"));
    s1.add("s1map/only.txt", std::string("s1"));
    AddStageFiles(s2, "s2map", "s2cod.lib", "stage2.msg");
    s2.add("COMMON\\both.txt", std::string("from s2"));
    WriteTestFile(".\\s1map.bin", s1.finish());
    WriteTestFile(".\\s2map.bin", s2.finish());
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    std::strcpy(g_mapFolder, ".\\s2map");
    ASSERT_TRUE(LoadStage("var.cod", "s2cod.lib", "stage2.msg"));
    EXPECT_FALSE(TestFileExists("s1map/only.txt"));
    EXPECT_FALSE(TestFileExists("s1map/cod/s1cod.lib"));
    EXPECT_TRUE(TestFileExists("s2map/cod/s2cod.lib"));
    EXPECT_STREQ(g_extractedArchive, ".\\s2map.bin");
#ifndef _WIN32
    // The native build writes the second name as a file of its own: the first archive's stays,
    // being the second's by the names Windows reads.
    EXPECT_EQ(ReadTestText("common/both.txt"), "from s1");
#else
    EXPECT_EQ(ReadTestText("common\\both.txt"), "from s2");
#endif

    // The title's new game unpacks the archive again over the files it unpacked before: each is
    // the archive's again, and none is deleted as the stage left's.
    WriteTestFile("s2map/cod/s2cod.lib", std::string("changed since"));
    g_extractedArchive[0] = 0;
    ASSERT_TRUE(LoadStage("var.cod", "s2cod.lib", "stage2.msg"));
    EXPECT_EQ(ReadTestFile("s2map/cod/s2cod.lib"), EmptyScriptLibrary());
    EXPECT_TRUE(TestFileExists("s2map/cod/var.cod"));
    EXPECT_FALSE(TestFileExists(StagingFolderName()));
    CloseScriptFiles();
}

TEST_F(StageTest, AScriptSetsOnlyStageNamesAndAMapPathThatASavedGameCanLoadAgain) {
    OpenErrorLog();
    WindowlessScriptHost host;
    for (const char* refused : {"..\\outside", "s2map\\..\\..\\x", "C:\\s2map", "\\s2map", "s2map:x", ""}) {
        host.SetMapFolder(refused);
        EXPECT_STREQ(g_mapFolder, ".\\s1map") << refused;
    }
    host.SetMapFolder(".\\s2map");
    EXPECT_STREQ(g_mapFolder, ".\\s2map");
    g_debugMode = 1;
    WriteStageFilesAt(".\\s2map", "var.cod", "s2cod.lib", "stage2.msg");
    WriteTestFile(".\\s2map\\cod\\stage2b.msg", EmptyMessageFile());
    EXPECT_TRUE(host.LoadStage("var.cod", "s2cod.lib", "stage2.msg"));
    const StageRecord before = g_stageRecord;
    EXPECT_FALSE(host.LoadStage("..\\var.cod", "s2cod.lib", "stage2.msg"));
    EXPECT_FALSE(host.LoadStage("var.cod", "C:\\s2cod.lib", "stage2.msg"));
    EXPECT_FALSE(host.LoadStage("var.cod", "s2cod.lib", "\\stage2.msg"));
    for (const char* refused : {"..\\evil.msg", "cod\\..\\..\\evil.msg", "C:\\evil.msg", "\\evil.msg", "evil.msg:x"})
        EXPECT_FALSE(host.KeepMessageFileName(refused)) << refused;
    EXPECT_EQ(0, std::memcmp(&g_stageRecord, &before, sizeof before));
    EXPECT_TRUE(host.KeepMessageFileName("stage2b.msg"));
    EXPECT_STREQ(g_stageRecord.messageFile, "stage2b.msg");
    std::strcpy(g_mapPath, "s2map\\a.map");
    for (const char* refused : {"\\a.map", "..\\a.map", "C:\\a.map"}) host.LoadMap(refused);
    EXPECT_STREQ(g_mapPath, "s2map\\a.map");
    host.LoadMap("s2map\\b.map");  // missing: an empty map under its path
    EXPECT_STREQ(g_mapPath, "s2map\\b.map");

    // The stage part a save then writes passes the saved-game loader's check.
    std::FILE* f = std::fopen("stage.part", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteStageState(f));
    std::fclose(f);
    EXPECT_TRUE(CheckStageState(ReadTestFile("stage.part").data()));
    CloseErrorLog();
    const std::string log = ReadTestText("error.log");
    EXPECT_NE(log.find("..\\outside    map folder refused"), std::string::npos) << log;
    EXPECT_NE(log.find("..\\var.cod s2cod.lib stage2.msg    stage files refused"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\\a.map    map refused"), std::string::npos) << log;
    EXPECT_NE(log.find("\n..\\evil.msg    message file refused"), std::string::npos) << log;
    EXPECT_NE(log.find("\n    map folder refused"), std::string::npos) << log;
}

TEST_F(StageTest, TheStagePartOfASavedGameHoldsTheRecordVariablesAndFlags) {
    g_debugMode = 1;
    WriteStageFilesAt(".\\s1map", "var.cod", "s1cod.lib", "stage1.msg");
    ASSERT_TRUE(LoadStage("var.cod", "s1cod.lib", "stage1.msg"));
    g_encountersOn = 1;
    std::strcpy(g_currentMusicPath, "soundmp3\\bk\\town.mp3");
    std::strcpy(g_rememberedMusicPath, "soundmp3\\bk\\field.mp3");
    std::strcpy(g_spareMusicTexts[0], "spare one");
    std::strcpy(g_spareMusicTexts[1], "spare two");
    for (int i = 0; i < 500; ++i) g_scriptVars[i] = 1000 + i;
    for (int i = 0; i < kScriptCount; ++i) g_triggerFlags[i] = uint8_t(i & 1);

    std::FILE* f = std::fopen("stage.part", "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteStageState(f));
    std::fclose(f);
    const std::vector<uint8_t> bytes = ReadTestFile("stage.part");
    ASSERT_EQ(bytes.size(), 1348u + 2000u + 256u);

    auto text = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(&bytes[offset])); };
    ByteReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(text(4), "var.cod");
    EXPECT_EQ(text(84), "s1cod.lib");
    EXPECT_EQ(text(164), "stage1.msg");
    EXPECT_EQ(text(244), ".\\s1map");
    EXPECT_EQ(text(324), "soundmp3\\bk\\town.mp3");
    EXPECT_EQ(text(580), "soundmp3\\bk\\field.mp3");
    EXPECT_EQ(text(836), "spare one");
    EXPECT_EQ(text(1092), "spare two");
    ASSERT_TRUE(r.seek(1348));
    EXPECT_EQ(r.i32(), 1000);
    ASSERT_TRUE(r.seek(1348 + 4 * 499));
    EXPECT_EQ(r.i32(), 1499);
    EXPECT_EQ(bytes[3348], 0);
    EXPECT_EQ(bytes[3349], 1);
    EXPECT_EQ(bytes[3603], 1);
}

TEST_F(StageTest, ReadingTheStagePartRestoresTheSavedVariablesAndRestartsTheMusic) {
    g_debugMode = 1;
    WriteStageFilesAt(".\\s1map", "var.cod", "s2cod.lib", "stage2.msg");
    WriteStageFilesAt(".\\s2map", "var.cod", "s2cod.lib", "stage2.msg");
    ASSERT_TRUE(LoadStage("var.cod", "s2cod.lib", "stage2.msg"));
    std::strcpy(g_mapFolder, ".\\s2map");
    std::strcpy(g_currentMusicPath, "soundmp3\\bk\\cave.mp3");
    g_encountersOn = 1;
    for (int i = 0; i < 500; ++i) g_scriptVars[i] = i * 3;
    g_triggerFlags[7] = 0;
    std::FILE* f = std::fopen("stage.part", "wb");
    ASSERT_TRUE(WriteStageState(f));
    std::fclose(f);

    struct Case {
        int musicOn;
        Calls calls;
    };
    const Case cases[] = {
        {1, {"pause 1", "close", "open soundmp3\\bk\\cave.mp3", "volume 100", "loops 5000", "start"}},
        {0, {"pause 1", "close", "open soundmp3\\bk\\cave.mp3", "volume 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.musicOn);
        RecordingSound sound;
        SoundInstalled installed(&sound);
        g_musicStream = 7;  // the stream of the recording output
        g_musicOn = c.musicOn;
        std::strcpy(g_mapFolder, ".\\s1map");
        g_encountersOn = 0;
        std::memset(g_scriptVars, 0, sizeof g_scriptVars);
        std::strcpy(g_currentMusicPath, "soundmp3\\bk\\other.mp3");

        f = std::fopen("stage.part", "rb");
        ASSERT_TRUE(ReadStageState(f));
        std::fclose(f);
        EXPECT_STREQ(g_mapFolder, ".\\s2map");
        EXPECT_EQ(g_encountersOn, 1);
        EXPECT_EQ(g_scriptVars[499], 499 * 3);
        EXPECT_EQ(g_triggerFlags[7], 0);  // the saved flags, over those of the stage load
        EXPECT_EQ(g_triggerFlags[8], 1);
        EXPECT_STREQ(g_stageRecord.library, "s2cod.lib");
        EXPECT_STREQ(g_currentMusicPath, "soundmp3\\bk\\cave.mp3");
        EXPECT_EQ(sound.calls, c.calls);
    }
    g_musicOn = 1;
    g_musicStream = 0;
}

TEST_F(StageTest, AMalformedStagePartIsBoundedOrRefused) {
    g_debugMode = 1;
    // Every text field filled to its last byte: each is cut within its field (the one stage file
    // of that name is long enough for each reader).
    std::vector<uint8_t> unterminated(1348 + 2000 + 256, 'A');
    const std::string cutName(79, 'A');
    WriteTestFile(StageFilePath(cutName.c_str(), cutName.c_str()), EmptyMessageFile());
    WriteTestFile("full.part", unterminated);
    std::FILE* f = std::fopen("full.part", "rb");
    ASSERT_TRUE(ReadStageState(f));
    std::fclose(f);
    EXPECT_EQ(std::strlen(g_mapFolder), 79u);
    EXPECT_EQ(std::strlen(g_currentMusicPath), 255u);
    EXPECT_EQ(std::strlen(g_stageRecord.messageFile), 79u);

    // A part cut short, and parts naming a file, a map folder or music outside the game's folder,
    // change nothing and open nothing.
    std::vector<uint8_t> cut = unterminated;
    cut.resize(1348 + 1999);
    WriteStageFilesAt(".\\s2map", "var.cod", "s2cod.lib", "stage2.msg");
    WriteTestFile(".\\s2map\\cod\\short.cod", std::vector<uint8_t>(1999, 0));
    auto naming = [](size_t offset, const char* name) {
        std::vector<uint8_t> part(1348 + 2000 + 256, 0);
        std::memcpy(part.data() + offsetof(StageRecord, mapFolder), ".\\s2map", 8);
        std::memcpy(part.data() + offsetof(StageRecord, varFile), "var.cod", 8);
        std::memcpy(part.data() + offsetof(StageRecord, library), "s2cod.lib", 10);
        std::memcpy(part.data() + offsetof(StageRecord, messageFile), "stage2.msg", 11);
        std::memset(part.data() + offset, 0, 80);
        std::memcpy(part.data() + offset, name, std::strlen(name) + 1);
        return part;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> part;
    } refused[] = {
        {"cut short", cut},
        {"a library outside", naming(offsetof(StageRecord, library), "..\\s2cod.lib")},
        {"a message file outside", naming(offsetof(StageRecord, messageFile), "C:\\stage2.msg")},
        {"a map folder outside", naming(offsetof(StageRecord, mapFolder), "..\\s2map")},
        {"an empty map folder: tiles from the drive's root", naming(offsetof(StageRecord, mapFolder), "")},
        {"music on another host", naming(offsetof(StageRecord, musicPath), "\\\\evil.example\\share\\a.mp3")},
        {"music outside", naming(offsetof(StageRecord, musicPath), "soundmp3\\bk\\..\\..\\..\\a.mp3")},
        {"remembered music on another drive",
         naming(offsetof(StageRecord, rememberedMusicPath), "C:\\Windows\\Media\\b.mp3")},
        // A stage whose files are not in its folder could not be entered again.
        {"a library not in the folder", naming(offsetof(StageRecord, library), "s2none.lib")},
        {"no message file named", naming(offsetof(StageRecord, messageFile), "")},
        {"a variable file shorter than its reader takes", naming(offsetof(StageRecord, varFile), "short.cod")},
    };
    ASSERT_TRUE(CheckStageState(naming(offsetof(StageRecord, library), "s2cod.lib").data()));
    for (const auto& [what, part] : refused) {
        SCOPED_TRACE(what);
        RecordingSound sound;
        SoundInstalled installed(&sound);
        std::strcpy(g_mapFolder, ".\\s1map");
        g_scriptVars[0] = 42;
        WriteTestFile("refused.part", part);
        f = std::fopen("refused.part", "rb");
        EXPECT_FALSE(ReadStageState(f));
        std::fclose(f);
        EXPECT_STREQ(g_mapFolder, ".\\s1map");
        EXPECT_EQ(g_scriptVars[0], 42);
        EXPECT_EQ(sound.calls, Calls{});  // nothing opened
    }
}

TEST(StageMusic, PauseAndResumeActOnlyOnAStreamAndResumeOnlyWithMusicOn) {
    struct Case {
        SoundStream stream;
        int musicOn;
        Calls calls;
    };
    const Case cases[] = {
        {0, 1, {}},
        {7, 1, {"pause 1", "start"}},
        {7, 0, {"pause 1"}},
    };
    for (const Case& c : cases) {
        RecordingSound sound;
        SoundInstalled installed(&sound);
        g_musicStream = c.stream;
        g_musicOn = c.musicOn;
        PauseMusic();
        ResumeMusic();
        EXPECT_EQ(sound.calls, c.calls) << c.stream << " " << c.musicOn;
    }
    RecordingSound sound;
    sound.driver = false;
    SoundInstalled installed(&sound);
    g_musicStream = 0;
    RestartMusic();  // no digital driver: no stream
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_EQ(g_musicStream, 0u);
    g_musicOn = 1;
}
