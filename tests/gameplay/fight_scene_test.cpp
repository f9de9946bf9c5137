// Setting a battle up (background, music, party and monsters) and the orders of the command bar
// and the hot-spot windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle_test_support.h"
#include "common/grcmctrl.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_messages.h"
#include "gameplay/fight_scene.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/party_status.h"
#include "gameplay/rewards.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/video.h"
#include "tests/support/test_files.h"
#include "world/map_file_backgrounds.h"
#include "world/step_list.h"

namespace {
using FightSceneTest = BattleTest;

// The script's override is used for one battle and then cleared. The picture is copied at the top
// left without scaling, and only its first 360 rows are kept. Each row holds y + 1, so row 359
// reads 360 and the rows below are 0.
TEST_F(FightSceneTest, BackgroundsComeFromTheScriptOnceThenFromTheMap) {
    AddMember("昊元");
    AddMonster(10);
    VIDEO picture;
    ASSERT_TRUE(picture.Create(20, 400));  // narrower and taller than the battle's picture
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 20; ++x) picture.PutPixel(x, y, uint16_t(y + 1));
    // WriteTestFile is called with an empty string before SaveFile.
    WriteTestFile("fightbk\\cave.vd", std::string());  // makes the folder
    ASSERT_TRUE(picture.SaveFile("fightbk\\cave.vd", 0, 0, 0));
    g_battleBgOverride = 1;
    std::strcpy(g_battleBgOverrideName, "cave");
    Start();
    EXPECT_EQ(g_battleBgOverride, 0);
    const VIDEO& bg = scene_->Background();
    ASSERT_EQ(bg.GetWidth(), 640);
    ASSERT_EQ(bg.GetHeight(), 480);
    EXPECT_EQ(bg.GetBuffer()[359 * 640 + 19], 360);  // the picture's rows 0 to 359
    EXPECT_EQ(bg.GetBuffer()[360 * 640 + 19], 0);
    // Column 20 lies past the 20-pixel-wide picture, so it stays 0.
    EXPECT_EQ(bg.GetBuffer()[20], 0);

    Start();  // no override any more, and the map names none
    // With no override and no list, the default background path is tried. Pixel 19, which held the
    // cave picture, is 0 again.
    EXPECT_TRUE(Logged("fightbk\\s5war007.vd"));
    EXPECT_EQ(bg.GetBuffer()[19], 0);

    std::strcpy(g_battleBackgrounds[0], "cave");
    std::strcpy(g_battleBackgrounds[1], "none");
    g_battleBackgroundCount = 2;
    Start();  // 41 mod 2 picks "none", then 18467 picks the music
    EXPECT_TRUE(Logged("fightbk\\none.vd"));
    // The list's pick uses the first draw: 41 mod 2 = 1, which selects "none".
    EXPECT_EQ(sound_.calls.back(), "start 9 0");
}

TEST_F(FightSceneTest, EachBattleHasItsOwnMusicQueueAndRounds) {
    AddMember("昊元");
    AddMonster(1000);
    Start();
    // Music plays on channel 7 at volume 100 with 5000 loops. It is opened, set up and started in
    // that order.
    EXPECT_EQ(sound_.calls, (std::vector<std::string>{"open soundmp3\\bk\\戰鬥2.mp3", "volume 7 100", "loops 7 5000", "start 7 0"}));
    Frames(60);
    EXPECT_GT(scene_->RoundCount(), 0);
    scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, 'C', 0);
    // A new battle first pauses and closes the old music, then opens a new battle track. It also
    // zeroes the rounds and starts an empty queue of capacity 10.
    scene_->StartBattle(1);
    EXPECT_EQ(std::vector<std::string>(sound_.calls.begin() + 4, sound_.calls.begin() + 6),
              (std::vector<std::string>{"pause 7 1", "close 7 0"}));
    EXPECT_EQ(sound_.calls[6].rfind("open soundmp3\\bk\\戰鬥", 0), 0u);
    EXPECT_EQ(scene_->RoundCount(), 0);
    EXPECT_TRUE(scene_->Queue().IsEmpty());
    EXPECT_EQ(scene_->Queue().Capacity(), 10);

    // With no sound driver, StartBattle opens no music at all.
    sound_.driver = false;
    scene_->StartBattle(1);
    EXPECT_FALSE(scene_->MusicOpen());
}

TEST_F(FightSceneTest, TheBattlePartyIsTheFirstFourMembersMadeReady) {
    // Five members are added, but only the first four take part. The battle's monster count of 9
    // is brought down to 4.
    for (const char* name : {"a", "b", "c", "d", "e"}) AddMember(name);
    AddWeaponRecord("劍", 0);
    g_partyRecords[1].equipment[0] = 1;
    g_partyRecords[2].hp = 10, g_partyRecords[2].damagePercent = 50, g_partyRecords[2].dodgeCount = 4;
    g_partyRecords[3].action = 2, g_partyRecords[3].itemChoice = 3;
    g_battleMonsterCount = 9;
    Start();
    EXPECT_EQ(g_battleMonsterCount, 4);
    EXPECT_EQ(stage_.MemberCharacter(3), 3);
    EXPECT_EQ(stage_.MemberCharacter(4), -1);
    EXPECT_EQ(g_partyRecords[0].action, -1);
    // Member 1 holds weapon record 1 and starts at action -2. Member 0, with nothing equipped,
    // starts at -1.
    EXPECT_EQ(g_partyRecords[1].action, -2);
    // At the start, member 2's 10 hp gives it the low-hp status, and its damagePercent and dodge
    // count return to 100 and 0.
    EXPECT_EQ(g_partyRecords[2].status, STATUS_LOW_HP);
    EXPECT_EQ(g_partyRecords[2].damagePercent, 100);
    EXPECT_EQ(g_partyRecords[2].dodgeCount, 0);
    EXPECT_EQ(g_partyRecords[3].itemChoice, 0);
    // Member 4 is not in the battle, so selecting it leaves member 0 current.
    scene_->SelectMember(4);  // not in the battle
    EXPECT_EQ(scene_->CurrentMember(), 0);
}

TEST_F(FightSceneTest, OrdersCountFromTheCommandBarAndTheAttackDialogsCast) {
    AddMember("昊元");
    AddMember("小雪");
    AddMonster(10);
    ClearLearnedMoves();
    ASSERT_TRUE(LearnMove(0, 2));
    Start();
    // The rows run in order on one member with no reset between them. Each expected action is
    // therefore what the earlier rows left, unless this row changes it.
    const intptr_t button = RecordingShell::kButton;
    const struct {
        unsigned message;
        int button, move;
        intptr_t control;
        int action;
    } cases[] = {
        {WM_FIGHT_REST, FIGHT_BUTTON_REST, 0, button, -3},
        {WM_FIGHT_ATTACK, FIGHT_BUTTON_ATTACK, 0, button, -1},
        {WM_FIGHT_REST, FIGHT_BUTTON_REST, 0, 0x999, -1},    // an editor dialog's notification
        {WM_FIGHT_REST, FIGHT_BUTTON_ATTACK, 0, button, -1},  // not the rest button
        {WM_FIGHT_REST, 0, 0, 0, -1},                          // the dialog's form counts for casts only
        {WM_FIGHT_CAST, FIGHT_BUTTON_CAST, 1, button, -1},    // a move not learned
        {WM_FIGHT_CAST, 0, 1, 0, -1},                          // the attack dialog, a move not learned
        {WM_FIGHT_CAST, 0, 2, 0, 2},                           // the attack dialog's cast
        {WM_FIGHT_ATTACK, FIGHT_BUTTON_ATTACK, 0, button, -1},
        {WM_FIGHT_CAST, 0, 2, 0x999, -1},                      // a control that is not the command bar's
        {WM_FIGHT_CAST, FIGHT_BUTTON_CAST, 2, button, 2},
    };
    for (const auto& c : cases) {
        // The button goes in the low 16 bits and the move in the high bits. The control identifies
        // the sender.
        scene_->OnMessage(nullptr, c.message, uintptr_t(c.button) | uintptr_t(c.move) << 16, c.control);
        EXPECT_EQ(g_partyRecords[0].action, c.action) << c.message << " " << c.button << " " << c.move;
    }
    // Item index 5 does not exist, so itemChoice stays 0. The timer message afterwards only has to
    // be taken without failing.
    scene_->OnMessage(nullptr, WM_FIGHT_USEITEM, FIGHT_BUTTON_ITEM | 5 << 16, button);  // no such item
    EXPECT_EQ(g_partyRecords[0].itemChoice, 0);
    scene_->OnMessage(nullptr, fightmsg::kTimer, 0, 0);
}

TEST_F(FightSceneTest, AChosenHealWaitsForAClickOnAPartyMember) {
    for (const char* name : {"a", "b", "c"}) AddMember(name);
    AddMonster(10);
    AddMonster(10);
    AddItemRecord("金創藥", 0);
    AddItemRecord("飛刀", 2);
    Start();
    // Item index 1 is stored as itemChoice 2, one above the index.
    scene_->OnMessage(nullptr, WM_FIGHT_USEITEM, FIGHT_BUTTON_ITEM | 1 << 16, RecordingShell::kButton);
    EXPECT_EQ(g_partyRecords[0].itemChoice, 2);
    EXPECT_EQ(scene_->PendingChooser(), 0);  // a thrown weapon aims at a monster
    scene_->ChooseItem(0);
    EXPECT_EQ(scene_->PendingChooser(), 1);
    // A click on party member 2 fills the pending choice with target 3, one above the index. It
    // also makes member 2 current and shown, and clears the chooser.
    scene_->OnMessage(nullptr, WM_REGIONCLICK, FIGHT_REGION_PARTY | 2 << 16, 0);
    EXPECT_EQ(g_partyRecords[0].partyTarget, 3);
    EXPECT_EQ(scene_->CurrentMember(), 2);
    EXPECT_EQ(shell_.shownMembers.back(), 2);
    EXPECT_EQ(scene_->PendingChooser(), 0);

    scene_->OnMessage(nullptr, WM_REGIONCLICK, FIGHT_REGION_MONSTERS | 1 << 16, 0);
    EXPECT_EQ(g_partyRecords[2].target, 1);
    stage_.MarkMonsterDown(0);
    scene_->SelectTarget(0);  // a fallen monster is not taken
    EXPECT_EQ(g_partyRecords[2].target, 1);

    scene_->ChooseBasicAction(-3);
    EXPECT_EQ(g_partyRecords[2].action, -3);
    scene_->ResetAction(2);
    EXPECT_EQ(g_partyRecords[2].action, -1);

    // With the party cut to one member, RefreshMember falls back to member 0 and shows it.
    g_partySize = 1;
    scene_->RefreshMember();  // the current member left the party
    EXPECT_EQ(scene_->CurrentMember(), 0);
    EXPECT_EQ(shell_.shownMembers.back(), 0);
}

TEST_F(FightSceneTest, TheTesterSwitchesMonstersAndCharacters) {
    // Three monster records are built, each with two moves. This gives the tester's monster and
    // move indices a ceiling to stop at.
    for (int i = 0; i < 3; ++i) {
        MonsterRecord& m = g_monsters[g_monsterCount++];
        std::memset(&m, 0, sizeof m);
        std::snprintf(m.name, sizeof m.name, "m%d", i);
        m.hp = 5, m.moveCount = 2, m.recovery = 100;
    }
    AddMember("昊元");
    Start();
    const struct {
        char key;
        int monster, move;
    } keys[] = {{'s', 1, 0}, {'X', 1, 1}, {'X', 1, 1}, {'a', 0, 0}, {'A', 0, 0}, {'S', 1, 0}, {'S', 2, 0}, {'S', 2, 0}};
    for (const auto& k : keys) {
        scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, uintptr_t(k.key), 0);
        EXPECT_EQ(g_testMonster, k.monster) << k.key;
        EXPECT_EQ(g_testMonsterMove, k.move) << k.key;
    }
    // Switching monsters rebuilds the battle with the chosen monster alone, so its one monster is
    // m2.
    EXPECT_EQ(g_battleMonsterCount, 1);
    EXPECT_STREQ(g_battleMonsters[0].name, "m2");

    g_testCharacter = 0;
    AddCharacter("小雪");
    g_attackCharacterCount = 2;
    // H steps to the next attack character and rebuilds the party as that character alone, with
    // money set to 10000.
    scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, 'H', 0);
    EXPECT_EQ(g_testCharacter, 1);
    ASSERT_EQ(g_partySize, 1);
    EXPECT_EQ(g_partyOrder[0], 1);
    EXPECT_EQ(g_money, 10000);  // maxed out

    scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, 'q', 0);
    EXPECT_EQ(shell_.quits, 1);
}

TEST_F(FightSceneTest, TheTestersFrameShowsItsHelpAndPlaysWithoutDamage) {
    MonsterRecord& m = g_monsters[g_monsterCount++];
    std::memset(&m, 0, sizeof m);
    std::strcpy(m.name, "狼");
    std::strcpy(m.moveFile[0], "wolf01");
    m.hp = 50, m.moveCount = 1, m.recovery = 1;
    std::strcpy(g_attackMoves[0][0].file, "p00000c");
    AddMember("昊元");
    g_battleMonsters[0] = m;
    g_battleMonsterCount = 1;
    Start();
    g_testMonster = 0, g_testMonsterMove = 0, g_testCharacter = 0, g_testMemberMove = 0;
    scene_->OnTestMessage(nullptr, fightmsg::kKeyDown, 'M', 0);
    // Four updates are enough for the help text to be drawn. The text's seven lines start at y
    // 360, and the monster and character lines report the chosen indices from 1.
    for (int i = 0; i < 4; ++i) scene_->UpdateTest(nullptr, 0);
    ASSERT_EQ(shell_.text.size(), 7u);
    EXPECT_EQ(shell_.textTop, 360);
    EXPECT_EQ(shell_.text[3], "現在怪物(1,1)  狼 攻擊招式 (1,1)");
    EXPECT_EQ(shell_.text[4], "需要音效檔檔名 wolf01.mp3");
    EXPECT_EQ(shell_.text[5], "現在人物(1,1)  昊元 攻擊招式 劍氣(1,4)");
    EXPECT_EQ(shell_.text[6], "需要音效檔檔名 p00000c.mp3");
    EXPECT_EQ(stage_.calls.front(), "approach 0 0");
    // The tester plays the move's animations only, so the monster keeps its hp, no gauge fills,
    // and the scene stays idle.
    EXPECT_EQ(g_battleMonsters[0].hp, 50);  // played, not resolved
    EXPECT_EQ(g_battleMonsters[0].gauge, 0);  // no gauges
    EXPECT_EQ(scene_->State(), FIGHT_IDLE);
}
}  // namespace
