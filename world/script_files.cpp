// The script files of a stage: readers, the selected script and the operand encoding.
#include "world/script_files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/big5.h"
#include "base/byte_reader.h"
#include "base/file_io.h"
#include "media/error_log.h"
#include "world/editor_state.h"
#include "world/script_interpreter.h"
#include "world/stage.h"

ScriptStream g_scriptStream;
int g_scriptCount = 0;
char g_scriptNames[kScriptCount][kScriptNameSize] = {};
int32_t g_scriptOffsets[kScriptCount] = {};
// Filled by SelectScript from the selected script's label table; zeroed when the library closes or
// the script's offset is refused.
int32_t g_labelOffsets[kLabelCount] = {};
int g_currentScript = 0;
ScriptStream g_messageStream;
MessageIndexEntry g_messageIndex[kMessageCount] = {};
char g_messageFileLabel[kMessageFileLabelSize] = {};

namespace {
// A script file's size limit: far above any stage's, low enough that an offset fits an int32.
constexpr size_t kMaxScriptFileBytes = 64u << 20;

// Clearing and then shrinking releases the file's memory, not just its size.
void CloseStream(ScriptStream& stream) {
    stream.open = false;
    stream.bytes.clear();
    stream.bytes.shrink_to_fit();
    stream.position = 0;
}

// Shared by a new library load and CloseScriptFiles; g_scriptCount and g_currentScript are left as
// they are.
void ForgetLibrary() {
    CloseStream(g_scriptStream);
    std::memset(g_scriptNames, 0, sizeof g_scriptNames);
    std::memset(g_scriptOffsets, 0, sizeof g_scriptOffsets);
    std::memset(g_labelOffsets, 0, sizeof g_labelOffsets);
    ForgetScriptCall();
}

void ForgetMessages() {
    CloseStream(g_messageStream);
    std::memset(g_messageIndex, 0, sizeof g_messageIndex);
}

// The variable file has no upper bound because only its first 2000 bytes are read; the other two
// are capped so that every offset in them fits an int32.
bool IsVariableFile(size_t size) { return size >= kVariableFileSize; }
bool IsLibraryFile(size_t size) { return size >= kLibraryHeaderSize && size <= kMaxScriptFileBytes; }
bool IsMessageFile(size_t size) { return size >= kMessageIndexSize && size <= kMaxScriptFileBytes; }
}  // namespace

bool LoadVariableBytes(const uint8_t* data, size_t size) {
    // Zeroed before the size test, so a refused file leaves all 500 variables at 0.
    std::memset(g_scriptVars, 0, sizeof g_scriptVars);
    if (!IsVariableFile(size)) return false;
    ByteReader in(data, size);
    for (int32_t& v : g_scriptVars) v = in.i32();
    return true;
}

bool LoadScriptLibraryBytes(std::vector<uint8_t> bytes) {
    ForgetLibrary();
    if (!IsLibraryFile(bytes.size())) return false;
    ByteReader in(bytes.data(), bytes.size());
    in.i32();  // the count field: every library holds 256 scripts
    for (auto& name : g_scriptNames) {
        in.bytes(name, kScriptNameSize);
        name[kScriptNameSize - 1] = '\0';
    }
    for (int32_t& offset : g_scriptOffsets) offset = in.i32();
    g_scriptCount = kScriptCount;
    g_scriptStream.bytes = std::move(bytes);
    // No script is selected yet, so the position means there is nothing to run until SelectScript
    // sets it.
    g_scriptStream.position = kNoScriptPosition;
    g_scriptStream.open = true;
    return true;
}

bool LoadMessageFileBytes(std::vector<uint8_t> bytes) {
    ForgetMessages();
    if (!IsMessageFile(bytes.size())) return false;
    ByteReader in(bytes.data(), bytes.size());
    // Each entry reads 4 + 4 + 20 = 28 bytes from the start of the file; offsets and lengths are
    // not checked here but by ReadMessageText on each use.
    for (MessageIndexEntry& entry : g_messageIndex) {
        entry.offset = in.i32();
        entry.length = in.i32();
        in.bytes(entry.speaker, kSpeakerKeySize);
        entry.speaker[kSpeakerKeySize - 1] = '\0';
    }
    g_messageStream.bytes = std::move(bytes);
    g_messageStream.open = true;
    return true;
}

void SetMessageFileLabel(const char* name) {
    std::snprintf(g_messageFileLabel, sizeof g_messageFileLabel, "訊息檔 %s", name);
}

std::string StageFilePath(const char* mapFolder, const char* name) { return std::string(mapFolder) + "\\cod\\" + name; }

bool ReadStageFile(StageFileKind kind, const char* path, std::vector<uint8_t>& out, bool report) {
    // ReadWholeFile is given kMaxScriptFileBytes as its limit; the size tests below are the same
    // ones the loaders use, so a file taken here is not refused by its loader.
    if (!ReadWholeFile(path, out, kMaxScriptFileBytes)) {
        if (report) LogErrorf("%s file open error in script files", path);
        return false;
    }
    const char* refusal = nullptr;
    if (kind == StageFileKind::kVariables && !IsVariableFile(out.size()))
        refusal = "fewer than 500 variables";
    else if (kind == StageFileKind::kLibrary && !IsLibraryFile(out.size()))
        refusal = "shorter than the script library's header";
    else if (kind == StageFileKind::kMessages && !IsMessageFile(out.size()))
        refusal = "shorter than the message index";
    if (!refusal) return true;
    if (report) LogErrorf("%s format error: %s", path, refusal);
    // A refused file's bytes are dropped so that no caller goes on with them.
    out.clear();
    return false;
}

void OpenStageScriptFiles(StageScriptFiles files, const char* messageFile) {
    // Each load's result is ignored: a refused part is left closed or, for variables, all zero,
    // while the other parts still open.
    LoadVariableBytes(files.variables.data(), files.variables.size());
    LoadScriptLibraryBytes(std::move(files.library));
    g_editScript = 0;
    SetMessageFileLabel(messageFile);
    LoadMessageFileBytes(std::move(files.messages));
}

void SelectScript(int n) {
    if (!g_scriptStream.open || n < 1 || n > kScriptCount) return;
    g_currentScript = n;
    const int32_t offset = g_scriptOffsets[n - 1];
    const size_t size = g_scriptStream.bytes.size();
    // The label table must lie wholly inside the file: with a 20000-byte library the offset must
    // be from 11268 to 18000. An open library holds at least 11268 bytes, so size -
    // kLabelTableSize cannot wrap.
    if (offset < int32_t(kLibraryHeaderSize) || size_t(offset) > size - kLabelTableSize) {
        LogErrorf("Script %d: offset %d outside the library", n, int(offset));
        std::memset(g_labelOffsets, 0, sizeof g_labelOffsets);
        g_scriptStream.position = kNoScriptPosition;
        return;
    }
    ByteReader in(g_scriptStream.bytes.data() + offset, kLabelTableSize);
    for (int32_t& label : g_labelOffsets) label = in.i32();
    // The first instruction follows the 2000-byte label table.
    g_scriptStream.position = size_t(offset) + kLabelTableSize;
}

void CloseScriptFiles() {
    ForgetLibrary();
    ForgetMessages();
}

int32_t ReadScriptVar(int32_t var) { return var >= 0 && var < kScriptVarCount ? g_scriptVars[var] : 0; }

void WriteScriptVar(int32_t var, int32_t value) {
    if (var >= 0 && var < kScriptVarCount) g_scriptVars[var] = value;
}

int32_t ScriptOperand(int32_t operand) {
    // Bit 15 marks a literal: 0x8005 gives 5, while 0x0005 gives the value of variable 5.
    if (operand & 0x8000) return operand & 0x7FFF;
    return ReadScriptVar(operand);
}

bool ReadMessageText(int m, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = '\0';
    if (!g_messageStream.open || m < 0 || m >= kMessageCount) return false;
    const MessageIndexEntry& entry = g_messageIndex[m];
    const size_t size = g_messageStream.bytes.size();
    // The offset is tested against size first so that size - offset cannot wrap; with a 30000-byte
    // file, offset 29990 with length 20 is refused because only 10 bytes remain.
    if (entry.offset < 0 || entry.length < 0 || size_t(entry.offset) > size ||
        size_t(entry.length) > size - size_t(entry.offset))
        return false;
    const char* text = reinterpret_cast<const char*>(g_messageStream.bytes.data()) + entry.offset;
    // Never more than cap - 1 bytes, which leaves room for the terminator.
    const size_t kept = Big5FitLength(text, size_t(entry.length), cap - 1);
    std::memcpy(out, text, kept);
    out[kept] = '\0';
    return true;
}
