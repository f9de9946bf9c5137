// The script library reader and the interpreter: the input is a library; a few scripts of it run
// for a few ticks against a recording host, and its first record runs as a given instruction.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/script_recording_host.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/stage.h"

namespace {
constexpr int kFuzzBudget = 2000;  // a looping script yields early: the runs stay fast

std::vector<uint8_t> MessageFile() {
    std::vector<uint8_t> bytes(kMessageIndexSize + 8, 'm');
    std::memset(bytes.data(), 0, kMessageIndexSize);
    for (int m = 0; m < 4; ++m) {
        uint8_t* e = bytes.data() + m * kMessageIndexEntrySize;
        e[0] = uint8_t(kMessageIndexSize & 0xFF);
        e[1] = uint8_t((kMessageIndexSize >> 8) & 0xFF);
        e[4] = uint8_t(m * 3);  // the last one runs past the end
    }
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> library(data, data + size);
    std::memset(g_scriptVars, 0, sizeof g_scriptVars);
    if (!LoadScriptLibraryBytes(library)) return 0;
    LoadMessageFileBytes(MessageFile());
    RecordingScriptHost host;
    host.items = {"a"};
    host.weapons = {"b"};
    host.monsters = {"c"};
    host.portraits = {{"", "p"}};

    ScriptInstruction record{};
    std::memcpy(record.bytes, data, size < sizeof record.bytes ? size : sizeof record.bytes);
    RunScript(host, &record);

    const int scripts[] = {1, 241, 1 + (size > 0 ? data[size - 1] : 0)};
    for (int n : scripts) {
        if (!g_scriptStream.open) LoadScriptLibraryBytes(library);
        SelectScript(n);
        for (int tick = 0; tick < 3 && g_scriptStream.open; ++tick) RunScript(host, nullptr, kFuzzBudget);
        host.calls.clear();
    }
    CloseScriptFiles();
    return 0;
}
