// The mode a saved_game input runs in. The block's spare field, which the game never reads, picks
// it: in Debug mode no stage archive is touched; outside it the first stage counts as extracted and
// no other archive exists, so a file naming another stage must be refused.
// The first stage, ".\s1map" with "var.cod", "s1cod.lib" and "stage1.msg" (the names the seeds
// give), is in the working folder both ways: its files where Debug mode reads them, and its
// archive extracted as an ordinary game extracts it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/saved_game.h"
#include "media/stage_archive.h"
#include "tools/formats/zip_writer.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/stage.h"

inline bool WriteSavedGameFuzzFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

inline bool SetUpSavedGameFuzzStage() {
    const struct {
        const char* name;
        size_t size;
    } files[] = {{"var.cod", kVariableFileSize}, {"s1cod.lib", kLibraryHeaderSize}, {"stage1.msg", kMessageIndexSize}};
    ZipWriter zip;
    for (const auto& f : files) zip.add(std::string("s1map/cod/") + f.name, std::vector<uint8_t>(f.size, 0));
    SetUnzipProgress([](int, int) {});
    if (!WriteSavedGameFuzzFile(".\\s1map.bin", zip.finish()) || UnzipArchive("l", ".\\s1map.bin") != 0 ||
        UnzipArchive("x", ".\\s1map.bin") != 0)
        return false;
    // Under those very names in the native build; on Windows the files just extracted.
    for (const auto& f : files)
        if (!WriteSavedGameFuzzFile(StageFilePath(".\\s1map", f.name), std::vector<uint8_t>(f.size, 0))) return false;
    return true;
}

inline void SetSavedGameFuzzMode(const uint8_t* data, size_t size) {
    const size_t spare = offsetof(SaveBlock, spare);
    g_debugMode = size > spare && (data[spare] & 1) ? 0 : 1;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");
}
