// A stage's three script files as the tests give a stage them: every variable 0, a library of 256
// scripts without instructions, a message file of no texts. Each is as short as its reader takes.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// Outside Debug mode at the first stage, with nothing extracted and nothing listed.
inline void StartOutsideDebugModeWithNothingExtracted() {
    g_debugMode = 0;
    std::strcpy(g_mapFolder, ".\\s1map");
    g_extractedArchive[0] = 0;
    g_extractedCount = 0;
}
