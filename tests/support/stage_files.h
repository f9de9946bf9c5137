// A stage's three script files as the tests give a stage them: every variable 0, a library of 256
// scripts without instructions, a message file of no texts. Each is as short as its reader takes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/saved_game.h"
#include "tests/support/test_files.h"
#include "tools/formats/zip_writer.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/stage.h"

inline std::vector<uint8_t> EmptyVariableFile() { return std::vector<uint8_t>(kVariableFileSize, 0); }
inline std::vector<uint8_t> EmptyScriptLibrary() { return std::vector<uint8_t>(kLibraryHeaderSize, 0); }
inline std::vector<uint8_t> EmptyMessageFile() { return std::vector<uint8_t>(kMessageIndexSize, 0); }

// Writes the files where Debug mode reads them, "<folder>\cod\<name>" (a file of that very name
// in the native build).
inline void WriteStageFilesAt(const std::string& folder, const std::string& varFile, const std::string& library,
                              const std::string& messageFile) {
    WriteTestFile(StageFilePath(folder.c_str(), varFile.c_str()), EmptyVariableFile());
    WriteTestFile(StageFilePath(folder.c_str(), library.c_str()), EmptyScriptLibrary());
    WriteTestFile(StageFilePath(folder.c_str(), messageFile.c_str()), EmptyMessageFile());
}

// The same files written, and named in the stage record, as a stage entered in Debug mode has them.
inline void WriteDebugStage(const std::string& folder = ".\\s1map", const std::string& varFile = "var.cod",
                            const std::string& library = "s1cod.lib", const std::string& messageFile = "stage1.msg") {
    WriteStageFilesAt(folder, varFile, library, messageFile);
    std::strcpy(g_stageRecord.varFile, varFile.c_str());
    std::strcpy(g_stageRecord.library, library.c_str());
    std::strcpy(g_stageRecord.messageFile, messageFile.c_str());
}

// Adds the files to a stage archive under "<folder>/cod/<name>" (folder without ".\").
inline void AddStageFiles(ZipWriter& zip, const std::string& folder, const std::string& library,
                          const std::string& messageFile, const std::string& varFile = "var.cod") {
    zip.add(folder + "/cod/" + varFile, EmptyVariableFile());
    zip.add(folder + "/cod/" + library, EmptyScriptLibrary());
    zip.add(folder + "/cod/" + messageFile, EmptyMessageFile());
}

// Makes the saved game at savPath (a game of the stage ".\s1map") one of the stage ".\s2map",
// whose archive ".\s2map.bin" lists the stage's files and gives one of them with a wrong CRC: a
// load of it cannot enter its stage, which its caption cannot tell before. The file's new bytes,
// none when it was not a game of ".\s1map".
inline std::vector<uint8_t> MakeSaveOfUnenterableStage(const std::string& savPath) {
    std::vector<uint8_t> sav = ReadTestFile(savPath);
    const size_t folder = sizeof(SaveBlock) + offsetof(StageRecord, mapFolder);
    if (sav.size() < folder + 8 || std::strcmp(reinterpret_cast<const char*>(&sav[folder]), ".\\s1map") != 0) return {};
    sav[folder + 3] = '2';
    WriteTestFile(savPath, sav);
    ZipWriter zip;
    AddStageFiles(zip, "s2map", "s1cod.lib", "stage1.msg");
    zip.corruptCrc(0);
    WriteTestFile(".\\s2map.bin", zip.finish());
    return sav;
}

// Outside Debug mode at the first stage, with nothing extracted and nothing listed.
inline void StartOutsideDebugModeWithNothingExtracted() {
    g_debugMode = 0;
    std::strcpy(g_mapFolder, ".\\s1map");
    g_extractedArchive[0] = 0;
    g_extractedCount = 0;
}
