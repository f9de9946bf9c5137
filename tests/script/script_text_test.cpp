// The script assembler and disassembler: text to files and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "tools/formats/script_text.h"
#include "world/script_files.h"
#include "world/script_opcodes.h"

namespace {
// Text in the disassembler's own form, so that it also comes back as the same text.
const char kCanonical[] =
    ".var 1 10\n"
    ".var 499 -3\n"
    ".message 0 \"阿明\" \"你好~N許功蓋\"\n"
    ".message 7 \"\" \"say \\\"hi\\\"\\x01\"\n"
    ".count 12\n"
    ".name 9 \"無碼\"\n"
    ".script 241 \"開場\"\n"
    "    .label 7 12345\n"
    "    set v2, 0\n"
    "L0:\n"
    "    calc v2 = v2 + #1 * v3 / v4 - 70000\n"
    "    if v2, #5, '<', L0\n"
    "    message 10, 0\n"
    "    portrait 1, \"肖像\\\\a.vd\"\n"
    "    goods 255, 1, \"鋼劍\"\n"
    "    switch v1, 3, L0, L1, L0, L0, L0, L0, L0, L0, L0, L0\n"
    "    query \"身上\", \"鋼劍\", v4, 2\n"
    "    money \"CMP\", v9, v8\n"
    "    trigger \"開場\", 1\n"
    "    music \"備份\", 2\n"
    "    stage \".\\\\s2map\", \"var.cod\", \"s2cod.lib\", \"stage2.msg\"\n"
    "    op 57\n"
    "    record 4 0300000001000000058000002a00000000800000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000\n"
    "L1:\n"
    "    end\n"
    ".script 1 \"第一\"\n"
    "    jump L3\n"
    "L3:\n"
    "    stop\n"
    "    .bytes 0100\n";

// Assembling the canonical text must succeed, and disassembling the resulting files must give back
// the same text character for character. The variable file is expected at its full
// kVariableFileSize even though the text sets only variables 1 and 499.
TEST(ScriptTextTest, CanonicalTextRoundTripsThroughTheFiles) {
    ScriptFiles files;
    std::string error;
    ASSERT_TRUE(AssembleScripts(kCanonical, files, error)) << error;
    EXPECT_EQ(files.variables.size(), kVariableFileSize);
    EXPECT_EQ(DisassembleScripts(files), kCanonical);
}

TEST(ScriptTextTest, EveryOpcodeComesBackAsTheSameBytes) {
    // Records of every defined opcode with bytes 1, 2, 3, ...: most print as records. The name
    // fills its field without a terminator.
    ByteWriter lib;
    // The library image is a 32-bit count, 256 name fields of 40 bytes, 256 32-bit entries of
    // which only the first is set (to kLibraryHeaderSize), a zeroed label table, and then the
    // records. The first name fills all 40 bytes, so the disassembler has to read a name that has
    // no terminator.
    lib.i32(256);
    lib.fixed(std::string(40, 'n'), 40).zeros(255 * 40);
    lib.i32(uint32_t(kLibraryHeaderSize)).zeros(255 * 4);
    lib.zeros(kLabelTableSize);
    // Opcodes 0-200 are tried, and any for which ScriptRecordSize gives 0 is skipped. Each record
    // is its 32-bit opcode followed by size-4 bytes of i*7+op truncated to 8 bits. For opcode 3
    // that is 31, 38, 45 and so on, so every field differs from its neighbours.
    for (int op = 0; op <= 200; ++op) {
        const int size = ScriptRecordSize(op);
        if (!size) continue;
        lib.i32(op);
        for (int i = 4; i < size; ++i) lib.u8(uint8_t(i * 7 + op));
    }
    ScriptFiles files;
    // Only the library is filled; the other files keep their defaults, and the text has no .var or
    // .message lines to carry.
    files.library = lib.data();
    const std::string text = DisassembleScripts(files);
    ScriptFiles again;
    std::string error;
    ASSERT_TRUE(AssembleScripts(text, again, error)) << error << "\n" << text;
    // The whole byte vector is compared, so a record whose fields print as instructions must still
    // assemble back to the exact bytes, and so must one printed as a raw record.
    EXPECT_EQ(again.library, files.library) << text;
}

TEST(ScriptTextTest, NamedLabelsTakeTheFreeNumbers) {
    ScriptFiles files;
    std::string error;
    // L0 is an explicit number and done is a name. The name takes the lowest number that no
    // explicit label uses, here 1. The jump to it therefore prints as jump L1, and the two labels
    // at the same place both print.
    ASSERT_TRUE(AssembleScripts(".script 1 \"a\"\njump done\nL0:\ndone:\nend\n", files, error)) << error;
    const std::string text = DisassembleScripts(files);
    EXPECT_NE(text.find("    jump L1\nL0:\nL1:\n    end\n"), std::string::npos) << text;
}

TEST(ScriptTextTest, FaultsNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"set v1, 1\n", "line 1: instructions before the first .script"},
        {".script 1 \"a\"\nfly 3\n", "line 2: unknown instruction fly"},
        {".script 1 \"a\"\nset v1\n", "line 2: set needs more operands"},
        {".script 1 \"a\"\nset v1, 2, 3\n", "line 2: set has too many operands"},
        {".script 1 \"a\"\nloadmap \"aaaaaaaaaaaaaaaaaaaaa\"\n", "line 2: text longer than its field of 20"},
        {".script 1 \"a\"\nloadmap \"a\n", "line 2: unterminated text"},
        {".script 0 \"a\"\n", "line 1: .script takes a script number 1-256 and a \"name\""},
        {".script 2 \"a\"\n.script 2 \"b\"\n", "line 2: script 2 defined twice"},
        {".var 500 1\n", "line 1: .var takes a variable 0-499 and a value"},
        {".script 1 \"a\"\nrecord 3 0100\n", "line 2: record bytes do not match the opcode's size"},
        {".script 1 \"a\"\nx:\nx:\n", "line 3: label x defined twice"},
    };
    for (const auto& c : cases) {
        ScriptFiles files;
        std::string error;
        EXPECT_FALSE(AssembleScripts(c.text, files, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}
}  // namespace
