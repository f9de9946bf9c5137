// A script host that records every call as one line of text and answers from tables the test
// fills, for the interpreter's tests, its fuzz target and its benchmark.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/script_host.h"

// The three files of a stage that LoadStage can enter.
struct RecordedStage {
    // The raw bytes LoadStage hands to the script file loaders, variables with its own size,
    // library and messages whole.
    std::vector<uint8_t> variables, library, messages;
};

// Each override appends one line to calls, answers from a public field, or does both. The test
// fills the fields before it runs a script and reads calls afterwards.
class RecordingScriptHost : public ScriptHost {
public:
    // Kept in call order; each line is the method's name followed by its arguments, separated by
    // single spaces.
    std::vector<std::string> calls;  // e.g. "SetWorldMode 1", "SetMessageText 1 0 text"

    // Answers.
    std::vector<std::string> items, weapons, monsters;  // the tables, by index
    // Read by HasItem and HasWeapon; AddItem and RemoveItem do not change them.
    std::set<int> heldItems, heldWeapons;
    std::map<std::string, std::string> portraits;       // speaker key -> picture
    std::map<int, std::string> equipped;                // leader's weapon by kind
    // LoadStage loads a stage's bytes only when its library name has an entry here, and it still
    // succeeds without one.
    std::map<std::string, RecordedStage> stages;        // by library name
    std::set<std::string> refusedStages;                // by library name: LoadStage refuses
    // Changed only by ChangeMoney and reported by Money.
    int money = 0;
    // Returned by YesNoAnswer as it stands; AskYesNo never sets it.
    int yesNo = 0;
    // Handed back by GetViewOrigin and never moved by the view calls.
    int viewX = 0, viewY = 0;
    bool switchActorSucceeds = true;
    std::set<std::string> refusedMessageFiles;  // KeepMessageFileName answers false
    // Reset by ClearEnemyGroup, raised by each AppendEnemy and reported by EnemyGroupSize.
    int enemyCount = 0;
    // Stored by the setters; RestartMusic writes musicPath into its recorded line.
    std::string musicPath, rememberedMusicPath;

    void HaltPlayer() override;
    void LoadMap(const char* path) override;
    void PlacePlayer(int skip, int x, int y, int facing) override;
    void CenterView(int x, int y) override;
    void GetViewOrigin(int& x, int& y) override;
    void RecenterOnPlayer() override;
    void WalkPlayerTo(int ignored, int x, int y) override;
    void UnlinkPartyMember(const char* name) override;
    void WalkActorTo(const char* name, int x, int y) override;
    void SetWorldMode(int mode) override;
    void MarkWorldDirty() override;
    void AddActor(int kind, const char* name, int a, int b) override;
    void AddActorTracked(int kind, const char* name, int a, int b) override;
    void PlayOnceAnim(const char* name, int frameDelay) override;
    void SetOnceAnimRange(int first, int last) override;
    void RemoveActor(int kind, const char* name) override;
    void StartScroll(int dx, int dy) override;
    void ShowPlayer() override;
    void HidePlayer() override;
    bool SwitchActor(const char* member, const char* object, int a, int b) override;
    void GoBack(int n) override;
    void LoadTileSet(int bank, const char* name) override;

    bool SetMapFolder(const char* folder) override;
    bool LoadStage(const char* varFile, const char* library, const char* messageFile) override;
    bool KeepMessageFileName(const char* name) override;
    // The pointer these return lasts only until the matching setter stores a new path.
    const char* MusicPath() override { return musicPath.c_str(); }
    const char* RememberedMusicPath() override { return rememberedMusicPath.c_str(); }
    void SetMusicPath(const char* path) override;
    void SetRememberedMusicPath(const char* path) override;
    void PauseMusic() override;
    void RestartMusic() override;

    // Each lookup gives the index in its table or -1, so a test sets a name's index by its
    // position in the vector.
    int FindItem(const char* name) override { return Find(items, name); }
    int FindWeapon(const char* name) override { return Find(weapons, name); }
    int FindMonster(const char* name) override { return Find(monsters, name); }
    // Prices are fixed sums on the index, so item 5 costs 105 and weapon 5 costs 205, which lets a
    // test tell which index a purchase used.
    int ItemBuyPrice(int item) override { return 100 + item; }
    int WeaponBuyPrice(int weapon) override { return 200 + weapon; }
    const char* FindPortrait(const char* speaker) override;
    void AddItem(int item) override;
    void RemoveItem(int item) override;
    void AddWeapon(int weapon) override;
    void RemoveWeapon(int weapon) override;
    bool HasItem(int item) override { return heldItems.count(item) != 0; }
    bool HasWeapon(int weapon) override { return heldWeapons.count(weapon) != 0; }
    bool LeaderHasEquipped(int kind, const char* weapon) override;
    void LearnMove(const char* character, const char* move) override;
    void ForgetMove(const char* character, const char* move) override;
    void JoinParty(const char* name, int flag) override;
    void LeaveParty(const char* name, int flag) override;
    int Money() override { return money; }
    void ChangeMoney(int delta) override;
    void AddMoney(int amount) override;
    void RestorePartyHp() override;
    void RestorePartyMp() override;
    void DividePartyHp(int divisor) override;
    void ClearStoryFlags() override;

    void SetEncountersOn(int value) override;
    void SetEncounterFlag(int value) override;
    void AddEncounterMonster(const char* name) override;
    void RemoveEncounterMonster(const char* name) override;
    void ClearEncounterList() override;
    int EnemyGroupSize() override { return enemyCount; }
    void ClearEnemyGroup() override;
    void AppendEnemy(int monster) override;
    void SetManDeadMode(int mode) override;
    void SetBattleBackground(const char* name) override;

    void SetMessagePortrait(int window, const char* picture) override;
    void SetMessageText(int window, int which, const char* text) override;
    void AskYesNo(int window) override;
    int YesNoAnswer() override { return yesNo; }
    void ShowUserWindow(int window) override;
    void InvalidateUserWindow(int window) override;
    void MoveCursorToCorner(int window) override;
    void SetShopGoodsCount(int count) override;
    void SetShopGoods(int slot, int index) override;
    void OpenShop(int kind) override;
    void SendMainWindow(unsigned message, int wParam, int lParam) override;
    void FailDataError() override;

private:
    static int Find(const std::vector<std::string>& table, const char* name);
    // Every recording method goes through here, so calls grows by exactly one line per recorded
    // call.
    void Record(const std::string& call) { calls.push_back(call); }
};
