// The script files' readers, SelectScript and the operand encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_writer.h"
#include "tests/script/script_fixture.h"
#include "tests/support/script_recording_host.h"
#include "tests/support/test_files.h"
#include "tools/formats/script_text.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/stage.h"

namespace {
using FilesTest = ScriptTest;

// Bit 15 marks a literal whose value is its low fifteen bits; without it the operand names one of
// variables 0-499, and any number past 499 reads 0. The cases expect only the low 16 bits to
// count: -1 reads like 0xFFFF as 32767, and 0x7FFF names variable 32767, which reads 0.
TEST_F(FilesTest, OperandsAreLiteralsWithBit15ElseVariables) {
    g_scriptVars[5] = 123;
    g_scriptVars[499] = -4;
    const struct {
        int32_t operand, value;
    } cases[] = {{0x8005, 5}, {5, 123}, {0xFFFF, 32767}, {0x8000, 0}, {499, -4}, {500, 0}, {0x10000, 0}, {-1, 32767}, {0x7FFF, 0}};
    for (auto c : cases) EXPECT_EQ(ScriptOperand(c.operand), c.value) << c.operand;
}

TEST_F(FilesTest, ALibraryOfAnyCountHoldsTheScriptsNamesAndOffsets) {
    // The text asks for .count 12, yet the loaded count is 256. A .name with no .script gives a
    // name whose offset stays 0.
    ScriptFiles files = Assemble(".count 12\n.script 1 \"甲\"\nend\n.name 200 \"乙\"\n.script 256 \"丙\"\nL3:\nend\n");
    ASSERT_TRUE(LoadScriptLibraryBytes(files.library));
    EXPECT_EQ(g_scriptCount, 256);
    EXPECT_STREQ(g_scriptNames[0], "甲");
    EXPECT_STREQ(g_scriptNames[199], "乙");
    EXPECT_STREQ(g_scriptNames[255], "丙");
    // Script 1's offset is the first byte after the header, so offsets count from the start of the
    // library.
    EXPECT_EQ(g_scriptOffsets[0], int32_t(kLibraryHeaderSize));
    EXPECT_EQ(g_scriptOffsets[199], 0);

    SelectScript(256);
    // Each script starts with its label table, and SelectScript puts the stream on the first
    // instruction after it.
    const size_t first = size_t(g_scriptOffsets[255]) + kLabelTableSize;
    EXPECT_EQ(g_currentScript, 256);
    EXPECT_EQ(g_scriptStream.position, first);
    // L3 marks that first instruction, so its table entry holds the same absolute offset.
    EXPECT_EQ(g_labelOffsets[3], int32_t(first));
    for (int n : {257, 0, -1}) {  // outside 1-256: nothing changes
        SelectScript(n);
        EXPECT_EQ(g_currentScript, 256);
        EXPECT_EQ(g_scriptStream.position, first);
    }
}

// The header built by hand is a count, then 256 fields of 40 name bytes with no terminator, then
// 256 zero offsets. The loader keeps 39 bytes and ends the name there.
TEST_F(FilesTest, NamesAndSpeakerKeysAreCutToTheirFields) {
    ByteWriter lib;
    lib.i32(256);
    for (int i = 0; i < 256; ++i) lib.fixed(std::string(40, 'n'), 40);
    lib.zeros(256 * 4);
    ASSERT_TRUE(LoadScriptLibraryBytes(lib.data()));
    EXPECT_EQ(std::strlen(g_scriptNames[0]), 39u);

    ByteWriter msg;
    // Each index entry is 28 bytes: two 32-bit words and a 20-byte speaker key. The key is kept to
    // 19 bytes plus its end, and 1000 entries fill the index.
    for (int i = 0; i < 1000; ++i) msg.i32(0).i32(0).fixed(std::string(20, 'k'), 20);
    ASSERT_TRUE(LoadMessageFileBytes(msg.data()));
    EXPECT_EQ(std::strlen(g_messageIndex[999].speaker), 19u);
}

TEST_F(FilesTest, ShortFilesOpenNothing) {
    ScriptFiles files = Assemble(".message 2 \"甲\" \"乙\"\n.var 7 3\n.script 1 \"a\"\nend\n");
    // Being one byte short of the header is enough to refuse the whole library.
    files.library.resize(kLibraryHeaderSize - 1);
    EXPECT_FALSE(LoadScriptLibraryBytes(files.library));
    EXPECT_FALSE(g_scriptStream.open);
    // A refused load leaves no names and no open stream. RunScript then ends the event at once
    // with world mode 1.
    EXPECT_EQ(g_scriptNames[0][0], '\0');
    EXPECT_EQ(RunScript(host, nullptr), 1) << "nothing to run: the event ends";
    EXPECT_EQ(host.calls.back(), "SetWorldMode 1");

    std::vector<uint8_t> messages(files.messages.begin(), files.messages.begin() + kMessageIndexSize - 1);
    EXPECT_FALSE(LoadMessageFileBytes(messages));
    EXPECT_FALSE(g_messageStream.open);
    char text[16];
    EXPECT_FALSE(ReadMessageText(2, text, sizeof text));

    g_scriptVars[7] = 99;
    // 500 variables of four bytes take 2000 bytes. A refused read still clears them, so variable 7
    // drops from 99 to 0.
    EXPECT_FALSE(LoadVariableBytes(files.variables.data(), 1999));
    EXPECT_EQ(g_scriptVars[7], 0);
    EXPECT_TRUE(LoadVariableBytes(files.variables.data(), 2000));
    EXPECT_EQ(g_scriptVars[7], 3);
}

TEST_F(FilesTest, MessageTextsOutsideTheFileReadNothing) {
    ScriptFiles files = Assemble(".message 0 \"\" \"甲乙丙\"\n");
    ByteWriter w;
    w.bytes(files.messages.data(), files.messages.size());
    w.patch32(28 * 1, 27990);  // message 1: inside the index, length beyond the end
    w.patch32(28 * 1 + 4, 100);
    // Message 2 starts at a negative offset.
    w.patch32(28 * 2, uint32_t(-5));
    // Message 3 starts at 28000, just past the 1000 entries of 28 bytes, and has a length of -1.
    w.patch32(28 * 3, 28000);
    w.patch32(28 * 3 + 4, uint32_t(-1));
    ASSERT_TRUE(LoadMessageFileBytes(w.data()));
    char text[8];
    // Ids -1 and 1000 fall outside the index's 0-999.
    for (int m : {1, 2, 3, -1, 1000}) EXPECT_FALSE(ReadMessageText(m, text, sizeof text)) << m;
    ASSERT_TRUE(ReadMessageText(0, text, 6));  // room for two characters
    EXPECT_STREQ(text, "甲乙");
}

TEST_F(FilesTest, TheStageFilesAreReadFromTheMapFolderAndOpenedOnlyWhenTheirReadersTakeThem) {
    ScriptFiles files = Assemble(".var 1 5\n.message 0 \"甲\" \"乙\"\n.script 241 \"開場\"\nend\n");
    // StageFilePath puts a file in the cod folder under the map folder, joined with backslashes.
    EXPECT_EQ(StageFilePath(".\\s1map", "s1cod.lib"), ".\\s1map\\cod\\s1cod.lib");
    WriteTestFile(".\\s1map\\cod\\var.cod", files.variables);
    WriteTestFile(".\\s1map\\cod\\s1cod.lib", files.library);
    WriteTestFile(".\\s1map\\cod\\stage1.msg", files.messages);
    StageScriptFiles read;
    ASSERT_TRUE(ReadStageFile(StageFileKind::kVariables, ".\\s1map\\cod\\var.cod", read.variables));
    ASSERT_TRUE(ReadStageFile(StageFileKind::kLibrary, ".\\s1map\\cod\\s1cod.lib", read.library));
    ASSERT_TRUE(ReadStageFile(StageFileKind::kMessages, ".\\s1map\\cod\\stage1.msg", read.messages));
    // The message file's label is built from the name passed here, not from the path that was
    // read.
    OpenStageScriptFiles(std::move(read), "stage1.msg");
    EXPECT_EQ(g_scriptVars[1], 5);
    EXPECT_TRUE(g_scriptStream.open);
    // Script 241's name sits at index 240, because names are kept by script number minus one.
    EXPECT_STREQ(g_scriptNames[240], "開場");
    EXPECT_STREQ(g_messageIndex[0].speaker, "甲");
    EXPECT_STREQ(g_messageFileLabel, "訊息檔 stage1.msg");
    EXPECT_EQ(Log(), "");

    // A file missing, or shorter than its reader takes, is refused and logged (quietly when asked).
    WriteTestFile("short.lib", std::vector<uint8_t>(kLibraryHeaderSize - 1, 0));
    WriteTestFile("short.msg", std::vector<uint8_t>(kMessageIndexSize - 1, 0));
    WriteTestFile("short.cod", std::vector<uint8_t>(kVariableFileSize - 1, 0));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadStageFile(StageFileKind::kLibrary, "none.lib", bytes));
    EXPECT_FALSE(ReadStageFile(StageFileKind::kLibrary, "short.lib", bytes));
    // A refused read leaves the out vector empty.
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadStageFile(StageFileKind::kMessages, "short.msg", bytes));
    EXPECT_FALSE(ReadStageFile(StageFileKind::kVariables, "short.cod", bytes));
    // With false the refusal is silent, so the log below holds short.cod only once for the two
    // reads.
    EXPECT_FALSE(ReadStageFile(StageFileKind::kVariables, "short.cod", bytes, false));
    EXPECT_TRUE(ReadStageFile(StageFileKind::kLibrary, "short.msg", bytes)) << "as long as a library's header";
    EXPECT_EQ(Log(),
              "none.lib file open error in script files\r\n"
              "short.lib format error: shorter than the script library's header\r\n"
              "short.msg format error: shorter than the message index\r\n"
              "short.cod format error: fewer than 500 variables\r\n");
}
}  // namespace
