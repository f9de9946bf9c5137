// The script interpreter: instruction records decoded by byte offset and carried out through the
// script host.
#include "world/script_interpreter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/big5.h"
#include "common/mesgbox_typing.h"
#include "media/error_log.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/script_opcodes.h"
#include "world/stage.h"

namespace {
// The place a call instruction remembered, for "RETURN".
struct CallPlace {
    // Cleared by ForgetScriptCall; a RETURN while this is false does nothing and the script runs
    // on.
    bool set = false;
    // The g_currentScript of the caller, handed back to SelectScript on RETURN.
    int script = 0;
    // The stream position after the call record, because NextRecord has already moved past that
    // record when Execute runs it.
    size_t position = 0;
};
// There is a single place: a second call before a RETURN overwrites the first, so calls do not
// nest.
CallPlace g_callPlace;

// Script boxes 0-2 become user windows 1-3 (box + 1).
constexpr int kMessageBoxCount = 3;
constexpr int kBuyViewWindow = 7;
// A switch record carries ten label fields after its variable and divisor.
constexpr int kComputedJumpLabels = 10;
constexpr int kTileBankCount = 5;
// The largest text field a record carries (the s80 names of the actor records); Text adds one byte
// for the terminator.
constexpr int kMaxTextField = 80;
// What the player reads when a stage's archive refuses the entry.
constexpr const char* kStageRefusedText = "此關卡無法進入~n關卡檔案無法讀取";

// Reads a little-endian 32-bit field at a byte offset of a record, byte by byte, so host byte
// order and alignment do not matter: bytes 01 02 00 00 give 513.
int32_t I32(const uint8_t* r, int offset) {
    const uint8_t* p = r + offset;
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// Keeps the low 32 bits of a 64-bit result, so script arithmetic wraps without signed overflow:
// 2147483647 + 1 becomes -2147483648.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// A text field of a record, NUL-terminated within its size.
struct Text {
    char s[kMaxTextField + 1];
    // Copies size bytes and then terminates at size, so a field filled to its end without a NUL
    // still ends; size must not exceed kMaxTextField.
    Text(const uint8_t* r, int offset, int size) {
        std::memcpy(s, r + offset, size_t(size));
        s[size] = '\0';
    }
    // Lets a Text be passed straight to host calls that take const char*; a temporary Text in
    // Execute lives until that host call returns.
    operator const char*() const { return s; }
};

bool Is(const char* text, const char* keyword) { return Big5EqualNoCase(text, keyword); }

class Interpreter {
public:
    // Each RunScript call builds a new Interpreter, so stop, result and halting_ start afresh on
    // every call.
    explicit Interpreter(ScriptHost& host) : host_(host) {}

    // Ends RunScript's loop after the current instruction; set by Stop and by NextRecord at the
    // end of the library.
    bool stop = false;
    // Set only by GAMEOVER: RunScript then returns 0 at once, whatever result holds.
    bool returnAtOnce = false;
    // RunScript's return value: 1 after EndEvent, 5 after a scroll, and put back to 0 by Abandon.
    int result = 0;

    void Execute(int32_t op, const uint8_t* r);
    // Ends the event because the library cannot be read on: a truncated record or a position
    // outside it.
    void Abandon(const char* what, long long value);
    // Ends the event because no library is open to go on with.
    void EndWithoutLibrary();

private:
    // Once NOFEEDBACK has cleared halting_, no instruction halts the player for the rest of this
    // call.
    void Halt() {
        if (halting_) host_.HaltPlayer();
    }
    void Stop() { stop = true; }
    void EndEvent();
    void Jump(int32_t label);
    // Accepts script box numbers 0-2; callers add 1 to get the window.
    bool MessageBoxOk(int32_t box) {
        if (box >= 0 && box < kMessageBoxCount) return true;
        LogErrorf("Script %d: message box %d outside 0-2", g_currentScript, int(box));
        return false;
    }

    void Message(const uint8_t* r);
    // Puts text (with the speaker's key and portrait) into message box 0-2 and, when show is set,
    // shows it: the call stops and the player halts until the box is closed.
    void ShowMessage(int32_t box, const char* text, const char* speaker, bool show);
    void Arithmetic(const uint8_t* r);
    void Compare(const uint8_t* r);
    void Shop(const uint8_t* r);
    void ComputedJump(const uint8_t* r);
    void GiveOrTake(const uint8_t* r, bool weapon, bool give);
    void ActorAndWait(const uint8_t* r);
    void Scroll(const uint8_t* r);
    void EnemyGroup(const uint8_t* r);
    void MessageFile(const uint8_t* r);
    void Keyword(const uint8_t* r);
    void NewStage(const uint8_t* r);
    void Query(const uint8_t* r);
    void CallOrReturn(const uint8_t* r);
    void MoneyCommand(const uint8_t* r);
    void TriggerFlag(const uint8_t* r);
    void Music(const uint8_t* r);

    ScriptHost& host_;
    bool halting_ = true;
};

void Interpreter::Abandon(const char* what, long long value) {
    LogErrorf("Script %d: %s %lld", g_currentScript, what, value);
    // With no position, a later NextRecord abandons again instead of reading on from a bad place.
    g_scriptStream.position = kNoScriptPosition;
    EndEvent();
    // EndEvent set result to 1; an abandoned event returns 0 instead.
    result = 0;
}

void Interpreter::EndWithoutLibrary() {
    LogErrorf("Script %d: no library open, the event ends", g_currentScript);
    // Unlike Abandon, result stays 1 from EndEvent.
    EndEvent();
}

void Interpreter::EndEvent() {
    ForgetScriptCall();  // a later event's RETURN has no call to go back to
    Halt();
    // Recentres the view and returns the world to walking, so the player regains control.
    host_.RecenterOnPlayer();
    host_.SetWorldMode(WMODE_WALK);
    g_worldDirty = 1;
    result = 1;
    // No further instruction runs in this call.
    Stop();
}

void Interpreter::Jump(int32_t label) {
    // Labels index g_labelOffsets, bounded by kLabelCount.
    if (label < 0 || label >= kLabelCount) {
        Abandon("jump to a label outside 0-499:", label);
        return;
    }
    const int32_t offset = g_labelOffsets[label];
    // An offset equal to the library size is allowed: NextRecord then closes the library as at its
    // end. An offset below the header would run the header bytes as instructions.
    if (offset < int32_t(kLibraryHeaderSize) || size_t(offset) > g_scriptStream.bytes.size()) {
        Abandon("jump to an offset outside the library:", offset);
        return;
    }
    g_scriptStream.position = size_t(offset);
}

void Interpreter::Message(const uint8_t* r) {
    int32_t box = I32(r, 4);
    const int32_t m = I32(r, 8);
    // Box numbers 10-12 fill boxes 0-2 without showing them: 11 becomes box 1, window 2, with show
    // false.
    const bool show = box < 10;
    if (!show) box -= 10;
    if (!MessageBoxOk(box)) return;
    // Static, so the message capacity is not on the stack; each message overwrites the last.
    static char text[kMessageTextCapacity];
    if (!ReadMessageText(m, text, sizeof text)) {
        LogErrorf("Script %d: message %d not in the message file", g_currentScript, int(m));
        return;
    }
    ShowMessage(box, text, g_messageIndex[m].speaker, show);
}

void Interpreter::ShowMessage(int32_t box, const char* text, const char* speaker, bool show) {
    // Box 0-2 becomes user window 1-3.
    const int window = int(box) + 1;
    g_activeMessageWindow = window;
    const char* portrait = host_.FindPortrait(speaker);
    // A speaker with no portrait clears the picture with an empty name.
    host_.SetMessagePortrait(window, portrait ? portrait : "");
    host_.SetMessageText(window, 0, text);
    host_.SetMessageText(window, 1, speaker);
    host_.SendMainWindow(MWM_SETSTATE, GS_MENU, 0);
    host_.InvalidateUserWindow(window);
    // Only a shown box stops the script; a box that is only filled lets the next instructions run
    // on in the same call.
    if (show) {
        host_.ShowUserWindow(window);
        host_.InvalidateUserWindow(window);
        Stop();
        Halt();
    }
    // The cursor move and the encounter flag apply to filled-only boxes too.
    host_.MoveCursorToCorner(window);
    host_.SetEncounterFlag(0);
}

// Folds the operands left to right with no precedence: count 5 with 10, '+', 3, '*', 2 gives (10 +
// 3) * 2 = 26, written to the variable at offset 8.
void Interpreter::Arithmetic(const uint8_t* r) {
    const int32_t count = I32(r, 4);
    int32_t value = ScriptOperand(I32(r, 12));
    // count counts the first operand plus each operator and operand: 3 gives one pair, 5 gives
    // two. Pair k reads its operator at 4k + 8 and its operand at 4k + 12.
    for (int k = 2; k < count && k <= 2 * kArithmeticMaxPairs; k += 2) {
        const int32_t op = I32(r, 4 * k + 8);
        const int32_t x = ScriptOperand(I32(r, 4 * k + 12));
        switch (op) {
            case '+': value = Wrap(int64_t(value) + x); break;
            case '-': value = Wrap(int64_t(value) - x); break;
            case '*': value = Wrap(int64_t(value) * x); break;
            case '/':
                // Division by zero and INT32_MIN / -1 leave the value unchanged; otherwise it
                // truncates toward zero, so -7 / 2 gives -3.
                if (x != 0 && !(value == INT32_MIN && x == -1)) value /= x;
                break;
            // Any other operator ends the game through FailDataError, and the destination is not
            // written.
            default:
                host_.FailDataError();
                Stop();
                return;
        }
    }
    WriteScriptVar(I32(r, 8), value);
}

void Interpreter::Compare(const uint8_t* r) {
    const int32_t a = ScriptOperand(I32(r, 4));
    const int32_t b = ScriptOperand(I32(r, 8));
    const int32_t relation = I32(r, 12);
    // The relation is one of the characters '=', '>' or '<'; any other value never jumps. A false
    // relation falls through to the next record.
    const bool jump = (relation == '=' && a == b) || (relation == '>' && a > b) || (relation == '<' && a < b);
    if (jump) Jump(I32(r, 16));
}

void Interpreter::Shop(const uint8_t* r) {
    int32_t count = I32(r, 4);
    if (count < 0 || count > kShopGoodsCapacity) {
        LogErrorf("Script %d: %d shop goods outside 0-%d", g_currentScript, int(count), kShopGoodsCapacity);
        // Clamped into range: -5 becomes 0 and 300 becomes 256.
        count = count < 0 ? 0 : kShopGoodsCapacity;
    }
    host_.SetShopGoodsCount(count);
    host_.OpenShop(I32(r, 8));
    host_.SendMainWindow(MWM_SETSTATE, GS_MENU, 0);
    host_.ShowUserWindow(kBuyViewWindow);
    host_.InvalidateUserWindow(kBuyViewWindow);
    Halt();
    Stop();
}

void Interpreter::ComputedJump(const uint8_t* r) {
    const int32_t value = ReadScriptVar(I32(r, 4));
    const int32_t n = I32(r, 8);
    // value % n takes the sign of value, so a negative variable gives a negative k and is logged,
    // like n ≤ 0. For example, value 23 with n 5 gives k 3, the label at offset 24.
    const int32_t k = n > 0 ? value % n : -1;
    if (k < 0 || k >= kComputedJumpLabels) {
        LogErrorf("Script %d: computed jump %d modulo %d outside its ten labels", g_currentScript, int(value), int(n));
        return;
    }
    Jump(I32(r, 12 + 4 * k));
}

void Interpreter::GiveOrTake(const uint8_t* r, bool weapon, bool give) {
    const Text name(r, 4, 20);
    const int index = weapon ? host_.FindWeapon(name) : host_.FindItem(name);
    if (index < 0) {  // only a gift of an unknown name is logged
        if (give) LogErrorf(weapon ? "沒有此武器  %s" : "沒有此物品  %s", name.s);
        return;
    }
    if (weapon)
        give ? host_.AddWeapon(index) : host_.RemoveWeapon(index);
    else
        give ? host_.AddItem(index) : host_.RemoveItem(index);
}

void Interpreter::ActorAndWait(const uint8_t* r) {
    const int32_t kind = I32(r, 4), a = I32(r, 8), b = I32(r, 12);
    const Text name(r, 16, 80);
    Halt();
    // Kind 4 plays a one-shot animation at a frame delay of 200 and waits in animation mode; when
    // a and b are both zero, no range is set.
    if (kind == 4) {
        host_.PlayOnceAnim(name, 200);
        if (a != 0 || b != 0) host_.SetOnceAnimRange(a, b);
        host_.SetWorldMode(WMODE_ANIM);
    } else {
        // The name CheckEnd adds no actor; the world only enters WMODE_WAITNPCS.
        if (!Is(name, "CheckEnd")) host_.AddActorTracked(kind, name, a, b);
        host_.SetWorldMode(WMODE_WAITNPCS);
    }
    g_worldDirty = 1;
    Stop();
}

void Interpreter::Scroll(const uint8_t* r) {
    int32_t x = I32(r, 4), y = I32(r, 8);
    Halt();
    // When both coordinates are 1000 or more they are absolute, and they become a distance from
    // the view origin: x 1010 with origin 4 gives 6.
    if (x >= 1000 && y >= 1000) {
        int originX = 0, originY = 0;
        host_.GetViewOrigin(originX, originY);
        x = Wrap(int64_t(x) - 1000 - originX);
        y = Wrap(int64_t(y) - 1000 - originY);
    }
    // Distances are multiplied by 4 for StartScroll, so 6 becomes 24.
    host_.StartScroll(Wrap(int64_t(x) * 4), Wrap(int64_t(y) * 4));
    host_.SetWorldMode(WMODE_SCROLL);
    g_worldDirty = 1;
    // Tells RunScript's caller that a scroll has started.
    result = 5;
    Stop();
}

void Interpreter::EnemyGroup(const uint8_t* r) {
    const Text name(r, 4, 20);
    // CLEAR empties the group. An unknown monster, or one arriving when the group already holds
    // four, is dropped without a log line.
    if (Is(name, "CLEAR")) {
        host_.ClearEnemyGroup();
        return;
    }
    const int monster = host_.FindMonster(name);
    if (monster >= 0 && host_.EnemyGroupSize() < kEnemyGroupCapacity) host_.AppendEnemy(monster);
}

void Interpreter::MessageFile(const uint8_t* r) {
    const Text name(r, 4, 32);
    // The new file is read before the open one is let go: a file not there, or one the reader
    // refuses, keeps the open file, its label and the name a save keeps.
    std::vector<uint8_t> messages;
    const std::string path = StageFilePath(g_mapFolder, name);
    // A name IsSafeStageName rejects is not read here; it goes on, with an empty list, to
    // KeepMessageFileName.
    if (IsSafeStageName(name) && !ReadStageFile(StageFileKind::kMessages, path.c_str(), messages)) return;
    if (!host_.KeepMessageFileName(name)) return;
    SetMessageFileLabel(name);
    // The bytes are moved in, not copied.
    LoadMessageFileBytes(std::move(messages));
}

// Keywords that are not listed do nothing.
void Interpreter::Keyword(const uint8_t* r) {
    const Text keyword(r, 4, 32);
    const int32_t value = I32(r, 36);
    if (Is(keyword, "GAMEOVER")) {
        host_.SendMainWindow(MWM_TITLE, 0, 0);
        // Makes RunScript return 0 even if an earlier instruction of this call set result.
        returnAtOnce = true;
        Stop();
    } else if (Is(keyword, "GOBACK")) {
        Halt();
        // GOBACK's GoBack(0) stops the script; CLEARCOD's GoBack(-1) lets it run on.
        host_.GoBack(0);
        Stop();
    } else if (Is(keyword, "CLEARCOD")) {
        host_.GoBack(-1);
    } else if (Is(keyword, "FULLHP")) {
        host_.RestorePartyHp();
    } else if (Is(keyword, "FULLMP")) {
        host_.RestorePartyMp();
    } else if (Is(keyword, "PUTMONEY")) {
        // Goes through AddMoney and the party rules' limits, unlike the money instruction's
        // ChangeMoney.
        host_.AddMoney(value);
    } else if (Is(keyword, "NOFEEDBACK")) {
        halting_ = false;
    } else if (Is(keyword, "MANDEAD")) {
        host_.SetManDeadMode(value);
    } else if (Is(keyword, "HPDIVIDE")) {
        host_.DividePartyHp(value);
    } else if (Is(keyword, "RSETPOS")) {
        host_.RecenterOnPlayer();
    }
}

void Interpreter::NewStage(const uint8_t* r) {
    // The record lies in the library that closes below: take its fields first.
    const Text folder(r, 4, 30), varFile(r, 34, 30), library(r, 64, 30), messageFile(r, 94, 30);
    char previousFolder[kMapFolderSize];
    // Saved so that a refused entry can put the old folder back.
    std::memcpy(previousFolder, g_mapFolder, sizeof previousFolder);
    // LoadStage runs only if SetMapFolder accepted the folder.
    if (!host_.SetMapFolder(folder) || !host_.LoadStage(varFile, library, messageFile)) {
        // The game stays in the stage it is in, and the player is told why nothing happened.
        host_.SetMapFolder(previousFolder);
        // EndEvent comes first, then the refusal is shown in box 0 (window 1) and waits for the
        // player.
        EndEvent();
        ShowMessage(0, kStageRefusedText, "", true);
        return;
    }
    // On success the story flags clear and execution goes on in script 1 of the new stage.
    host_.ClearStoryFlags();
    SelectScript(1);
}

// Each query writes 0 or 1 for possession, a buy price, or the money, with 0 for an unknown name;
// an unrecognised query writes nothing.
void Interpreter::Query(const uint8_t* r) {
    const Text query(r, 4, 10), name(r, 14, 34);
    const int32_t var = I32(r, 48);
    const int32_t kind = I32(r, 56);
    if (Is(query, "武器")) {
        const int weapon = host_.FindWeapon(name);
        WriteScriptVar(var, weapon >= 0 && host_.HasWeapon(weapon) ? 1 : 0);
    } else if (Is(query, "武器價格")) {
        const int weapon = host_.FindWeapon(name);
        WriteScriptVar(var, weapon >= 0 ? host_.WeaponBuyPrice(weapon) : 0);
    } else if (Is(query, "物品")) {
        const int item = host_.FindItem(name);
        WriteScriptVar(var, item >= 0 && host_.HasItem(item) ? 1 : 0);
    } else if (Is(query, "物品價格")) {
        const int item = host_.FindItem(name);
        WriteScriptVar(var, item >= 0 ? host_.ItemBuyPrice(item) : 0);
    } else if (Is(query, "身上")) {
        const bool kindOk = kind >= 0 && kind < kEquipmentKinds;
        // An out-of-range kind is logged and answers 0 without asking the host.
        if (!kindOk) LogErrorf("Script %d: equipment kind %d outside 0-4", g_currentScript, int(kind));
        WriteScriptVar(var, kindOk && host_.LeaderHasEquipped(kind, name) ? 1 : 0);
    } else if (Is(query, "銀兩")) {
        WriteScriptVar(var, host_.Money());
    }
}

void Interpreter::CallOrReturn(const uint8_t* r) {
    const Text name(r, 4, 48);
    if (Is(name, "RETURN")) {
        if (!g_callPlace.set) return;
        SelectScript(g_callPlace.script);
        // Set after SelectScript, so the remembered place replaces wherever SelectScript left the
        // stream.
        g_scriptStream.position = g_callPlace.position;
        return;
    }
    // Names match exactly with strcmp, not Is; script number is index + 1, and an unknown name
    // does nothing.
    for (int i = 0; i < kScriptCount; ++i) {
        if (std::strcmp(g_scriptNames[i], name) != 0) continue;
        // For a single given record, the remembered position is wherever the stream stands, not
        // after that record.
        g_callPlace = {true, g_currentScript, g_scriptStream.position};
        SelectScript(i + 1);
        return;
    }
}

void Interpreter::MoneyCommand(const uint8_t* r) {
    const Text command(r, 4, 16);
    const int32_t amount = ScriptOperand(I32(r, 20));
    const int32_t var = I32(r, 24);
    if (Is(command, "ADD")) {
        host_.ChangeMoney(amount);
    } else if (Is(command, "SUB")) {
        // Negated in 64 bits and wrapped, so negating INT32_MIN gives INT32_MIN without overflow.
        host_.ChangeMoney(Wrap(-int64_t(amount)));
    } else if (Is(command, "GET")) {
        WriteScriptVar(var, host_.Money());
    } else if (Is(command, "CMP")) {
        const int money = host_.Money();
        // Exactly one bit is set: 2 for equal, 4 when amount is below money, 1 when above. Amount
        // 50 against money 80 writes 4.
        int32_t bits = 0;
        if (amount == money) bits |= 2;
        if (amount < money) bits |= 4;
        if (amount > money) bits |= 1;
        WriteScriptVar(var, bits);
    }
}

void Interpreter::TriggerFlag(const uint8_t* r) {
    const Text name(r, 4, 40);
    for (int i = 0; i < kScriptCount; ++i) {
        if (std::strcmp(g_scriptNames[i], name) != 0) continue;
        // Byte 44 is the flag value (the b field of the layout). Names match exactly, and an
        // unknown name changes nothing.
        g_triggerFlags[i] = r[44];
        return;
    }
}

void Interpreter::Music(const uint8_t* r) {
    const Text name(r, 4, 40);
    const int32_t mode = I32(r, 44);
    // Mode 3 pauses; any mode other than 2 or 3 does nothing.
    if (mode == 3) {
        host_.PauseMusic();
        return;
    }
    if (mode != 2) return;
    char path[256];
    // The reserved names compare byte for byte. The first remembers the current path and returns;
    // the second plays the remembered path; any other name is a file under soundmp3\bk.
    if (std::strcmp(name, "備份") == 0) {
        std::snprintf(path, sizeof path, "%s", host_.MusicPath());
        host_.SetRememberedMusicPath(path);
        return;
    }
    if (std::strcmp(name, "撥放備份") == 0)
        std::snprintf(path, sizeof path, "%s", host_.RememberedMusicPath());
    else
        std::snprintf(path, sizeof path, "soundmp3\\bk\\%s", name.s);
    // The path goes into saved games, whose loader refuses one outside the game's folder.
    if (!IsSafeStageName(path)) {
        LogErrorf("Script %d: music %s refused", g_currentScript, path);
        return;
    }
    host_.SetMusicPath(path);
    host_.RestartMusic();
}

void Interpreter::Execute(int32_t op, const uint8_t* r) {
    switch (op) {
        // Opcode numbers follow the table in script_opcodes.cpp, whose sizes NextRecord checked
        // before this call.
        case 1: Message(r); break;
        case 3: Jump(I32(r, 4)); break;
        case 4: Arithmetic(r); break;
        case 5: Compare(r); break;
        case 6: Shop(r); break;
        case 7: {
            // The portrait box is one byte and counts 1-3 directly as the window, unlike the 0-2
            // of the message boxes.
            const int box = r[4];
            if (box >= 1 && box <= kMessageBoxCount)
                host_.SetMessagePortrait(box, Text(r, 5, 43));
            else
                LogErrorf("Script %d: portrait box %d outside 1-3", g_currentScript, box);
            break;
        }
        case 8: {
            // The map path is the map folder and the name joined by a backslash.
            const std::string path = std::string(g_mapFolder) + "\\" + Text(r, 4, 20).s;
            host_.LoadMap(path.c_str());
            g_worldDirty = 1;
            break;
        }
        case 9: {
            // A one-byte slot, 0-255, always lies within the 256 goods entries; a name that is not
            // found still sets its slot, to -1.
            const int slot = r[4];
            const Text name(r, 6, 30);
            const int index = r[5] ? host_.FindWeapon(name) : host_.FindItem(name);
            if (index < 0) LogErrorf("沒有此物品或武器  %s", name.s);
            host_.SetShopGoods(slot, index);
            break;
        }
        case 12:
            host_.PlacePlayer(I32(r, 4), I32(r, 8), I32(r, 12), I32(r, 16));
            g_worldDirty = 1;
            break;
        case 13: {
            int32_t x = I32(r, 4), y = I32(r, 8);
            // Values of 1000 or more become negative: 1003 gives -3. The view is then centred 20
            // and 15 further, so -3 becomes 17.
            if (x >= 1000) x = 1000 - x;
            if (y >= 1000) y = 1000 - y;
            host_.CenterView(Wrap(int64_t(x) + 20), Wrap(int64_t(y) + 15));
            host_.MarkWorldDirty();
            g_worldDirty = 1;
            break;
        }
        case 14:
            Halt();
            host_.RecenterOnPlayer();
            host_.WalkPlayerTo(I32(r, 4), I32(r, 8), I32(r, 12));
            host_.SetWorldMode(WMODE_WAITPLAYER);
            g_worldDirty = 1;
            Stop();
            break;
        case 15: {
            const Text name(r, 4, 20);
            const int32_t x = I32(r, 24), y = I32(r, 28);
            host_.UnlinkPartyMember(name);
            // With x and y both -1, the member is unlinked without walking.
            if (x != -1 || y != -1) host_.WalkActorTo(name, x, y);
            g_worldDirty = 1;
            break;
        }
        case 16: EndEvent(); break;
        case 17: ComputedJump(r); break;
        // The variable holds the label number.
        case 18: Jump(ReadScriptVar(I32(r, 4))); break;
        // Stores the literal value, not through ScriptOperand.
        case 19: WriteScriptVar(I32(r, 4), I32(r, 8)); break;
        case 21: {
            const int32_t kind = I32(r, 4);
            // A kind outside 0-2 sets no mode but still halts and stops.
            if (kind == 0) host_.SetWorldMode(WMODE_FADEOUT);
            if (kind == 1) host_.SetWorldMode(WMODE_FADEIN);
            if (kind == 2) host_.SetWorldMode(WMODE_BLENDIN);
            Halt();
            host_.MarkWorldDirty();
            g_worldDirty = 1;
            Stop();
            break;
        }
        case 22: GiveOrTake(r, false, true); break;
        case 23: GiveOrTake(r, false, false); break;
        case 24: GiveOrTake(r, true, true); break;
        case 25: GiveOrTake(r, true, false); break;
        case 26: host_.LearnMove(Text(r, 4, 20), Text(r, 24, 60)); break;
        case 27: host_.ForgetMove(Text(r, 4, 20), Text(r, 24, 60)); break;
        case 28: host_.SetEncountersOn(I32(r, 4)); break;
        case 29: host_.AddActor(I32(r, 4), Text(r, 16, 80), I32(r, 8), I32(r, 12)); break;
        case 30: ActorAndWait(r); break;
        case 31: host_.RemoveActor(I32(r, 4), Text(r, 8, 80)); break;
        case 32: Scroll(r); break;
        case 33: host_.JoinParty(Text(r, 4, 20), I32(r, 24)); break;
        case 34: host_.LeaveParty(Text(r, 4, 20), I32(r, 24)); break;
        case 35: host_.AddEncounterMonster(Text(r, 4, 20)); break;
        case 36: host_.RemoveEncounterMonster(Text(r, 4, 20)); break;
        case 37: host_.ClearEncounterList(); break;
        case 38: EnemyGroup(r); break;
        // Ignored records; their table sizes still let NextRecord step over them.
        case 39:
        case 40: break;
        case 41: {
            const int32_t bank = I32(r, 4);
            if (bank >= 1 && bank <= kTileBankCount)
                host_.LoadTileSet(bank, Text(r, 8, 32));
            else
                LogErrorf("Script %d: tile bank %d outside 1-5", g_currentScript, int(bank));
            break;
        }
        case 42: MessageFile(r); break;
        case 43: Keyword(r); break;
        // The success of SetMapFolder is not checked here.
        case 44: host_.SetMapFolder(Text(r, 4, 32)); break;
        case 45: NewStage(r); break;
        case 46:
            Halt();
            host_.SendMainWindow(MWM_SETSTATE, GS_BATTLE, 1);
            host_.SendMainWindow(MWM_SHOWCOMMANDS, 0, 0);
            host_.SetEncounterFlag(0);
            Stop();
            break;
        case 47: I32(r, 4) ? host_.ShowPlayer() : host_.HidePlayer(); break;
        case 48: {
            const int32_t box = I32(r, 4);
            // Asks only when the flag is nonzero; box 0-2 goes to window box + 1.
            if (MessageBoxOk(box) && I32(r, 8) != 0) host_.AskYesNo(box + 1);
            break;
        }
        case 49: WriteScriptVar(I32(r, 4), host_.YesNoAnswer()); break;
        case 50:
            Halt();
            // The wait mode is set only when SwitchActor returns true; the script stops either
            // way.
            if (host_.SwitchActor(Text(r, 4, 20), Text(r, 24, 32), I32(r, 56), I32(r, 60)))
                host_.SetWorldMode(WMODE_WAITACTOR);
            g_worldDirty = 1;
            Stop();
            break;
        case 51: Query(r); break;
        case 52: CallOrReturn(r); break;
        case 53: MoneyCommand(r); break;
        case 54: TriggerFlag(r); break;
        case 55: host_.SetBattleBackground(Text(r, 4, 44)); break;
        case 56: Music(r); break;
        // Stops this call without ending the event.
        case 200: Stop(); break;
        // An opcode with a table size but no case is logged; NextRecord has already moved past it.
        default: LogError("Map file error"); break;
    }
}

// One instruction of the library at its position: the record, or null with the call's end
// decided (end of library, truncation, an undefined opcode skipped).
const uint8_t* NextRecord(Interpreter& run, int32_t& op) {
    ScriptStream& library = g_scriptStream;
    const size_t position = library.position;
    if (position == kNoScriptPosition) {
        // Logs the current script's offset, or 0 when no script is selected.
        run.Abandon("no instructions at script offset", g_currentScript >= 1 ? g_scriptOffsets[g_currentScript - 1] : 0);
        return nullptr;
    }
    const size_t size = library.bytes.size();
    // Running off the end closes the library and stops this call, leaving result as it is.
    if (position >= size) {
        CloseScriptFiles();
        run.stop = true;
        return nullptr;
    }
    const uint8_t* p = library.bytes.data() + position;
    // At least the 4-byte opcode must be present before I32 reads it.
    if (size - position < 4) {
        run.Abandon("library truncated in the instruction at offset", (long long)position);
        return nullptr;
    }
    op = I32(p, 0);
    const int recordSize = ScriptRecordSize(op);
    // Unknown opcode: logged, and only its 4 opcode bytes are skipped; null means this budget step
    // runs nothing.
    if (recordSize == 0) {
        LogError("Map file error");
        library.position = position + 4;
        return nullptr;
    }
    // The whole record must lie in the library, so the fixed offsets in Execute never read past
    // its end.
    if (size_t(recordSize) > size - position) {
        run.Abandon("library truncated in the instruction at offset", (long long)position);
        return nullptr;
    }
    // Moved past the record before Execute, so a jump or call inside the record overrides this
    // position.
    library.position = position + size_t(recordSize);
    return p;
}
}  // namespace

void ForgetScriptCall() { g_callPlace = CallPlace{}; }

int RunScript(ScriptHost& host, const ScriptInstruction* record, int budget) {
    Interpreter run(host);
    if (!g_scriptStream.open) {
        // Nothing to go on with (the library ended, or the stage brought none): the world would
        // wait in script mode for good.
        if (!record) run.EndWithoutLibrary();
        return run.result;
    }
    if (record) {
        // A given record runs alone, with no size check here, and the stream position does not
        // move.
        const int32_t op = I32(record->bytes, 0);
        run.Execute(op, record->bytes);
        return run.returnAtOnce ? 0 : run.result;
    }
    // Each pass uses one budget step, even one where NextRecord returned null; when the budget
    // runs out the position is kept and the next call goes on from it.
    for (; budget > 0 && !run.stop && g_scriptStream.open; --budget) {
        int32_t op = 0;
        const uint8_t* r = NextRecord(run, op);
        if (r) run.Execute(op, r);
        if (run.returnAtOnce) return 0;
    }
    return run.result;
}
