// The map-object panel's texts: new objects' names cut at a character boundary, and the cell
// readout bounded by the open script library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/panel_texts.h"
#include "world/script_files.h"

TEST(PanelTexts, NewNamesFitTheNameFieldInWholeCharacters) {
    struct Case { std::string row, suffix, name; } cases[] = {
        {"guard", "_多點", "guard_多點"},
        {std::string(17, 'a'), "_多點", std::string(17, 'a') + "_"},  // 19 bytes: the character after "_" does not fit
        {std::string(14, 'a'), "_F定點", std::string(14, 'a') + "_F定"},
        {"一二三四五六七八", "_區域", "一二三四五六七八_區"},  // 19 bytes; 域 would pass them
        {"", "_定點", "_定點"},
    };
    for (const Case& c : cases) {
        char out[20];
        std::memset(out, 'z', sizeof out);
        NewObjectName(c.row.c_str(), c.suffix.c_str(), out);
        EXPECT_EQ(std::string(out), c.name) << c.row;
        EXPECT_LE(std::strlen(out), 19u);
    }
}

TEST(PanelTexts, CellReadoutNamesTheEventsScriptWithinTheLibrary) {
    g_scriptCount = 5;
    for (int i = 0; i < 5; ++i) std::snprintf(g_scriptNames[i], kScriptNameSize, "劇%d", i);
    std::memset(g_scriptNames[3], 'n', kScriptNameSize);  // a name that fills its field
    struct Case { int event; std::string text; } cases[] = {
        {0, "(12,7)"},
        {5, "(12,7)劇本:劇4"},
        {4, "(12,7)劇本:" + std::string(kScriptNameSize, 'n')},
        {6, "(12,7)"},      // past the library
        {8191, "(12,7)"},   // past the name table
        {-3, "(12,7)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CellReadout(c.event, 12, 7), c.text) << c.event;
    EXPECT_EQ(EntryPointReadout(3, -1, 2), "(3,-1)F(2)");
}

TEST(PanelTexts, TheObjectFileSavedIsTheLoadedMapsOrNoneAndBothAreNamed) {
    struct Case {
        const char* folder;
        const char* name;
        const char* mapPath;
        bool same;
    } cases[] = {
        {"pmap", "first", "pmap\\first.map", true},
        {"PMAP", "First", "pmap\\first.MAP", true},  // ASCII letters in any case
        {".\\s1map", "town", ".\\s1map\\town.map", true},
        {"pmap", "first", "pmap/first.map", true},         // the same file
        {".\\pmap", "first", "pmap\\first.map", true},     // a "." folder names no other file
        {"pmap\\", "first", "pmap\\first.map", true},      // nor does a doubled separator
        {"pmap", "\xA5\\", "pmap\\\xA5/.map", false},  // a trail byte 0x2F is no separator
        {"pmap", "first", "pmap\\second.map", false},  // another map is loaded
        {"pmap", "cave", "other\\cave.map", false},    // its loader read other\cave.npc
        {"pmap", "\xA5\x61", "pmap\\\xA5\x41.map", false},  // a trail byte is compared exactly
    };
    for (const Case& c : cases) {
        const std::string told = ObjectFileMismatch(c.folder, c.name, c.mapPath);
        EXPECT_EQ(told.empty(), c.same) << c.mapPath;
        if (c.same) continue;
        EXPECT_NE(told.find(std::string(c.folder) + "\\" + c.name + ".npc"), std::string::npos) << told;
        EXPECT_NE(told.find(c.mapPath), std::string::npos) << told;
    }
    EXPECT_EQ(ObjectFileMismatch("pmap", "first", "pmap\\second.map"),
              "物件檔 pmap\\first.npc 不是載入的地圖 pmap\\second.map 的物件檔 pmap\\second.npc,未儲存");
    // No map path loaded (none yet, or one too long to hold): no object file is the map's, and
    // none is named as its.
    for (const char* name : {"", "first"})
        EXPECT_EQ(ObjectFileMismatch(".", name, ""), std::string("沒有載入的地圖路徑,物件檔 .\\") + name + ".npc 未儲存");
    const std::string cut(79, 'f');
    EXPECT_FALSE(ObjectFileMismatch("x", "first", (cut + ".map").c_str()).empty()) << "a path longer than the field";
}
