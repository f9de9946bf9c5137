// RunScript against assembled libraries with a recording host, one table of cases per group.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/script/script_fixture.h"
#include "tests/support/script_recording_host.h"
#include "tests/support/test_files.h"
#include "tools/formats/script_text.h"
#include "world/game_state.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/stage.h"

namespace {
// One row of a table. The assembled text runs once as script 1, and the host's calls, the listed
// variables, the return value and the log must all match.
struct Case {
    const char* name;
    std::string text;            // assembled; script 1 runs
    Calls calls;                 // every host call of one RunScript
    std::vector<std::pair<int, int>> vars = {};  // variables afterwards
    int result = 1;
    std::string log = "";        // what reached "error.log"
};

class InterpreterTest : public ScriptTest {
protected:
    // Runs each row in a fresh fixture, so rows share no open files, no recorded calls and no log
    // lines.
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // TearDown before SetUp closes the last row's files and log, so this row's expected
            // log holds only its own lines.
            TearDown();
            SetUp();
            // A new host drops the last row's calls, and Prepare then gives it the same tables
            // again.
            host = RecordingScriptHost{};
            Prepare(host);
            Open(c.text);
            EXPECT_EQ(Run(), c.result);
            EXPECT_EQ(host.calls, c.calls);
            for (auto [v, value] : c.vars) EXPECT_EQ(g_scriptVars[v], value) << "variable " << v;
            EXPECT_EQ(Log(), c.log);
        }
    }
    // The tables every case answers from.
    static void Prepare(RecordingScriptHost& h) {
        // Item, weapon and monster numbers are their places in these lists: 藥草 0, 許願石 1, 木劍 0, 鋼劍
        // 1, 史萊姆 0, 蝙蝠 1.
        h.items = {"藥草", "許願石"};
        h.weapons = {"木劍", "鋼劍"};
        h.monsters = {"史萊姆", "蝙蝠"};
        // The player holds item 1 and weapon 0, and wears 鋼劍 as equipment kind 0.
        h.heldItems = {1};
        h.heldWeapons = {0};
        h.equipped = {{0, "鋼劍"}};
        // Only 阿明 has a portrait, so any other speaker's box gets an empty portrait path.
        h.portraits = {{"阿明", "肖像\\明.vd"}};
        // The money and the view position are the starting values that the money and scroll rows
        // count from.
        h.money = 50;
        h.viewX = 3;
        h.viewY = 4;
    }
};

// A plain end halts the player, recenters on them and sets world mode 1. Most rows that return 1
// finish with these calls.
const Calls kEnd = {"HaltPlayer", "RecenterOnPlayer", "SetWorldMode 1"};

Calls Then(Calls first, const Calls& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Every row's main script is script 1, the one Open selects by default.
std::string Script(const std::string& body) { return ".script 1 \"main\"\n" + body; }
}  // namespace

TEST_F(InterpreterTest, ArithmeticAndJumps) {
    // The jump skips set v2, 1, so v2 stays 0 when the relation holds and becomes 1 when it does
    // not.
    auto compare = [](char r) { return std::string("if v1, #5, '") + r + "', L1\nset v2, 1\nL1:\nend\n"; };
    // Operators apply left to right: #2 + #3 * #4 is (2 + 3) * 4 = 20, and v3 - #4 / #2 with v3 at
    // 10 is (10 - 4) / 2 = 3. 65535 has bit 15 set, so it reads its low fifteen bits, 32767. The
    // switch with 7 modulo 3 takes its second label, L1, and sets v2 to 11. A value of -1 modulo
    // 3, like any value modulo 0, takes no label and is logged.
    RunCases({
        {"left to right, no precedence", Script("calc v1 = #2 + #3 * #4\nend\n"), kEnd, {{1, 20}}},
        {"count 2 stores the first value", Script("calc v1 = #7\nend\n"), kEnd, {{1, 7}}},
        {"variables and subtraction", ".var 3 10\n" + Script("calc v1 = v3 - #4 / #2\nend\n"), kEnd, {{1, 3}}},
        {"division by zero keeps the value", Script("calc v1 = #9 / v2\nend\n"), kEnd, {{1, 9}}},
        {"the overflowing division keeps the value",
         ".var 2 -2147483648\n.var 3 -1\n" + Script("calc v1 = v2 / v3\nend\n"), kEnd, {{1, INT32_MIN}}},
        {"addition wraps", ".var 2 2147483647\n" + Script("calc v1 = v2 + #1\nend\n"), kEnd, {{1, INT32_MIN}}},
        {"an undefined operator fails the game", Script("calc v1 = #2 % #3\nend\n"), {"FailDataError"}, {{1, 0}}, 0},
        {"all sixteen low bits read 32767", Script("calc v1 = 65535\nend\n"), kEnd, {{1, 32767}}},
        {"variables outside 0-499 read 0 and take nothing",
         Script("set v600, 5\nset -1, 5\ncalc v1 = v600 + #1\ncalc v700 = #3\nend\n"), kEnd, {{1, 1}}},
        {"= jumps when equal", ".var 1 5\n" + Script(compare('=')), kEnd, {{2, 0}}},
        {"= falls through otherwise", ".var 1 4\n" + Script(compare('=')), kEnd, {{2, 1}}},
        {"> jumps when greater", ".var 1 6\n" + Script(compare('>')), kEnd, {{2, 0}}},
        {"> falls through when equal", ".var 1 5\n" + Script(compare('>')), kEnd, {{2, 1}}},
        {"< jumps when less", ".var 1 4\n" + Script(compare('<')), kEnd, {{2, 0}}},
        {"another relation never jumps", ".var 1 5\n" + Script(compare('!')), kEnd, {{2, 1}}},
        {"computed jump takes the variable modulo n",
         ".var 1 7\n" + Script("switch v1, 3, L0, L1, L2, L0, L0, L0, L0, L0, L0, L0\nL0:\nset v2, 10\nend\n"
                               "L1:\nset v2, 11\nend\nL2:\nset v2, 12\nend\n"),
         kEnd, {{2, 11}}},
        {"computed jump modulo 0 does not jump",
         ".var 1 7\n" + Script("switch v1, 0, L1, L1, L1, L1, L1, L1, L1, L1, L1, L1\nset v2, 1\nend\nL1:\nend\n"), kEnd,
         {{2, 1}}, 1, "Script 1: computed jump 7 modulo 0 outside its ten labels\r\n"},
        {"computed jump of a negative value does not jump",
         ".var 1 -1\n" + Script("switch v1, 3, L1, L1, L1, L1, L1, L1, L1, L1, L1, L1\nset v2, 1\nend\nL1:\nend\n"), kEnd,
         {{2, 1}}, 1, "Script 1: computed jump -1 modulo 3 outside its ten labels\r\n"},
        {"jump to the label a variable holds", ".var 1 2\n" + Script("jumpvar v1\nset v2, 1\nL2:\nend\n"), kEnd, {{2, 0}}},
        {"plain jump", Script("jump over\nset v2, 1\nover:\nend\n"), kEnd, {{2, 0}}},
    });
}

TEST_F(InterpreterTest, ControlFlow) {
    // NOFEEDBACK drops HaltPlayer from the end calls. Opcodes 57 and 2 each log one Map file error
    // and are skipped. stop returns 0 with no host call, and GameOver sends 2030 and returns 0
    // before set v1 runs.
    RunCases({
        {"end of the event", Script("end\n"), kEnd},
        {"NOFEEDBACK keeps the player walking", Script("keyword \"nofeedback\", 0\nend\n"),
         {"RecenterOnPlayer", "SetWorldMode 1"}},
        {"call and RETURN continue after the call",
         Script("call \"sub\"\nset v1, 1\nend\n") + ".script 2 \"sub\"\nset v2, 2\ncall \"RETURN\"\n", kEnd,
         {{1, 1}, {2, 2}}},
        {"RETURN without a call does nothing", Script("call \"return\"\nset v1, 1\nend\n"), kEnd, {{1, 1}}},
        {"a call of an unknown name does nothing", Script("call \"nobody\"\nset v1, 1\nend\n"), kEnd, {{1, 1}}},
        {"an undefined opcode is logged and skipped", Script("op 57\nop 2\nset v1, 1\nend\n"), kEnd, {{1, 1}}, 1,
         "Map file error\r\nMap file error\r\n"},
        {"stop ends the call only", Script("set v1, 1\nstop\nset v1, 2\n"), {}, {{1, 1}}, 0},
        {"GAMEOVER goes to the title at once", Script("keyword \"GameOver\", 0\nset v1, 1\nend\n"),
         {"SendMainWindow 2030 0 0"}, {{1, 0}}, 0},
        {"ignored records", Script("ignore24\nignore36\nend\n"), kEnd},
    });
}

TEST_F(InterpreterTest, EndOfLibraryClosesTheFilesAndStopIsResumable) {
    // The script has no end. After the stop, the second run executes set v1, 2 and then meets the
    // end of the library.
    Open(Script("set v1, 1\nstop\nset v1, 2\n"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_scriptVars[1], 1);
    EXPECT_EQ(Run(), 0);  // goes on after the stop, then reaches the end of the library
    EXPECT_EQ(g_scriptVars[1], 2);
    // Reaching the end closes both the library and the message file and makes no host call.
    EXPECT_FALSE(g_scriptStream.open);
    EXPECT_FALSE(g_messageStream.open);
    EXPECT_TRUE(host.calls.empty());
    // With no library left to go on with, the next call ends the event: the world walks.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(host.calls, kEnd);
    EXPECT_NE(Log().find("Script 1: no library open, the event ends"), std::string::npos);
}

TEST_F(InterpreterTest, ALoopingScriptYieldsAfterItsBudgetAndGoesOn) {
    // Each pass is two instructions, calc and jump. A run that yields after
    // kScriptInstructionBudget instructions has therefore added half the budget, and the next run
    // goes on from where it stopped and adds the same again.
    Open(Script("L0:\ncalc v1 = v1 + #1\njump L0\n"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_scriptVars[1], kScriptInstructionBudget / 2);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_scriptVars[1], kScriptInstructionBudget);
    EXPECT_TRUE(g_scriptStream.open);
}

TEST_F(InterpreterTest, AGivenRecordRunsAloneEvenFromAnotherPlace) {
    Prepare(host);
    Open(Script("set v1, 1\nend\n"));
    // The record is copied from a one-line library, whose first instruction sits after the header
    // and script 1's label table.
    ScriptInstruction record{};
    ScriptFiles one = Assemble(".script 1 \"x\"\nenemy \"蝙蝠\"\n");
    std::memcpy(record.bytes, one.library.data() + kLibraryHeaderSize + kLabelTableSize, 24);
    // Passing a record runs that one instruction alone. 蝙蝠 is monster 1, and the result is 0 with
    // no end calls.
    EXPECT_EQ(RunScript(host, &record), 0);
    EXPECT_EQ(host.calls, Calls{"AppendEnemy 1"});
    EXPECT_EQ(g_scriptVars[1], 0);  // the selected script did not run
    // The lone record leaves the selected script untouched, and that script runs from its start on
    // the next call.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(g_scriptVars[1], 1);
}

TEST_F(InterpreterTest, MessagesAndBoxes) {
    const std::string messages =
        ".message 0 \"阿明\" \"你好\"\n.message 1 \"路人\" \"嗯\"\n";
    // Box 0 fills user window 1: the portrait chosen by speaker, the text at 0 and the speaker at
    // 1. The window is then shown and the player halted.
    const Calls shown = {"SetMessagePortrait 1 肖像\\明.vd", "SetMessageText 1 0 你好", "SetMessageText 1 1 阿明",
                         "SendMainWindow 2025 0 0",       "InvalidateUserWindow 1", "ShowUserWindow 1",
                         "InvalidateUserWindow 1",        "HaltPlayer",            "MoveCursorToCorner 1",
                         "SetEncounterFlag 0"};
    // Box 11 is box 1 unshown. Window 2 gets the texts but no ShowUserWindow and no HaltPlayer,
    // and 路人 has no portrait.
    const Calls hidden = {"SetMessagePortrait 2 ", "SetMessageText 2 0 嗯", "SetMessageText 2 1 路人",
                          "SendMainWindow 2025 0 0", "InvalidateUserWindow 2", "MoveCursorToCorner 2",
                          "SetEncounterFlag 0"};
    // Box numbers from 10 up are the same boxes unshown, so box 13 is logged as box 3. Portrait
    // boxes run 1-3. Of the two questions only ask 2, 0 reaches the host, and answer stores 0 into
    // v1. In the shop, 鋼劍 is weapon 1 and 藥草 is item 0. 無 is neither, so it goes in as -1 with a
    // log line, yet it still counts toward the three goods.
    RunCases({
        {"a shown box stops the call", messages + Script("message 0, 0\nend\n"), shown, {}, 0},
        {"box 11 fills box 2 unshown and goes on", messages + Script("message 11, 1\nend\n"), Then(hidden, kEnd)},
        {"a box outside 0-2 is skipped", messages + Script("message 3, 0\nmessage 13, 0\nend\n"), kEnd, {}, 1,
         "Script 1: message box 3 outside 0-2\r\nScript 1: message box 3 outside 0-2\r\n"},
        {"a message outside 0-999 is skipped", messages + Script("message 0, 1000\nend\n"), kEnd, {}, 1,
         "Script 1: message 1000 not in the message file\r\n"},
        {"portrait of box 2", Script("portrait 2, \"肖像\\\\2.vd\"\nportrait 4, \"x\"\nend\n"),
         Then({"SetMessagePortrait 2 肖像\\2.vd"}, kEnd), {}, 1, "Script 1: portrait box 4 outside 1-3\r\n"},
        {"a question, and its answer", Script("ask 1, 1\nask 2, 0\nanswer v1\nend\n"), Then({"AskYesNo 2"}, kEnd),
         {{1, 0}}},
        {"a shop stops the call", Script("goods 0, 1, \"鋼劍\"\ngoods 1, 0, \"藥草\"\ngoods 2, 0, \"無\"\nshop 3, 1\nend\n"),
         {"SetShopGoods 0 1", "SetShopGoods 1 0", "SetShopGoods 2 -1", "SetShopGoodsCount 3", "OpenShop 1",
          "SendMainWindow 2025 0 0", "ShowUserWindow 7", "InvalidateUserWindow 7", "HaltPlayer"},
         {}, 0, "沒有此物品或武器  無\r\n"},
    });
    // The next call goes on after the shown box.
    host = RecordingScriptHost{};
    // After a shown box the run returns 0 with window 1 active and set v1, 1 not yet run. The next
    // run resumes there and ends the event.
    Open(messages + Script("message 0, 0\nset v1, 1\nend\n"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_activeMessageWindow, 1);
    EXPECT_EQ(g_scriptVars[1], 0);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(g_scriptVars[1], 1);
}

TEST_F(InterpreterTest, ALongMessageIsCutAtACharacterBoundary) {
    // The leading 'a' is a single byte ahead of the wide characters, and the text that reaches the
    // host is cut to its first 1999 bytes.
    std::string text = "a";
    for (int i = 0; i < 1000; ++i) text += "中";
    Open(".message 0 \"\" \"" + text + "\"\n" + Script("message 10, 0\nend\n"));
    Run();
    ASSERT_GE(host.calls.size(), 2u);
    const std::string prefix = "SetMessageText 1 0 ";
    // The portrait call comes first, so the message text is the second call.
    ASSERT_EQ(host.calls[1].rfind(prefix, 0), 0u);
    EXPECT_EQ(host.calls[1].substr(prefix.size()), text.substr(0, 1999));
}

TEST_F(InterpreterTest, MoneyQueriesAndThings) {
    // CMP answers 1, 2 or 4 as the amount is greater than, equal to or less than the 50 held, and
    // cmp in lower case works too. ADD and SUB change the money by 30 and -100, so GET then reads
    // 50 + 30 - 100 = -20. In the queries, v2 is 1 because 木劍 is the weapon held, v5 is 1 for the
    // held 許願石 and v7 is 1 for 鋼劍 worn as kind 0, while an unknown query leaves v9 at 77.
    RunCases({
        {"CMP: the amount greater", Script("money \"CMP\", #100, v1\nend\n"), kEnd, {{1, 1}}},
        {"CMP: equal", Script("money \"cmp\", #50, v1\nend\n"), kEnd, {{1, 2}}},
        {"CMP: the amount less", ".var 2 10\n" + Script("money \"CMP\", v2, v1\nend\n"), kEnd, {{1, 4}}},
        {"ADD, SUB, GET", Script("money \"ADD\", #30, 0\nmoney \"sub\", #100, 0\nmoney \"GET\", 0, v1\nend\n"),
         Then({"ChangeMoney 30", "ChangeMoney -100"}, kEnd), {{1, -20}}},
        {"PUTMONEY", Script("keyword \"PUTMONEY\", 40\nend\n"), Then({"AddMoney 40"}, kEnd)},
        {"queries",
         ".var 9 77\n" + Script("query \"銀兩\", \"\", v1, 0\nquery \"武器\", \"木劍\", v2, 0\n"
                                "query \"武器\", \"鋼劍\", v3, 0\nquery \"武器價格\", \"鋼劍\", v4, 0\n"
                                "query \"物品\", \"許願石\", v5, 0\nquery \"物品價格\", \"無\", v6, 0\n"
                                "query \"身上\", \"鋼劍\", v7, 0\nquery \"身上\", \"鋼劍\", v8, 1\n"
                                "query \"別的\", \"鋼劍\", v9, 0\nend\n"),
         kEnd, {{1, 50}, {2, 1}, {3, 0}, {4, 201}, {5, 1}, {6, 0}, {7, 1}, {8, 0}, {9, 77}}},
        {"an equipment kind outside 0-4 answers 0", ".var 1 5\n" + Script("query \"身上\", \"鋼劍\", v1, 5\nend\n"), kEnd,
         {{1, 0}}, 1, "Script 1: equipment kind 5 outside 0-4\r\n"},
        {"give and take by name",
         Script("giveitem \"藥草\"\ntakeitem \"許願石\"\ngiveweapon \"鋼劍\"\ntakeweapon \"木劍\"\nend\n"),
         Then({"AddItem 0", "RemoveItem 1", "AddWeapon 1", "RemoveWeapon 0"}, kEnd)},
        {"a misspelt name removes nothing, and only a gift of one is logged",
         Script("giveitem \"草\"\ntakeitem \"草\"\ngiveweapon \"劍\"\ntakeweapon \"劍\"\nend\n"), kEnd, {}, 1,
         "沒有此物品  草\r\n沒有此武器  劍\r\n"},
        {"the enemy group keeps four",
         Script("enemy \"clear\"\nenemy \"史萊姆\"\nenemy \"蝙蝠\"\nenemy \"無\"\nenemy \"史萊姆\"\nenemy \"蝙蝠\"\n"
                "enemy \"史萊姆\"\nend\n"),
         Then({"ClearEnemyGroup", "AppendEnemy 0", "AppendEnemy 1", "AppendEnemy 0", "AppendEnemy 1"}, kEnd)},
        {"party, moves, encounters and battle settings",
         Script("join \"阿明\", 1\nleave \"阿花\", 0\nlearn \"阿明\", \"火球\"\nforget \"阿明\", \"冰箭\"\n"
                "encounters 1\naddencounter \"蝙蝠\"\nremoveencounter \"蝙蝠\"\nclearencounters\n"
                "keyword \"MANDEAD\", 2\nkeyword \"FULLHP\", 0\nkeyword \"FULLMP\", 0\nkeyword \"HPDIVIDE\", 3\n"
                "background \"洞窟\"\nend\n"),
         Then({"JoinParty 阿明 1", "LeaveParty 阿花 0", "LearnMove 阿明 火球", "ForgetMove 阿明 冰箭", "SetEncountersOn 1",
               "AddEncounterMonster 蝙蝠", "RemoveEncounterMonster 蝙蝠", "ClearEncounterList", "SetManDeadMode 2",
               "RestorePartyHp", "RestorePartyMp", "DividePartyHp 3", "SetBattleBackground 洞窟"},
              kEnd)},
        {"a scripted battle stops the call", Script("battle\nend\n"),
         {"HaltPlayer", "SendMainWindow 2025 2 1", "SendMainWindow 2027 0 0", "SetEncounterFlag 0"}, {}, 0},
    });
}

TEST_F(InterpreterTest, Music) {
    // Music names are played from soundmp3\bk. 備份 keeps the music then playing, and 撥放備份 restarts
    // it. A refused path is logged and never becomes the current music, so 備份 keeps 一.mp3 and 撥放備份
    // plays it again.
    RunCases({
        {"a music name plays from soundmp3\\bk", Script("music \"山.mp3\", 2\nend\n"),
         Then({"RestartMusic soundmp3\\bk\\山.mp3"}, kEnd)},
        {"備份 keeps the music that 撥放備份 plays again",
         Script("music \"一.mp3\", 2\nmusic \"備份\", 2\nmusic \"二.mp3\", 2\nmusic \"撥放備份\", 2\nend\n"),
         Then({"RestartMusic soundmp3\\bk\\一.mp3", "RestartMusic soundmp3\\bk\\二.mp3",
               "RestartMusic soundmp3\\bk\\一.mp3"},
              kEnd)},
        {"mode 3 pauses, other modes do nothing", Script("music \"x\", 3\nmusic \"x\", 1\nmusic \"x\", 0\nend\n"),
         Then({"PauseMusic"}, kEnd)},
        {"a music path leaving the game's folder is refused and the music kept",
         Script("music \"一.mp3\", 2\nmusic \"..\\\\..\\\\outside.mp3\", 2\nmusic \"C:\\\\x.mp3\", 2\n"
                "music \"備份\", 2\nmusic \"撥放備份\", 2\nend\n"),
         Then({"RestartMusic soundmp3\\bk\\一.mp3", "RestartMusic soundmp3\\bk\\一.mp3"}, kEnd), {}, 1,
         "Script 1: music soundmp3\\bk\\..\\..\\outside.mp3 refused\r\n"
         "Script 1: music soundmp3\\bk\\C:\\x.mp3 refused\r\n"},
    });
}

TEST_F(InterpreterTest, WorldAndStageChanges) {
    // The map folder is set once before the rows, and loadmap joins it with the map name.
    std::strcpy(g_mapFolder, ".\\s1map");
    // The scroll rows fit these numbers. With the view at 3, 4, the values 1010 and 1020 give (10
    // - 3) * 4 = 28 and (20 - 4) * 4 = 64. The relative row gives -2 * 4 = -8 and 1020 * 4 = 4080.
    // A scroll returns 5, matching the world mode it sets. CLEARCOD and RSETPOS make their calls
    // before GOBACK's HaltPlayer and GoBack 0, and GOBACK stops the call.
    RunCases({
        {"map, folder and tile sets",
         Script("loadmap \"a.map\"\nfolder \".\\\\s2map\"\ntileset 2, \"TILE2\"\ntileset 6, \"TILE6\"\nend\n"),
         Then({"LoadMap .\\s1map\\a.map", "SetMapFolder .\\s2map", "LoadTileSet 2 TILE2"}, kEnd), {}, 1,
         "Script 1: tile bank 6 outside 1-5\r\n"},
        {"view: 1005 stands for -5", Script("view 1005, 3\nend\n"), Then({"CenterView 15 18", "MarkWorldDirty"}, kEnd)},
        {"place the player", Script("place 0, 4, 5, 2\nend\n"), Then({"PlacePlayer 0 4 5 2"}, kEnd)},
        {"an absolute scroll", Script("scroll 1010, 1020\nend\n"),
         {"HaltPlayer", "StartScroll 28 64", "SetWorldMode 5"}, {}, 5},
        {"a relative scroll", Script("scroll -2, 1020\nend\n"),
         {"HaltPlayer", "StartScroll -8 4080", "SetWorldMode 5"}, {}, 5},
        {"a fade out", Script("transition 0\nend\n"), {"SetWorldMode 8", "HaltPlayer", "MarkWorldDirty"}, {}, 0},
        {"a fade in", Script("transition 1\nend\n"), {"SetWorldMode 7", "HaltPlayer", "MarkWorldDirty"}, {}, 0},
        {"a blend in", Script("transition 2\nend\n"), {"SetWorldMode 11", "HaltPlayer", "MarkWorldDirty"}, {}, 0},
        {"an unknown transition sets no mode", Script("transition 7\nend\n"), {"HaltPlayer", "MarkWorldDirty"}, {}, 0},
        {"walk the player", Script("walkplayer 0, 8, 9\nend\n"),
         {"HaltPlayer", "RecenterOnPlayer", "WalkPlayerTo 0 8 9", "SetWorldMode 13"}, {}, 0},
        {"a member leaves the chain and walks", Script("unlink \"阿花\", 3, 4\nunlink \"阿草\", -1, -1\nend\n"),
         Then({"UnlinkPartyMember 阿花", "WalkActorTo 阿花 3 4", "UnlinkPartyMember 阿草"}, kEnd)},
        {"a one-shot animation", Script("actorwait 4, 2, 5, \"火\"\nend\n"),
         {"HaltPlayer", "PlayOnceAnim 火 200", "SetOnceAnimRange 2 5", "SetWorldMode 4"}, {}, 0},
        {"an actor to wait for", Script("actorwait 0, 1, 2, \"兵\"\nend\n"),
         {"HaltPlayer", "AddActorTracked 0 兵 1 2", "SetWorldMode 10"}, {}, 0},
        {"CheckEnd only waits", Script("actorwait 1, 0, 0, \"checkend\"\nend\n"), {"HaltPlayer", "SetWorldMode 10"}, {}, 0},
        {"actors", Script("actor 1, 2, 3, \"兵\"\nremoveactor 1, \"兵\"\nplayer 0\nplayer 1\nend\n"),
         Then({"AddActor 1 兵 2 3", "RemoveActor 1 兵", "HidePlayer", "ShowPlayer"}, kEnd)},
        {"switch actor", Script("switchactor \"阿花\", \"路線\", 1, 2\nend\n"),
         {"HaltPlayer", "SwitchActor 阿花 路線 1 2", "SetWorldMode 9"}, {}, 0},
        {"GOBACK stops, CLEARCOD and RSETPOS do not",
         Script("keyword \"CLEARCOD\", 0\nkeyword \"RSETPOS\", 0\nkeyword \"GOBACK\", 0\nend\n"),
         {"GoBack -1", "RecenterOnPlayer", "HaltPlayer", "GoBack 0"}, {}, 0},
    });
}

TEST_F(InterpreterTest, TriggerFlagsGoByName) {
    // Script 7 is named other, so its flag at index 6 is cleared. A name with no script clears
    // nothing, which leaves flag 0 at 1.
    Open(Script("trigger \"other\", 0\ntrigger \"nobody\", 0\nend\n") + ".script 7 \"other\"\nend\n");
    // Every flag starts at 1 so that a cleared one shows.
    std::memset(g_triggerFlags, 1, sizeof g_triggerFlags);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(g_triggerFlags[6], 0);
    EXPECT_EQ(g_triggerFlags[0], 1);
}

TEST_F(InterpreterTest, ANewStageGoesOnInItsFirstScript) {
    RecordedStage next;
    ScriptFiles files = Assemble(".var 1 9\n.script 1 \"二\"\nset v5, 42\nend\n");
    next.library = files.library;
    next.variables = files.variables;
    next.messages = files.messages;
    // The host hands out these files when asked for the library s2cod.lib.
    host.stages["s2cod.lib"] = next;
    Open(Script("stage \".\\\\s2map\", \"var.cod\", \"s2cod.lib\", \"stage2.msg\"\nset v6, 1\nend\n"));
    // Once the stage loads, script 1 of the new library runs from its start. v1 comes from the new
    // variable file and v5 from the new script, while the old script's set v6, 1 never runs.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(host.calls, Then({"SetMapFolder .\\s2map", "LoadStage var.cod s2cod.lib stage2.msg", "ClearStoryFlags"}, kEnd));
    EXPECT_EQ(g_currentScript, 1);
    EXPECT_EQ(g_scriptVars[1], 9);
    EXPECT_EQ(g_scriptVars[5], 42);
    EXPECT_EQ(g_scriptVars[6], 0);
}

// A stage the host refuses to enter: the map folder goes back, the story flags stay, the event
// ends and the first message box says why; the library that held the instruction stays open.
TEST_F(InterpreterTest, ARefusedStageKeepsTheGameInItsStageAndSaysSo) {
    // The host refuses s2cod.lib, so the stage is not entered.
    host.refusedStages.insert("s2cod.lib");
    std::strcpy(g_mapFolder, ".\\s1map");
    Open(Script("stage \".\\\\s2map\", \"var.cod\", \"s2cod.lib\", \"stage2.msg\"\nset v6, 1\nend\n"));
    EXPECT_EQ(Run(), 1);
    // The map folder is set back to .\s1map and the event ends. Box 1 then shows the reason, with
    // no speaker and no portrait.
    EXPECT_EQ(host.calls, Then(Then({"SetMapFolder .\\s2map", "LoadStage var.cod s2cod.lib stage2.msg",
                                     "SetMapFolder .\\s1map"},
                                    kEnd),
                               {"SetMessagePortrait 1 ", "SetMessageText 1 0 此關卡無法進入~n關卡檔案無法讀取",
                                "SetMessageText 1 1 ", "SendMainWindow 2025 0 0", "InvalidateUserWindow 1",
                                "ShowUserWindow 1", "InvalidateUserWindow 1", "HaltPlayer", "MoveCursorToCorner 1",
                                "SetEncounterFlag 0"}));
    EXPECT_EQ(g_activeMessageWindow, 1);
    EXPECT_TRUE(g_scriptStream.open);
    EXPECT_EQ(g_scriptVars[6], 0) << "the script does not go on past the stage";
}

TEST_F(InterpreterTest, AnotherMessageFileComesFromTheMapFolder) {
    std::strcpy(g_mapFolder, ".\\s1map");
    // This file lands outside the cod folder, reached from it through "..".
    WriteTestFile(".\\s1map\\cod\\other.msg", Assemble(".message 0 \"\" \"別處\"\n").messages);
    WriteTestFile(".\\s1map\\cod\\..\\evil.msg", Assemble(".message 0 \"\" \"外面\"\n").messages);
    // A name the stage record refuses, or a file not there, leaves the open file and its label.
    const struct {
        const char* what;
        std::string ops;
        std::vector<std::string> asked;  // names handed to the stage record
    } cases[] = {
        {"another file", "msgfile \"other.msg\"\n", {"other.msg"}},
        {"then a refused one", "msgfile \"other.msg\"\nmsgfile \"..\\\\evil.msg\"\n", {"other.msg", "..\\evil.msg"}},
        // Read before the open one is let go: a file not in the folder is not asked for.
        {"then one not in the folder", "msgfile \"other.msg\"\nmsgfile \"none.msg\"\n", {"other.msg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host = RecordingScriptHost{};
        // Each case refuses the same name, ..\evil.msg.
        host.refusedMessageFiles = {"..\\evil.msg"};
        // message 10, 0 fills box 1 unshown from whichever message file is open by then.
        Open(Script(c.ops + "message 10, 0\nend\n"));
        EXPECT_EQ(Run(), 1);
        EXPECT_STREQ(g_messageFileLabel, "訊息檔 other.msg");
        const size_t n = c.asked.size();
        ASSERT_GE(host.calls.size(), n + 2);
        // Each name handed to the stage record is recorded as KeepMessageFileName, in order, ahead
        // of every other call.
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(host.calls[i], "KeepMessageFileName " + c.asked[i]);
        // calls[n] is the portrait call, so the text call follows it and shows other.msg's message
        // 0.
        EXPECT_EQ(host.calls[n + 1], "SetMessageText 1 0 別處");
    }
}

// An event that ends inside a called script forgets its call: a later event's RETURN without a call
// of its own does nothing, and never goes on in the ended event's caller.
TEST_F(InterpreterTest, AnEndedEventsCallPlaceIsForgotten) {
    const struct {
        const char* what;
        std::string sub;  // script 2, called by script 1
    } cases[] = {
        {"ended by a stage the host refuses",
         "stage \".\\\\s2map\", \"var.cod\", \"s2cod.lib\", \"stage2.msg\"\nset v9, 1\ncall \"RETURN\"\nend\n"},
        {"ended by its end", "end\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host = RecordingScriptHost{};
        host.refusedStages.insert("s2cod.lib");
        // Each case starts with all variables at 0.
        std::memset(g_scriptVars, 0, sizeof g_scriptVars);
        Open(Script("call \"sub\"\nset v7, 1\nend\n") + ".script 2 \"sub\"\n" + c.sub +
             ".script 3 \"later\"\nset v8, 1\ncall \"RETURN\"\nset v6, 1\nend\n");
        // Script 2 ends the event, so script 1 never reaches set v7, 1.
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(g_scriptVars[7], 0);
        // Script 3's RETURN has no call of its own, so it does nothing and the run goes on to set
        // v6, 1.
        SelectScript(3);
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(g_scriptVars[8], 1);
        EXPECT_EQ(g_scriptVars[6], 1) << "the later event goes on after its RETURN";
        EXPECT_EQ(g_scriptVars[7], 0) << "the ended event's caller does not go on";
        EXPECT_EQ(g_scriptVars[9], 0);
    }
}

TEST_F(InterpreterTest, HostileLibrariesEndTheEventWithALogLine) {
    // Each row logs its cause and ends the event with the end calls, yet returns 0. A label never
    // defined reads as offset 0, which lies outside the library.
    RunCases({
        {"a jump to a label never defined", Script("jump L5\nend\n"), kEnd, {}, 0,
         "Script 1: jump to an offset outside the library: 0\r\n"},
        {"a label outside 0-499", Script("jump 600\nend\n"), kEnd, {}, 0,
         "Script 1: jump to a label outside 0-499: 600\r\n"},
        {"a label beyond the library's end", Script(".label 4 99999999\njump L4\nend\n"), kEnd, {}, 0,
         "Script 1: jump to an offset outside the library: 99999999\r\n"},
        {"a variable holding no label", ".var 1 -7\n" + Script("jumpvar v1\nend\n"), kEnd, {}, 0,
         "Script 1: jump to a label outside 0-499: -7\r\n"},
    });

    // A record cut off by the end of the file.
    ScriptFiles files = Assemble(Script("set v1, 1\ncalc v2 = #1\n"));
    // Cutting three bytes leaves the calc record incomplete while the set v1, 1 before it stays
    // whole.
    files.library.resize(files.library.size() - 3);
    ASSERT_TRUE(LoadScriptLibraryBytes(files.library));
    SelectScript(1);
    host = RecordingScriptHost{};
    // The whole record before the cut runs, then the event ends and the run returns 0.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_scriptVars[1], 1);
    EXPECT_EQ(host.calls, kEnd);
    EXPECT_NE(Log().find("Script 1: library truncated in the instruction at offset 13280"), std::string::npos);
    host.calls.clear();
    // The second run makes only the end calls.
    EXPECT_EQ(Run(), 0);  // the same script does not run again
    EXPECT_EQ(host.calls, kEnd);

    // A script whose offset lies outside the library.
    ASSERT_TRUE(LoadScriptLibraryBytes(Assemble(Script("end\n") + ".name 3 \"空\"\n").library));
    SelectScript(3);
    // SelectScript accepts script 3 even with an unusable offset. The run then logs both the
    // offset and the missing instructions.
    EXPECT_EQ(g_currentScript, 3);
    host.calls.clear();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(host.calls, kEnd);
    EXPECT_NE(Log().find("Script 3: offset 0 outside the library\r\nScript 3: no instructions at script offset 0"),
              std::string::npos);
}
