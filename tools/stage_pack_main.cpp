// stage_pack: packs a data folder's stage folder into its stage archive, the one a game outside
// Debug mode unpacks when the stage is entered (the editor's changes to the folder included).
//   stage_pack <data folder> <stage folder>     e.g. stage_pack build/demo/data s1map
// Writes <data folder>/<stage folder>.bin through a temporary file (a failure keeps the old
// archive); "." folders and separators ending the stage folder's name are not part of it, and a
// name from the root, with a ".." folder or of no folder at all is a wrong command line, told with
// its reason. Files named "*.tmp" (temporaries of interrupted writes) are left out, each named on
// the standard error. Names on disk are UTF-8 (as Wine writes them); the archive stores them in
// Big5.
// Writes nothing when the folder holds a symbolic link, a name the game would not extract or two
// names of one file where the game runs, or when the game's reader would refuse the archive (its
// reason on the standard error). Exits 0 on success, 1 on a failure, 2 on a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "media/error_log.h"
#include "tools/big5_utf8.h"
#include "tools/formats/stage_pack.h"

namespace {
// UTF-8 to Big5, refused where a character has no Big5 form (the converter writes it as "\x..").
bool Big5Name(const std::string& listed, std::string& stored) {
    std::string back;
    return Utf8ToBig5(listed, stored) && Big5ToUtf8(stored, back) && back == listed;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stage_pack <data folder> <stage folder>\n");
        return 2;
    }
    LogErrorsTo(stderr);  // the game's reasons for refusing the archive
    std::string refusal;
    const std::string data = argv[1], stage = StageFolderName(argv[2], &refusal);
    if (stage.empty()) {
        std::fprintf(stderr, "stage_pack: stage folder \"%s\" refused: %s\n", argv[2], refusal.c_str());
        return 2;
    }
    std::vector<uint8_t> archive;
    std::string problem;
    std::vector<std::string> leftOut;
    const bool packed = PackStageFolder(data, stage, Big5Name, archive, problem, &leftOut);
    for (const std::string& path : leftOut)
        std::fprintf(stderr, "stage_pack: %s left out, the name of a temporary file\n", path.c_str());
    if (!packed) {
        std::fprintf(stderr, "stage_pack: %s\n", problem.c_str());
        return 1;
    }
    const std::string target = data + "/" + stage + ".bin";
    if (!WriteWholeFile(target.c_str(), archive.data(), archive.size())) {
        std::fprintf(stderr, "stage_pack: cannot write %s (it is kept as it was)\n", target.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", target.c_str(), archive.size());
    return 0;
}
