// The recording script host.
#include "tests/support/script_recording_host.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "world/script_files.h"

namespace {
// N and S build the recorded lines: numbers in decimal, names copied as they are, joined by single
// spaces, so PlacePlayer(0, 3, 4, 2) records "PlacePlayer 0 3 4 2".
std::string N(int v) { return std::to_string(v); }
std::string S(const char* s) { return std::string(s); }
}  // namespace

// Linear search that gives the index of the first entry equal to name, or -1 when none is; with
// duplicate entries the earliest wins. The comparison reads name as a C string, so it must not be
// null.
int RecordingScriptHost::Find(const std::vector<std::string>& table, const char* name) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return int(i);
    return -1;
}

void RecordingScriptHost::HaltPlayer() { Record("HaltPlayer"); }
void RecordingScriptHost::LoadMap(const char* path) { Record("LoadMap " + S(path)); }
void RecordingScriptHost::PlacePlayer(int skip, int x, int y, int facing) {
    Record("PlacePlayer " + N(skip) + " " + N(x) + " " + N(y) + " " + N(facing));
}
void RecordingScriptHost::CenterView(int x, int y) { Record("CenterView " + N(x) + " " + N(y)); }
// Records nothing and only hands back viewX and viewY as the test set them; CenterView and
// StartScroll do not move them.
void RecordingScriptHost::GetViewOrigin(int& x, int& y) {
    x = viewX;
    y = viewY;
}
void RecordingScriptHost::RecenterOnPlayer() { Record("RecenterOnPlayer"); }
void RecordingScriptHost::WalkPlayerTo(int ignored, int x, int y) {
    Record("WalkPlayerTo " + N(ignored) + " " + N(x) + " " + N(y));
}
void RecordingScriptHost::UnlinkPartyMember(const char* name) { Record("UnlinkPartyMember " + S(name)); }
void RecordingScriptHost::WalkActorTo(const char* name, int x, int y) {
    Record("WalkActorTo " + S(name) + " " + N(x) + " " + N(y));
}
void RecordingScriptHost::SetWorldMode(int mode) { Record("SetWorldMode " + N(mode)); }
void RecordingScriptHost::MarkWorldDirty() { Record("MarkWorldDirty"); }
void RecordingScriptHost::AddActor(int kind, const char* name, int a, int b) {
    Record("AddActor " + N(kind) + " " + S(name) + " " + N(a) + " " + N(b));
}
void RecordingScriptHost::AddActorTracked(int kind, const char* name, int a, int b) {
    Record("AddActorTracked " + N(kind) + " " + S(name) + " " + N(a) + " " + N(b));
}
void RecordingScriptHost::PlayOnceAnim(const char* name, int frameDelay) {
    Record("PlayOnceAnim " + S(name) + " " + N(frameDelay));
}
void RecordingScriptHost::SetOnceAnimRange(int first, int last) { Record("SetOnceAnimRange " + N(first) + " " + N(last)); }
void RecordingScriptHost::RemoveActor(int kind, const char* name) { Record("RemoveActor " + N(kind) + " " + S(name)); }
void RecordingScriptHost::StartScroll(int dx, int dy) { Record("StartScroll " + N(dx) + " " + N(dy)); }
void RecordingScriptHost::ShowPlayer() { Record("ShowPlayer"); }
void RecordingScriptHost::HidePlayer() { Record("HidePlayer"); }
// The call is recorded before the answer, so a switch that switchActorSucceeds makes fail still
// shows up in calls.
bool RecordingScriptHost::SwitchActor(const char* member, const char* object, int a, int b) {
    Record("SwitchActor " + S(member) + " " + S(object) + " " + N(a) + " " + N(b));
    return switchActorSucceeds;
}
void RecordingScriptHost::GoBack(int n) { Record("GoBack " + N(n)); }
void RecordingScriptHost::LoadTileSet(int bank, const char* name) { Record("LoadTileSet " + N(bank) + " " + S(name)); }

// Accepts every folder; only the record tells which one was asked for.
bool RecordingScriptHost::SetMapFolder(const char* folder) {
    Record("SetMapFolder " + S(folder));
    return true;
}
// The call is recorded first, even when refused. A library in refusedStages returns false before
// CloseScriptFiles, so the files already loaded stay loaded. Otherwise the loaded files are
// closed. A library with no entry in stages then returns true with nothing loaded in their place.
// One with an entry loads its stored variables, library and messages. The stage is chosen by
// library alone; varFile and messageFile only go into the line.
bool RecordingScriptHost::LoadStage(const char* varFile, const char* library, const char* messageFile) {
    Record("LoadStage " + S(varFile) + " " + S(library) + " " + S(messageFile));
    if (refusedStages.count(library)) return false;
    CloseScriptFiles();
    auto it = stages.find(library);
    if (it == stages.end()) return true;
    LoadVariableBytes(it->second.variables.data(), it->second.variables.size());
    LoadScriptLibraryBytes(it->second.library);
    LoadMessageFileBytes(it->second.messages);
    return true;
}
// Records the name, then accepts it unless it is in refusedMessageFiles.
bool RecordingScriptHost::KeepMessageFileName(const char* name) {
    Record("KeepMessageFileName " + S(name));
    return refusedMessageFiles.count(name) == 0;
}
// The two setters record nothing and only store the paths that MusicPath and RememberedMusicPath
// return. RestartMusic writes musicPath into its line, so after SetMusicPath("a.mid") it records
// "RestartMusic a.mid", and with no path set it records "RestartMusic " with nothing after the
// space.
void RecordingScriptHost::SetMusicPath(const char* path) { musicPath = path; }
void RecordingScriptHost::SetRememberedMusicPath(const char* path) { rememberedMusicPath = path; }
void RecordingScriptHost::PauseMusic() { Record("PauseMusic"); }
void RecordingScriptHost::RestartMusic() { Record("RestartMusic " + musicPath); }

// The pointer points into the string held by the portraits entry and stays valid until that entry
// is changed or removed; an unknown speaker gives nullptr.
const char* RecordingScriptHost::FindPortrait(const char* speaker) {
    auto it = portraits.find(speaker);
    return it == portraits.end() ? nullptr : it->second.c_str();
}
// Like the weapon calls below, these only record; heldItems and heldWeapons, which HasItem and
// HasWeapon read, keep whatever the test put in them.
void RecordingScriptHost::AddItem(int item) { Record("AddItem " + N(item)); }
void RecordingScriptHost::RemoveItem(int item) { Record("RemoveItem " + N(item)); }
void RecordingScriptHost::AddWeapon(int weapon) { Record("AddWeapon " + N(weapon)); }
void RecordingScriptHost::RemoveWeapon(int weapon) { Record("RemoveWeapon " + N(weapon)); }
// True only when equipped has an entry for kind whose name equals weapon exactly; an unknown kind
// gives false.
bool RecordingScriptHost::LeaderHasEquipped(int kind, const char* weapon) {
    auto it = equipped.find(kind);
    return it != equipped.end() && it->second == weapon;
}
void RecordingScriptHost::LearnMove(const char* character, const char* move) {
    Record("LearnMove " + S(character) + " " + S(move));
}
void RecordingScriptHost::ForgetMove(const char* character, const char* move) {
    Record("ForgetMove " + S(character) + " " + S(move));
}
void RecordingScriptHost::JoinParty(const char* name, int flag) { Record("JoinParty " + S(name) + " " + N(flag)); }
void RecordingScriptHost::LeaveParty(const char* name, int flag) { Record("LeaveParty " + S(name) + " " + N(flag)); }
// The sum is taken in unsigned arithmetic, so it wraps modulo 2^32 instead of overflowing a signed
// int; on two's-complement targets a money of INT_MAX changed by 1 becomes INT_MIN. AddMoney below
// only records and leaves money as it is.
void RecordingScriptHost::ChangeMoney(int delta) {
    Record("ChangeMoney " + N(delta));
    money = int(unsigned(money) + unsigned(delta));
}
void RecordingScriptHost::AddMoney(int amount) { Record("AddMoney " + N(amount)); }
void RecordingScriptHost::RestorePartyHp() { Record("RestorePartyHp"); }
void RecordingScriptHost::RestorePartyMp() { Record("RestorePartyMp"); }
void RecordingScriptHost::DividePartyHp(int divisor) { Record("DividePartyHp " + N(divisor)); }
void RecordingScriptHost::ClearStoryFlags() { Record("ClearStoryFlags"); }

void RecordingScriptHost::SetEncountersOn(int value) { Record("SetEncountersOn " + N(value)); }
void RecordingScriptHost::SetEncounterFlag(int value) { Record("SetEncounterFlag " + N(value)); }
void RecordingScriptHost::AddEncounterMonster(const char* name) { Record("AddEncounterMonster " + S(name)); }
void RecordingScriptHost::RemoveEncounterMonster(const char* name) { Record("RemoveEncounterMonster " + S(name)); }
void RecordingScriptHost::ClearEncounterList() { Record("ClearEncounterList"); }
// ClearEnemyGroup and AppendEnemy keep enemyCount in step with the recorded group, and
// EnemyGroupSize reports that count: a clear followed by three appends gives 3.
void RecordingScriptHost::ClearEnemyGroup() {
    Record("ClearEnemyGroup");
    enemyCount = 0;
}
void RecordingScriptHost::AppendEnemy(int monster) {
    Record("AppendEnemy " + N(monster));
    ++enemyCount;
}
void RecordingScriptHost::SetManDeadMode(int mode) { Record("SetManDeadMode " + N(mode)); }
void RecordingScriptHost::SetBattleBackground(const char* name) { Record("SetBattleBackground " + S(name)); }

void RecordingScriptHost::SetMessagePortrait(int window, const char* picture) {
    Record("SetMessagePortrait " + N(window) + " " + S(picture));
}
void RecordingScriptHost::SetMessageText(int window, int which, const char* text) {
    Record("SetMessageText " + N(window) + " " + N(which) + " " + S(text));
}
// Only records; the answer a script reads comes from yesNo through YesNoAnswer, whatever was
// asked.
void RecordingScriptHost::AskYesNo(int window) { Record("AskYesNo " + N(window)); }
void RecordingScriptHost::ShowUserWindow(int window) { Record("ShowUserWindow " + N(window)); }
void RecordingScriptHost::InvalidateUserWindow(int window) { Record("InvalidateUserWindow " + N(window)); }
void RecordingScriptHost::MoveCursorToCorner(int window) { Record("MoveCursorToCorner " + N(window)); }
void RecordingScriptHost::SetShopGoodsCount(int count) { Record("SetShopGoodsCount " + N(count)); }
void RecordingScriptHost::SetShopGoods(int slot, int index) { Record("SetShopGoods " + N(slot) + " " + N(index)); }
void RecordingScriptHost::OpenShop(int kind) { Record("OpenShop " + N(kind)); }
// message is cast to int before it is formatted, so a value above INT_MAX is printed as a negative
// number.
void RecordingScriptHost::SendMainWindow(unsigned message, int wParam, int lParam) {
    Record("SendMainWindow " + N(int(message)) + " " + N(wParam) + " " + N(lParam));
}
void RecordingScriptHost::FailDataError() { Record("FailDataError"); }
