// stage_unzip: the stage-archive unit from the command line, through the game's own archive code.
//   stage_unzip [-l | -v | -x | -e | -o] archive [entry]
// -l and -v print the column listing; -x (the default) and -o extract with folders, -e without
// them; an entry name extracts that entry alone. Exits 0 on success, 1 on a failure, 2 on a wrong
// command line. The unit's messages go to the standard output, its refusals (what the game writes
// to "error.log") to the standard error.
#include <cstdio>
#include <cstring>

#include "media/error_log.h"
#include "media/stage_archive.h"

namespace {
int Usage() {
    std::fprintf(stderr, "usage: stage_unzip [-l | -v | -x | -e | -o] archive [entry]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    LogErrorsTo(stderr);
    int at = 1;
    char mode = 'x';
    if (at < argc && argv[at][0] == '-') {
        if (std::strlen(argv[at]) != 2 || !std::strchr("lvxeo", argv[at][1])) return Usage();
        mode = argv[at][1];
        ++at;
    }
    const int operands = argc - at;
    if (operands < 1 || operands > 2) return Usage();
    const char* archive = argv[at];
    const char* entry = operands == 2 ? argv[at + 1] : nullptr;
    const bool list = mode == 'l' || mode == 'v';
    if (list && entry) return Usage();

    int result;
    if (list)
        result = PrintArchiveListing(archive);
    else if (entry)
        result = ExtractNamedEntry(archive, entry, mode == 'e');
    else {
        const char letter[2] = {mode, 0};
        result = UnzipArchive(letter, archive);
        if (result != kUnzipNoArchive) std::printf("\n");  // after the entries' dots
    }
    return result == 0 ? 0 : 1;
}
