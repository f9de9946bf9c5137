// Shared set-up of the script tests: assemble a text, open its files from memory, record the
// interpreter's calls, and read what reached "error.log".
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/error_log.h"
#include "tests/support/script_recording_host.h"
#include "tests/support/test_files.h"
#include "tools/formats/script_text.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"

inline ScriptFiles Assemble(const std::string& text) {
    ScriptFiles files;
    std::string error;
    EXPECT_TRUE(AssembleScripts(text, files, error)) << error;
    return files;
}

class ScriptTest : public testing::Test {
protected:
    void SetUp() override {
        OpenErrorLog();
        CloseScriptFiles();
        g_worldDirty = 0;
        g_activeMessageWindow = 0;
    }
    void TearDown() override {
        CloseScriptFiles();
        CloseErrorLog();
    }

    // Opens the files of text and selects script n.
    void Open(const std::string& text, int n = 1) {
        ScriptFiles files = Assemble(text);
        ASSERT_TRUE(LoadVariableBytes(files.variables.data(), files.variables.size()));
        ASSERT_TRUE(LoadScriptLibraryBytes(files.library));
        ASSERT_TRUE(LoadMessageFileBytes(files.messages));
        SelectScript(n);
    }
    int Run() { return RunScript(host, nullptr); }

    // What the log holds after "Log error start".
    std::string Log() {
        std::fflush(g_errorLog);
        std::string text = ReadTestText("error.log");
        const std::string start = "Log error start";
        return text.rfind(start, 0) == 0 ? text.substr(start.size()) : text;
    }

    ScopedWorkDir dir_;
    RecordingScriptHost host;
};

using Calls = std::vector<std::string>;
