// The main window's routing by state, message and editor mode; the tick and key decisions.
#include <gtest/gtest.h>

#include <string>

#include "resources/zonewright/resource_ids.h"
#include "world/app_routing.h"
#include "world/game_state.h"

namespace {
using T = MessageTarget;
// 0x000F is WM_PAINT's value. It is used as an ordinary message, which routes by state.
constexpr unsigned kPaint = 0x000F;
// 2032 lies inside the block of main-window messages but is not handled there, so it routes by
// state like any ordinary message.
constexpr unsigned kUnusedMessage2032 = 2032;
// Used only as one more ordinary message, routed by state.
constexpr unsigned kGrnClosed = 1029;

// One expected route. For a state, a message and the editor flag, it gives the target procedure.
// mainMessage says whether the message is handled first and then passed on. endProgram says
// whether ending the program is added.
struct RouteCase {
    int state;
    unsigned message;
    bool editor;
    T target;
    bool mainMessage;
    bool endProgram;
};

// Rows with states 7 and -1 show that any state outside 0-4 falls back to the walking or editor
// target.
const RouteCase kRouteCases[] = {
    // Ordinary messages go by state; a state outside 0-4 routes like GS_WALK.
    {GS_MENU, winmsg::kKeyDown, false, T::MenuState, false, false},
    {GS_WALK, winmsg::kKeyDown, false, T::Walking, false, false},
    {GS_WALK, winmsg::kKeyDown, true, T::Editor, false, false},
    {GS_BATTLE, winmsg::kKeyDown, false, T::Battle, false, false},
    {GS_RESULT, winmsg::kKeyDown, false, T::ResultState, false, false},
    {GS_BATTLETEST, winmsg::kKeyDown, false, T::BattleTest, false, false},
    {7, winmsg::kKeyDown, false, T::Walking, false, false},
    {-1, winmsg::kKeyDown, true, T::Editor, false, false},
    // Editor mode changes only the walking state's target.
    {GS_MENU, kPaint, true, T::MenuState, false, false},
    {GS_BATTLE, winmsg::kTimer, true, T::Battle, false, false},
    {GS_RESULT, kGrnClosed, false, T::ResultState, false, false},
    // 2025-2031, 2033, 2034 are handled, then passed on to the walking or the editor procedure.
    {GS_MENU, MWM_SETSTATE, false, T::Walking, true, false},
    {GS_BATTLE, MWM_BATTLETEXT, false, T::Walking, true, false},
    {GS_BATTLE, MWM_SHOWCOMMANDS, true, T::Editor, true, false},
    {GS_RESULT, MWM_LEAVEBATTLE, false, T::Walking, true, false},
    {GS_WALK, MWM_CHESTTEXT, false, T::Walking, true, false},
    {GS_BATTLE, MWM_TITLE, false, T::Walking, true, false},
    {GS_MENU, MWM_LOADMENU, true, T::Editor, true, false},
    {GS_MENU, MWM_NEWGAME, false, T::Walking, true, false},
    {GS_BATTLETEST, MWM_BATTLELIMIT, false, T::Walking, true, false},
    // 2032 is not one of them: routed by state.
    {GS_MENU, kUnusedMessage2032, false, T::MenuState, false, false},
    {GS_BATTLE, kUnusedMessage2032, false, T::Battle, false, false},
    // WM_DESTROY ends the program in every state: the walking procedure does it itself, every
    // other target gets the end added.
    {GS_WALK, winmsg::kDestroy, false, T::Walking, false, false},
    {GS_MENU, winmsg::kDestroy, false, T::MenuState, false, true},
    {GS_BATTLE, winmsg::kDestroy, false, T::Battle, false, true},
    {GS_RESULT, winmsg::kDestroy, false, T::ResultState, false, true},
    {GS_BATTLETEST, winmsg::kDestroy, false, T::BattleTest, false, true},
    {GS_WALK, winmsg::kDestroy, true, T::Editor, false, true},
    {9, winmsg::kDestroy, false, T::Walking, false, false},
};
}  // namespace

// No row in the table may answer the erase or close the window; those two outcomes belong to
// separate messages.
TEST(MainRouting, TargetsByStateMessageAndEditorMode) {
    for (const RouteCase& c : kRouteCases) {
        // All rows share one set of expectations, so the trace names the failing row.
        SCOPED_TRACE(testing::Message() << "state " << c.state << " message " << c.message << " editor " << c.editor);
        MainRoute route = RouteMainMessage(c.state, c.message, c.editor);
        EXPECT_FALSE(route.answerErase);
        EXPECT_FALSE(route.closeWindow);
        EXPECT_EQ(route.target, c.target);
        EXPECT_EQ(route.mainMessage, c.mainMessage);
        EXPECT_EQ(route.endProgram, c.endProgram);
    }
}

// States -1 to 5 reach past both ends of 0-4. Erase and close give the same result whatever the
// state or editor flag.
TEST(MainRouting, EraseIsAnsweredAndCloseDestroysInEveryState) {
    for (int state = -1; state <= 5; ++state) {
        for (bool editor : {false, true}) {
            MainRoute erase = RouteMainMessage(state, winmsg::kEraseBackground, editor);
            EXPECT_TRUE(erase.answerErase);
            EXPECT_FALSE(erase.mainMessage);
            MainRoute close = RouteMainMessage(state, winmsg::kClose, editor);
            EXPECT_TRUE(close.closeWindow);
            EXPECT_FALSE(close.answerErase);
        }
    }
}

// The table lists 2025-2031, 2033 and 2034, which is nine. 2024, 2032 and 2035 are the neighbours
// just below, in the gap and just above.
TEST(MainRouting, MainWindowMessagesAreExactlyTheNineHandledOnes) {
    int count = 0;
    // The bool result adds as 0 or 1.
    for (unsigned m = 2000; m < 2060; ++m) count += IsMainWindowMessage(m);
    EXPECT_EQ(count, 9);
    EXPECT_FALSE(IsMainWindowMessage(2024));
    EXPECT_FALSE(IsMainWindowMessage(2032));
    EXPECT_FALSE(IsMainWindowMessage(2035));
}

// Editor mode replaces the action of both the walking and battle states with invalidating the
// whole window. States outside 0-4, on either side, give None.
TEST(FrameTick, ActionByStateAndEditorMode) {
    struct Case {
        int state;
        bool editor;
        TickAction action;
    } cases[] = {
        {GS_MENU, false, TickAction::Menu},          {GS_WALK, false, TickAction::World},
        {GS_BATTLE, false, TickAction::Battle},      {GS_RESULT, false, TickAction::Result},
        {GS_BATTLETEST, false, TickAction::InvalidateTop}, {5, false, TickAction::None},
        {-3, false, TickAction::None},               {GS_WALK, true, TickAction::InvalidateWindow},
        {GS_BATTLE, true, TickAction::InvalidateWindow},
    };
    // Streams the state and editor flag so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(FrameTickAction(c.state, c.editor), c.action) << c.state << " " << c.editor;
}

// One expected action for each world mode 0-13. Modes 7, 8 and 11 all end a transition. The
// neighbours -1 and 14 give None.
TEST(WorldTick, ActionByWorldMode) {
    using A = WorldTickAction;
    const A expected[14] = {A::RunScript,     A::PlayerControl, A::None,         A::None,       A::EndAnimWait,
                            A::EndScroll,     A::None,          A::EndTransition, A::EndTransition, A::WaitActor,
                            A::WaitNpcs,      A::EndTransition, A::None,          A::WaitPlayer};
    for (int mode = 0; mode < 14; ++mode) EXPECT_EQ(WorldTickActionFor(mode), expected[mode]) << mode;
    EXPECT_EQ(WorldTickActionFor(-1), A::None);
    EXPECT_EQ(WorldTickActionFor(14), A::None);
}

// The flags are indexed 0 left, 1 down, 2 right, 3 up. Each held key adds one step, in index
// order, holding its index plus one. The return value is the count. Left and up give 1 then 4.
TEST(WorldTick, HeldKeysStepInKeyOrder) {
    int steps[4] = {0, 0, 0, 0};
    const int leftAndUp[4] = {1, 0, 0, 1};
    ASSERT_EQ(HeldDirectionSteps(leftAndUp, steps), 2);
    EXPECT_EQ(steps[0], 1);  // left first
    EXPECT_EQ(steps[1], 4);  // then up
    const int all[4] = {1, 1, 1, 1};
    ASSERT_EQ(HeldDirectionSteps(all, steps), 4);
    EXPECT_EQ(steps[3], 4);
    // With no key held the count is 0. The contents of steps are not checked here.
    const int none[4] = {0, 0, 0, 0};
    EXPECT_EQ(HeldDirectionSteps(none, steps), 0);
}

// Arrows give directions 0 left, 1 down, 2 right, 3 up, on both press and release. Escape and
// Space act only on press. Keys other than arrows report direction -1.
TEST(WalkKeys, ArrowsEscapeAndSpaceWithoutDebug) {
    struct Case {
        unsigned vk;
        bool down;
        WalkKey key;
        int direction;
    } cases[] = {
        {vkey::kLeft, true, WalkKey::DirectionPress, 0},   {vkey::kDown, true, WalkKey::DirectionPress, 1},
        {vkey::kRight, true, WalkKey::DirectionPress, 2},  {vkey::kUp, true, WalkKey::DirectionPress, 3},
        {vkey::kUp, false, WalkKey::DirectionRelease, 3},  {vkey::kLeft, false, WalkKey::DirectionRelease, 0},
        {vkey::kEscape, true, WalkKey::OpenMenu, -1},      {vkey::kEscape, false, WalkKey::None, -1},
        {vkey::kSpace, true, WalkKey::ActionKey, -1},      {vkey::kSpace, false, WalkKey::None, -1},
    };
    for (const Case& c : cases) {
        for (bool debug : {false, true}) {
            // Each case runs with debug both off and on, which shows that these keys act the same
            // either way.
            WalkKeyAction a = WalkKeyActionFor(c.vk, c.down, debug, true);
            EXPECT_EQ(a.key, c.key) << c.vk << " " << c.down;
            EXPECT_EQ(a.direction, c.direction) << c.vk;
        }
    }
}

// Function keys act on key down and the letter keys on key up. Each letter has a second code for
// the same action. Each key is checked with debug on, with debug off, and on its other edge.
TEST(WalkKeys, DeveloperKeysOnlyInDebugMode) {
    struct Case {
        unsigned vk;
        bool down;
        WalkKey key;
    } cases[] = {
        {vkey::kF2, true, WalkKey::SaveDialog},
        {vkey::kF3, true, WalkKey::ToggleEditorMapFiles},
        {vkey::kF4, true, WalkKey::BattleTester},
        {vkey::kF5, true, WalkKey::ToggleEditorObjects},
        {vkey::kF6, true, WalkKey::ToggleHpLoss},
        {vkey::kF8, true, WalkKey::WeaponTable},
        {vkey::kF9, true, WalkKey::CharacterTable},
        {vkey::kF11, true, WalkKey::ToggleSnapWalkTarget},
        {vkey::kF12, true, WalkKey::ToggleEncounters},
        {'O', false, WalkKey::MaxOutParty},
        {111, false, WalkKey::MaxOutParty},
        {'M', false, WalkKey::AddMoney},
        {109, false, WalkKey::AddMoney},
        {'E', false, WalkKey::AddExpAndWeapons},
        {101, false, WalkKey::AddExpAndWeapons},
        {'F', false, WalkKey::RaiseStats},
        {102, false, WalkKey::RaiseStats},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WalkKeyActionFor(c.vk, c.down, true, false).key, c.key) << c.vk;
        EXPECT_EQ(WalkKeyActionFor(c.vk, c.down, false, false).key, WalkKey::None) << c.vk;
        // The other edge of the same key does nothing.
        EXPECT_EQ(WalkKeyActionFor(c.vk, !c.down, true, false).key, WalkKey::None) << c.vk;
    }
    // F7, F10 and letters outside the table are no developer keys.
    EXPECT_EQ(WalkKeyActionFor(0x76, true, true, false).key, WalkKey::None);
    EXPECT_EQ(WalkKeyActionFor(0x79, true, true, false).key, WalkKey::None);
    EXPECT_EQ(WalkKeyActionFor('X', false, true, false).key, WalkKey::None);
}

// The fourth argument set to true blocks only maxing out the party; adding money still works.
TEST(WalkKeys, MaxOutPartyOnlyWhileHpLossIsOff) {
    EXPECT_EQ(WalkKeyActionFor('O', false, true, true).key, WalkKey::None);
    EXPECT_EQ(WalkKeyActionFor(111, false, true, true).key, WalkKey::None);
    EXPECT_EQ(WalkKeyActionFor('M', false, true, true).key, WalkKey::AddMoney);
}

// Ids 1000-1003 open the four windows. Any other id, on either side of that range, ends the
// program.
TEST(WalkingProcedure, MenuCommandsAndCursors) {
    EXPECT_EQ(MenuCommandFor(1000), MenuCommand::ItemWindow);
    EXPECT_EQ(MenuCommandFor(1001), MenuCommand::SaveWindow);
    EXPECT_EQ(MenuCommandFor(1002), MenuCommand::StatusWindow);
    EXPECT_EQ(MenuCommandFor(1003), MenuCommand::SystemWindow);
    EXPECT_EQ(MenuCommandFor(999), MenuCommand::EndProgram);
    EXPECT_EQ(MenuCommandFor(1004), MenuCommand::EndProgram);

    struct Case {
        int code;
        int cursor;
    } cursors[] = {{-5, IDC_MAP_DEFAULT}, {0, IDC_MAP_DEFAULT}, {1, IDC_MAP_EVENT},      {9999, IDC_MAP_EVENT},
                   {10000, IDC_MAP_CHEST}, {19999, IDC_MAP_CHEST}, {20000, IDC_MAP_SPECIAL}, {65000, IDC_MAP_SPECIAL}};
    for (const Case& c : cursors) EXPECT_EQ(CursorForHotSpot(c.code), c.cursor) << c.code;
}

TEST(GameState, StateAndMessageWindowRanges) {
    // Known game states are exactly 0-4, and message window numbers are exactly 1-7.
    for (int s = -2; s <= 6; ++s) EXPECT_EQ(IsKnownGameState(s), s >= 0 && s <= 4) << s;
    for (int n = -1; n <= 8; ++n) EXPECT_EQ(IsMessageWindowNumber(n), n >= 1 && n <= 7) << n;
    // Sets left and up first so that the clear has something to undo.
    g_directionKeys[0] = g_directionKeys[3] = 1;
    ClearDirectionKeys();
    for (int key : g_directionKeys) EXPECT_EQ(key, 0);
}
