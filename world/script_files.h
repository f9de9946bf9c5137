// A stage's script files: the variable file, the script library with its names, offsets and label
// tables, and the message file with its index; the selected script and the operand encoding.
//
// The library and the message file are read whole when they open and stay in memory, with a read
// position, until they close; every offset and length taken from them is checked against their
// size before use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/map_records.h"  // kScriptCount

constexpr int kScriptVarCount = 500;
constexpr int kScriptNameSize = 40;
constexpr int kLabelCount = 500;
constexpr int kMessageCount = 1000;
constexpr int kSpeakerKeySize = 20;
constexpr int kMessageFileLabelSize = 96;

// Script library layout: count, 256 names, 256 offsets; at each script's offset its label table,
// then its instructions.
constexpr size_t kLibraryNamesOffset = 4;
constexpr size_t kLibraryOffsetsOffset = kLibraryNamesOffset + kScriptCount * kScriptNameSize;  // 10244
constexpr size_t kLibraryHeaderSize = kLibraryOffsetsOffset + kScriptCount * 4;                 // 11268
constexpr size_t kLabelTableSize = kLabelCount * 4;
constexpr size_t kVariableFileSize = kScriptVarCount * 4;
constexpr size_t kMessageIndexEntrySize = 28;
constexpr size_t kMessageIndexSize = kMessageCount * kMessageIndexEntrySize;  // 28000

// The largest instruction record, opcode included.
constexpr int kMaxScriptRecordSize = 124;

// One instruction: an int32 opcode and its operand record, as stored (little-endian). Records
// built in memory (the battle tester) fill the bytes of their opcode's size.
struct ScriptInstruction {
    uint8_t bytes[kMaxScriptRecordSize];
};

// One entry of the message file's index (28 bytes in the file).
struct MessageIndexEntry {
    int32_t offset;                 // file offset of the text
    int32_t length;                 // its length in bytes
    char speaker[kSpeakerKeySize];  // speaker key, NUL-terminated once read
};

// An open script file: its bytes and a read position.
struct ScriptStream {
    bool open = false;
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// g_scriptVars (the 500 variables) and g_triggerFlags (entry n - 1 enables script n) are the
// stage's, world/stage.h.
extern ScriptStream g_scriptStream;
extern int g_scriptCount;
extern char g_scriptNames[kScriptCount][kScriptNameSize];  // NUL-terminated once read
extern int32_t g_scriptOffsets[kScriptCount];
extern int32_t g_labelOffsets[kLabelCount];  // of the selected script
extern int g_currentScript;                  // the selected script, 1-256; 0 before any
extern ScriptStream g_messageStream;
extern MessageIndexEntry g_messageIndex[kMessageCount];
extern char g_messageFileLabel[kMessageFileLabelSize];  // "訊息檔 %s"

// The position that means the selected script has no instructions to run (its offset or its
// label table lies outside the library).
constexpr size_t kNoScriptPosition = SIZE_MAX;

// Sets the 500 variables from a variable file's bytes; fewer than 2000 bytes leave every variable
// 0. Returns true when they were read.
bool LoadVariableBytes(const uint8_t* data, size_t size);

// Opens a library from its bytes (closing the one open): the count field is read and taken as 256,
// the names and offsets are read, names are cut to 39 bytes. Bytes fewer than its header leave no
// library open, with empty names and zero offsets.
bool LoadScriptLibraryBytes(std::vector<uint8_t> bytes);

// Opens a message file from its bytes (closing the one open) and reads its index; speaker keys
// are cut to 19 bytes. Bytes fewer than the index leave no message file open, with an empty index.
bool LoadMessageFileBytes(std::vector<uint8_t> bytes);

// The three script files of a stage.
enum class StageFileKind { kVariables, kLibrary, kMessages };
struct StageScriptFiles {
    std::vector<uint8_t> variables, library, messages;
};
// The path of a stage file: "%s\cod\%s" (map folder, name).
[[nodiscard]] std::string StageFilePath(const char* mapFolder, const char* name);
// Reads the file at path into out and asks its reader's rule of it (a variable file of 2000 bytes
// or more, a library or message file no shorter than its header or index); true when it takes
// them. A file that cannot be read ("<path> file open error in script files") or is refused
// ("<path> format error: ...") empties out and is logged when report is set.
[[nodiscard]] bool ReadStageFile(StageFileKind kind, const char* path, std::vector<uint8_t>& out, bool report = true);
// Opens files ReadStageFile took (closing the open ones) as a stage's: the variables, the library
// and the message file; sets g_messageFileLabel with messageFile and the editor's selected
// script to 0.
void OpenStageScriptFiles(StageScriptFiles files, const char* messageFile);
// Sets g_messageFileLabel to "訊息檔 %s" with name.
void SetMessageFileLabel(const char* name);

// Selects script n (1-256) of the open library: reads its label table and positions the library
// at its first instruction. Nothing without a library or for n outside 1-256. A script whose
// label table lies outside the library is logged, selected, and left with kNoScriptPosition.
void SelectScript(int n);

// Closes the library and the message file and forgets them.
void CloseScriptFiles();

// The value of an evaluated operand: the low 15 bits when bit 15 is set, else the variable it
// names (0 for a number outside 0-499).
[[nodiscard]] int32_t ScriptOperand(int32_t operand);

// Variable access for the interpreter: numbers outside 0-499 read as 0 and write nothing.
[[nodiscard]] int32_t ReadScriptVar(int32_t var);
void WriteScriptVar(int32_t var, int32_t value);

// Copies the text of message m into out (cap bytes, NUL-terminated), cut at a character boundary
// to fit. False (out empty) for m outside 0-999, no message file, or a text outside the file.
bool ReadMessageText(int m, char* out, size_t cap);
