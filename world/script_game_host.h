// The script host of the game: each call goes to the world map, the tile sets, the stage, the
// party rules and the battle's settings. The windows are the Win32 shell's
// (world/win32/script_window_host.h).
#pragma once
#include "world/script_host.h"

// Each override here hands the call on to global game state; the only state an instance keeps is
// portrait_.
class GameScriptHost : public ScriptHost {
public:
    // World calls: each goes to g_mapWorld with its arguments unchanged.
    void HaltPlayer() override;
    void LoadMap(const char* path) override;
    void PlacePlayer(int skip, int x, int y, int facing) override;
    void CenterView(int x, int y) override;
    void GetViewOrigin(int& x, int& y) override;
    void RecenterOnPlayer() override;
    // ignored is forwarded, not read.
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
    // a and b are part of the interface but are not passed on.
    bool SwitchActor(const char* member, const char* object, int a, int b) override;
    void GoBack(int n) override;
    // Declaring LoadTileSet here hides the free function of that name inside the class, so the
    // definitions reach it, and the other same-named free functions, with ::.
    void LoadTileSet(int bank, const char* name) override;

    // Stage and music calls: the bool results come straight from the stage functions.
    bool SetMapFolder(const char* folder) override;
    bool LoadStage(const char* varFile, const char* library, const char* messageFile) override;
    bool KeepMessageFileName(const char* name) override;
    // The returned pointers are to global fields that SetMusicPath and SetRememberedMusicPath
    // overwrite.
    const char* MusicPath() override;
    const char* RememberedMusicPath() override;
    void SetMusicPath(const char* path) override;
    void SetRememberedMusicPath(const char* path) override;
    void PauseMusic() override;
    void RestartMusic() override;

    // Lookups by name, and buy prices that are 0 for an index outside the table.
    int FindItem(const char* name) override;
    int FindWeapon(const char* name) override;
    int FindMonster(const char* name) override;
    int ItemBuyPrice(int item) override;
    int WeaponBuyPrice(int weapon) override;
    // Returns portrait_, refilled on each call.
    const char* FindPortrait(const char* speaker) override;
    void AddItem(int item) override;
    void RemoveItem(int item) override;
    void AddWeapon(int weapon) override;
    void RemoveWeapon(int weapon) override;
    bool HasItem(int item) override;
    bool HasWeapon(int weapon) override;
    // Asks about party record 0 only; false with no party.
    bool LeaderHasEquipped(int kind, const char* weapon) override;
    void LearnMove(const char* character, const char* move) override;
    void ForgetMove(const char* character, const char* move) override;
    void JoinParty(const char* name, int flag) override;
    void LeaveParty(const char* name, int flag) override;
    int Money() override;
    void ChangeMoney(int delta) override;
    void AddMoney(int amount) override;
    void RestorePartyHp() override;
    void RestorePartyMp() override;
    void DividePartyHp(int divisor) override;
    void ClearStoryFlags() override;

    // Encounter and battle settings, written into shared globals or passed to the encounter
    // functions.
    void SetEncountersOn(int value) override;
    void SetEncounterFlag(int value) override;
    void AddEncounterMonster(const char* name) override;
    void RemoveEncounterMonster(const char* name) override;
    void ClearEncounterList() override;
    int EnemyGroupSize() override;
    void ClearEnemyGroup() override;
    void AppendEnemy(int monster) override;
    void SetManDeadMode(int mode) override;
    void SetBattleBackground(const char* name) override;

private:
    // Starts all zero, so it reads as an empty text before the first FindPortrait; its size is
    // passed to the lookup as the limit.
    char portrait_[256] = {};
};
