// The disassembler over any library: it prints without faults, and what it prints assembles.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/formats/script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptFiles files;
    files.library.assign(data, data + size);
    const std::string text = DisassembleScripts(files);
    ScriptFiles again;
    std::string error;
    if (!AssembleScripts(text, again, error)) std::abort();
    return 0;
}
