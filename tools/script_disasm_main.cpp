// script_disasm: prints a script library, with its variable and message files when given, in the
// script text form (UTF-8) that script_asm reads.
//   script_disasm <script library> [<variable file> [<message file>]]
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "tools/big5_utf8.h"
#include "tools/formats/script_text.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: script_disasm <script library> [<variable file> [<message file>]]\n");
        return 2;
    }
    ScriptFiles files;
    std::vector<uint8_t>* targets[] = {&files.library, &files.variables, &files.messages};
    for (int i = 1; i < argc; ++i) {
        if (!ReadWholeFile(argv[i], *targets[i - 1])) {
            std::fprintf(stderr, "script_disasm: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    std::string text;
    if (!Big5ToUtf8(DisassembleScripts(files), text)) {
        std::fprintf(stderr, "script_disasm: no CP950 to UTF-8 converter\n");
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
