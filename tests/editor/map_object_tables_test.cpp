// The editor's picture tables: rows read from npc.ini and a16.ini texts built byte by byte, the
// count bounded by the table and by the rows present, overlong names refused, lookups by file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/map_object_tables.h"

namespace {
void LoadNpc(const std::string& text) { LoadNpcTableText(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
void LoadA16(const std::string& text) { LoadA16TableText(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
}  // namespace

TEST(PictureTables, RowsAreReadUpToTheCountAndTheTable) {
    std::string npc = "10\r\n";
    for (int i = 0; i < 10; ++i) npc += std::to_string(i) + "\t人物" + std::to_string(i) + " pic" + std::to_string(i) + ".vd 3 -4\r\n";
    LoadNpc(npc);
    ASSERT_EQ(g_npcImageCount, 10);
    EXPECT_STREQ(g_npcImages[9].name, "人物9");
    EXPECT_STREQ(g_npcImages[9].file, "pic9.vd");
    EXPECT_EQ(g_npcImages[9].spare[0], 3);
    EXPECT_EQ(g_npcImages[9].spare[1], -4);

    LoadA16("3\n0 a x.a16\n1 b y.a16\n2 c z.a16\n3 d w.a16\n");
    EXPECT_EQ(g_a16ImageCount, 3) << "the count decides, not the rows present";

    std::string many = "250\n";
    for (int i = 0; i < 250; ++i) many += "0 n f" + std::to_string(i) + "\n";
    LoadA16(many);
    EXPECT_EQ(g_a16ImageCount, kPictureTableCapacity);
    EXPECT_STREQ(g_a16Images[199].file, "f199");
}

TEST(PictureTables, BrokenAndOverlongRowsLeaveACutTable) {
    struct Case { std::string text; int rows; } cases[] = {
        {"", 0},
        {"x 0 a b", 0},                       // no count
        {"-5 0 a b", 0},
        {"4 0 a b 1 c d 2 e", 2},             // the text ends inside a row
        {"3 0 a b x c d 2 e f", 1},           // a row number that is not a number
        {"2 0 " + std::string(20, 'n') + " f 1 g h", 1},  // a name of 20 bytes is refused
        {"2 0 n " + std::string(40, 'f') + " 1 g h", 1},  // a file of 40 bytes too
        {"2 0 " + std::string(19, 'n') + " " + std::string(39, 'f') + " 1 g h", 2},
        {std::string("1 0 a\0b c", 9), 1},   // a NUL byte separates like a blank
    };
    for (const Case& c : cases) {
        LoadA16(c.text);
        EXPECT_EQ(g_a16ImageCount, c.rows) << c.text;
    }
    LoadNpc("2 0 a f.vd 1 2 1 b g.vd 1 x");
    EXPECT_EQ(g_npcImageCount, 1) << "the second row's last number is broken";
}

TEST(PictureTables, LookupsByFileIgnoreAsciiCaseOnly) {
    LoadA16("4 0 a Walk.A16 1 b run.a16 2 c 功A.a16 3 d \xA4\x41.a16");
    EXPECT_EQ(FindA16Image("walk.a16"), 0);
    EXPECT_EQ(FindA16Image("RUN.A16"), 1);
    EXPECT_EQ(FindA16Image("功a.a16"), 2);
    EXPECT_EQ(FindA16Image("\xA4\x61.a16"), -1) << "a trail byte that looks like a letter is compared exactly";
    EXPECT_EQ(FindA16Image("\xA4\x41.A16"), 3);
    EXPECT_EQ(FindA16Image("none"), -1);
    EXPECT_EQ(FindA16Image(nullptr), -1);
    LoadNpc("");
    EXPECT_EQ(FindNpcImage(""), -1) << "an empty table finds nothing";
}
