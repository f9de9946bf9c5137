// The battle's window procedures: the orders of the command bar and the hot-spot windows, and the
// battle tester's keys with its frame.
#include <cstdint>
#include <cstdio>

#include "base/interval_clock.h"
#include "common/grcmctrl.h"
#include "gameplay/battle_shell.h"
#include "gameplay/battle_stage.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_messages.h"
#include "gameplay/fight_scene.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"
#include "world/step_list.h"

// The tester's four indexes live between key presses: TestKey steps them and UpdateTest reads them
// for its help lines, so a value set by one key stays in force until that key's partner steps it
// back.
int g_testMonster = 0;
int g_testMonsterMove = 0;
int g_testCharacter = 0;
int g_testMemberMove = 0;

namespace {
// Splits a packed order: wParam (5 << 16) | 1003 gives LowWord 1003 (the cast button) and HighWord
// 5 (the move). Bits above 31 are dropped.
int LowWord(uintptr_t v) { return int(v & 0xFFFF); }
int HighWord(uintptr_t v) { return int((v >> 16) & 0xFFFF); }

// Steps index by delta within 0 to count - 1; false (unchanged) at a limit.
bool StepIndex(int& index, int delta, int count) {
    // With count 5, index 0 and delta -1 give -1, which is refused; index 4 and delta +1 give 5,
    // also refused. With count 0 every step is refused and the index stays as it was.
    int next = index + delta;
    if (next < 0 || next > count - 1) return false;
    index = next;
    return true;
}

// Only ASCII 'a' to 'z' are shifted, so a key and its capital reach the same case in TestKey;
// every other key code passes unchanged.
int UpperLetter(uintptr_t key) { return (key >= 'a' && key <= 'z') ? int(key - 'a' + 'A') : int(key); }
}  // namespace

intptr_t FightScene::OnMessage(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    // An order counts only when it comes from its button of the command bar: editor dialogs send
    // messages of the same numbers to the main window. The one exception is the attack dialog's
    // cast (no button, no control), which makes the current member cast the move it shows.
    auto order = [&](int button) { return LowWord(wParam) == button && shell_->IsCommandBarControl(lParam); };
    auto dialogCast = [&] { return LowWord(wParam) == 0 && lParam == 0; };
    switch (message) {
        // The tick counter wraps to 0 after 9999.
        case fightmsg::kTimer: g_tickCount = (g_tickCount + 1) % 10000; break;
        case fightmsg::kPaint: shell_->PaintWindow(window); break;
        case WM_FIGHT_CAST:
            // ChooseMove checks the move index against the character's list and its learned moves,
            // so an out-of-range HIWORD changes nothing.
            if (order(FIGHT_BUTTON_CAST) || dialogCast()) ChooseMove(HighWord(wParam));
            break;
        case WM_FIGHT_USEITEM:
            if (order(FIGHT_BUTTON_ITEM)) ChooseItem(HighWord(wParam));
            break;
        case WM_FIGHT_ATTACK:
            // -1 becomes the sword attack (-2) in ChooseBasicAction when the member wears one.
            if (order(FIGHT_BUTTON_ATTACK)) ChooseBasicAction(-1);
            break;
        case WM_FIGHT_REST:
            if (order(FIGHT_BUTTON_REST)) ChooseBasicAction(-3);
            break;
        // Hot-spot clicks are not checked against the command bar: the low word names the group,
        // the high word the position or party slot.
        case WM_REGIONCLICK:
            if (LowWord(wParam) == FIGHT_REGION_MONSTERS) {
                SelectTarget(HighWord(wParam));
            } else if (LowWord(wParam) == FIGHT_REGION_PARTY) {
                SelectMember(HighWord(wParam));
                // The command bar shows currentMember_, the slot the stage accepted, not the raw
                // click; SelectMember may also have completed a pending heal choice.
                shell_->ShowMemberInCommandBar(currentMember_);
            }
            break;
        default: break;
    }
    // Every message, handled or not, reaches the default procedure, and its answer is returned.
    return shell_->DefaultProcedure(window, message, wParam, lParam);
}

intptr_t FightScene::OnTestMessage(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    // The key is translated only for TestKey; the key-down message itself still goes through
    // OnMessage unchanged.
    if (message == fightmsg::kKeyDown) TestKey(window, UpperLetter(wParam));
    return OnMessage(window, message, wParam, lParam);
}

void FightScene::TestKey(HWND__* window, int key) {
    // Both counts are capped at their table capacities, so StepIndex can never move an index past
    // the arrays it reads.
    int monsters = g_monsterCount < kMonsterCapacity ? g_monsterCount : kMonsterCapacity;
    int characters = g_attackCharacterCount < kCharacterCapacity ? g_attackCharacterCount : kCharacterCapacity;
    auto testMonster = [&](int delta) {
        // A monster change rebuilds the battle around that one monster with its first move;
        // StartBattle(1) skips the encounter roll and keeps this group.
        if (!StepIndex(g_testMonster, delta, monsters)) return;
        g_battleMonsters[0] = g_monsters[g_testMonster];
        g_battleMonsterCount = 1;
        g_testMonsterMove = 0;
        StartBattle(1);
    };
    auto testCharacter = [&](int delta) {
        // The party is rebuilt only when the stepped index is also below g_characterCount.
        if (!StepIndex(g_testCharacter, delta, characters) || g_testCharacter >= g_characterCount) return;
        JoinParty("CLEAR", 1);
        JoinParty(g_characters[g_testCharacter].name, 1);
        MaxOutParty();
        g_testMemberMove = 0;
        StartBattle(1);
        ChooseMove(0);
    };
    auto testMemberMove = [&](int delta) {
        // The member's move is bounded by the tested character's move count; ChooseMove acts on
        // the current member and still refuses a move that character has not learned.
        if (StepIndex(g_testMemberMove, delta, g_moveCount[g_testCharacter])) ChooseMove(g_testMemberMove);
    };
    switch (key) {
        case 'A': testMonster(-1); break;
        case 'S': testMonster(+1); break;
        case 'Z':
        case 'X':
            // The monster index is checked before its moveCount is read; Z steps the move back, X
            // forward.
            if (g_testMonster >= 0 && g_testMonster < monsters)
                StepIndex(g_testMonsterMove, key == 'Z' ? -1 : +1, g_monsters[g_testMonster].moveCount);
            break;
        case 'C':
            // A full queue is logged and the key has no other effect.
            if (!queue_.Push(-1, 1)) LogError("battle queue full");
            break;
        case 'G': testCharacter(-1); break;
        case 'H': testCharacter(+1); break;
        case 'B': testMemberMove(-1); break;
        case 'N': testMemberMove(+1); break;
        case 'M':
            if (!queue_.Push(1, -1)) LogError("battle queue full");
            break;
        case 'Q': shell_->QuitProgram(window); break;
        default: break;
    }
}

int FightScene::UpdateTest(IDirectDrawSurface4* surface, int) {
    StageStatus status = stage_->Draw(surface, background_);
    const MonsterRecord& monster = g_battleMonsters[0];
    // Out-of-range indexes fall back to 0 for the table reads only; the lines below still print
    // the raw indexes plus one.
    int ch = g_testCharacter >= 0 && g_testCharacter < kCharacterCapacity ? g_testCharacter : 0;
    int monsterMove = g_testMonsterMove >= 0 && g_testMonsterMove < kMovesPerMonster ? g_testMonsterMove : 0;
    int memberMove = g_testMemberMove >= 0 && g_testMemberMove < kMovesPerCharacter ? g_testMemberMove : 0;
    const AttackMove& move = g_attackMoves[ch][memberMove];
    // Each line holds 159 characters plus its terminator; the %.20s and %.22s limits keep names
    // short of that.
    char lines[7][160];
    std::snprintf(lines[0], sizeof lines[0], "Q結束 音效檔路徑 人物soundmp3\\fight  怪物soundmp3\\moster");
    std::snprintf(lines[1], sizeof lines[1], "<AS>怪物切換  C怪物攻擊     <GH>人物切換  M人物攻擊");
    std::snprintf(lines[2], sizeof lines[2], "<ZX>怪物攻擊切換            <BN>人物攻擊切換");
    std::snprintf(lines[3], sizeof lines[3], "現在怪物(%d,%d)  %.20s 攻擊招式 (%d,%d)", g_testMonster + 1, g_monsterCount,
                  monster.name, g_testMonsterMove + 1, monster.moveCount);
    std::snprintf(lines[4], sizeof lines[4], "需要音效檔檔名 %.20s.mp3", monster.moveFile[monsterMove]);
    std::snprintf(lines[5], sizeof lines[5], "現在人物(%d,%d)  %.20s 攻擊招式 %.22s(%d,%d)", g_testCharacter + 1,
                  g_attackCharacterCount, g_characters[ch].name, move.name, g_testMemberMove + 1, g_moveCount[ch]);
    std::snprintf(lines[6], sizeof lines[6], "需要音效檔檔名 %.20s.mp3", move.file);
    const char* text[7];
    for (int i = 0; i < 7; ++i) text[i] = lines[i];
    shell_->DrawSurfaceText(surface, text, 7, 360);
    // Advance runs after the stage and the text are drawn, with test set.
    Advance(status, true);
    return 1;
}
