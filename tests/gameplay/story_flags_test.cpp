// Story flags and the world's treasure boxes read through them.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/game_data.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "rules_test_support.h"
#include "tests/support/test_files.h"
#include "world/map_world_links.h"

namespace {
using StoryFlagsTest = RulesTest;

TEST_F(StoryFlagsTest, AMissAddsTheFlagAndAHitAnswersItsValue) {
    EXPECT_EQ(GetStoryFlag(".\\s1map\\town.map", 3), 0);
    EXPECT_EQ(g_storyFlagCount, 1);
    EXPECT_EQ(GetStoryFlag(".\\s1map\\town.map", 4), 0);  // another key is another flag
    EXPECT_EQ(g_storyFlagCount, 2);
    EXPECT_TRUE(SetStoryFlag(".\\S1MAP\\Town.MAP", 3));
    EXPECT_EQ(GetStoryFlag(".\\s1map\\town.map", 3), 1);
    EXPECT_EQ(GetStoryFlag(".\\s1map\\town.map", 4), 0);
    EXPECT_EQ(g_storyFlagCount, 2);
    EXPECT_FALSE(SetStoryFlag("none", 3));
    EXPECT_EQ(g_storyFlagCount, 2);
}

TEST_F(StoryFlagsTest, TwoByteCharactersAreComparedExactly) {
    // 功 is A5 5C and 吁 A5 7C in Big5: folding their trail bytes as letters would make other
    // names match; ASCII letters around them still compare without case.
    EXPECT_EQ(std::string("功"), "\xA5\x5C");
    ASSERT_EQ(GetStoryFlag("a功", 0), 0);
    ASSERT_TRUE(SetStoryFlag("A功", 0));
    EXPECT_EQ(GetStoryFlag("A\xA5\x7C", 0), 0);  // a different character
    EXPECT_EQ(g_storyFlagCount, 2);
    const char a[] = {'\xA4', 'a', 0}, b[] = {'\xA4', 'A', 0};  // lead bytes with letter trail bytes
    GetStoryFlag(a, 1);
    EXPECT_FALSE(SetStoryFlag(b, 1));
}

TEST_F(StoryFlagsTest, LongMapPathsCompareWithinTheFortyBytesAFlagHolds) {
    const std::string path = ".\\s4_2map\\a-very-long-folder-name\\cave-level-three.map";  // over 39 bytes
    ASSERT_EQ(GetStoryFlag(path.c_str(), 2), 0);
    EXPECT_EQ(std::string(g_storyFlags[0].name), path.substr(0, 39));
    ASSERT_TRUE(SetStoryFlag(path.c_str(), 2));
    EXPECT_EQ(GetStoryFlag(path.c_str(), 2), 1);
    EXPECT_EQ(g_storyFlagCount, 1);
}

TEST_F(StoryFlagsTest, AFullTableAnswersOneForWhatItDoesNotHold) {
    for (int i = 0; i < kStoryFlagCapacity; ++i) ASSERT_EQ(GetStoryFlag("box", i), 0);
    EXPECT_EQ(GetStoryFlag("box", 7), 0);
    EXPECT_EQ(GetStoryFlag("box", kStoryFlagCapacity), 1);
    EXPECT_EQ(g_storyFlagCount, kStoryFlagCapacity);
    g_storyFlagCount = 9999;  // as a damaged saved game could give
    EXPECT_EQ(GetStoryFlag("other", 0), 1);
}

TEST_F(StoryFlagsTest, TheWorldReadsItsBoxesThroughTheFlagsAfterAReset) {
    WriteTestFile(kCharacterTablePath, std::string("caption\r\n0\r\n"));
    ResetGameData();
    EXPECT_EQ(ReadStoryFlag("map", 1), 0);
    ASSERT_TRUE(SetStoryFlag("map", 1));
    EXPECT_EQ(ReadStoryFlag("map", 1), 1);
    SetStoryFlagReader(nullptr);
}
}  // namespace
