// script_asm: assembles a script text file (UTF-8) into a stage's variable file, script library
// and message file.
//   script_asm <text> <variable file> <script library> <message file>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "tools/big5_utf8.h"
#include "tools/formats/script_text.h"

int main(int argc, char** argv) {
    // Exit codes: 2 for a wrong command line, 1 for any failure.
    if (argc != 5) {
        std::fprintf(stderr, "usage: script_asm <text> <variable file> <script library> <message file>\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(argv[1], bytes)) {
        std::fprintf(stderr, "script_asm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text;
    // The assembler works on Big5 text, so the UTF-8 input is converted first; any failure here is
    // reported as a missing converter.
    if (!Utf8ToBig5(std::string(bytes.begin(), bytes.end()), text)) {
        std::fprintf(stderr, "script_asm: no UTF-8 to CP950 converter\n");
        return 1;
    }
    ScriptFiles files;
    std::string error;
    if (!AssembleScripts(text, files, error)) {
        std::string shown;
        // The assembler's error text is Big5; it is converted back for display, and shown raw if
        // that fails.
        if (!Big5ToUtf8(error, shown)) shown = error;
        std::fprintf(stderr, "%s:%s\n", argv[1], shown.c_str() + (shown.rfind("line ", 0) == 0 ? 4 : 0));
        return 1;
    }
    // The files are written in this order and writing stops at the first failure, so files written
    // before it stay written.
    if (!WriteWholeFile(argv[2], files.variables.data(), files.variables.size()) ||
        !WriteWholeFile(argv[3], files.library.data(), files.library.size()) ||
        !WriteWholeFile(argv[4], files.messages.data(), files.messages.size())) {
        std::fprintf(stderr, "script_asm: cannot write the output files\n");
        return 1;
    }
    return 0;
}
