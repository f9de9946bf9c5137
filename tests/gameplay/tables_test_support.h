// Shared set-up of the data-table tests: a fresh working folder with its own "error.log", and
// tables emptied through their readers so that no test sees another's rows or tunables.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "media/error_log.h"
#include "tests/support/test_files.h"

// Loads the table text into its table through the reader for bytes in memory.
inline bool LoadText(bool (*load)(const char*, const uint8_t*, size_t), const std::string& text) {
    return load("fixture", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<ScopedWorkDir>();
        OpenErrorLog();
        std::memcpy(g_tuning, kDefaultTuning, sizeof g_tuning);
        // Empty tables read under neutral tunables: every writer then writes memory as it is.
        ASSERT_TRUE(LoadText(LoadCharacterTableText, "caption\r\n0\r\n"));
        ASSERT_TRUE(LoadText(LoadAttackTableText, "caption\r\n0\r\n"));
        ASSERT_TRUE(LoadText(LoadItemTableText, "a\r\nb\r\n0\r\n"));
        ASSERT_TRUE(LoadText(LoadWeaponTableText, "a\r\nb\r\nc\r\n0\r\n"));
        ASSERT_TRUE(LoadText(LoadMonsterTableText, "a\r\n0\r\nb\r\n"));
        ASSERT_TRUE(LoadText(LoadPortraitTableText, "0\r\n"));
        std::memset(g_characters, 0, sizeof g_characters);
        std::memset(g_attackMoves, 0, sizeof g_attackMoves);
        std::memset(g_moveCount, 0, sizeof g_moveCount);
        std::memset(g_normalMoveStart, 0, sizeof g_normalMoveStart);
        std::memset(g_magicMoveStart, 0, sizeof g_magicMoveStart);
        std::memset(g_toolMoveStart, 0, sizeof g_toolMoveStart);
        std::memset(g_items, 0, sizeof g_items);
        std::memset(g_weapons, 0, sizeof g_weapons);
        std::memset(g_monsters, 0, sizeof g_monsters);
        std::memset(g_portraits, 0, sizeof g_portraits);
    }
    void TearDown() override {
        CloseErrorLog();
        dir_.reset();
    }
    // What "error.log" holds so far.
    std::string Log() {
        if (g_errorLog) std::fflush(g_errorLog);
        return ReadTestText("error.log");
    }
    // True when "error.log" holds text.
    bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }

private:
    std::unique_ptr<ScopedWorkDir> dir_;
};
