// Everything the script interpreter does to the game, as one interface: the world map, the
// party and its bags, the battle's settings, the stage and its music, and the windows. The game
// forwards each call to its owner (world/script_game_host.h, world/win32/script_window_host.h);
// tests and the fuzz target record them.
#pragma once

// The shop's goods list holds one entry per slot number a goods instruction can give.
constexpr int kShopGoodsCapacity = 256;
// The enemy group of a battle.
constexpr int kEnemyGroupCapacity = 4;
// Weapon kinds of a party member's equipment entries.
constexpr int kEquipmentKinds = 5;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // World map.
    virtual void HaltPlayer() = 0;
    virtual void LoadMap(const char* path) = 0;
    virtual void PlacePlayer(int skip, int x, int y, int facing) = 0;
    virtual void CenterView(int x, int y) = 0;
    virtual void GetViewOrigin(int& x, int& y) = 0;
    virtual void RecenterOnPlayer() = 0;
    virtual void WalkPlayerTo(int ignored, int x, int y) = 0;
    virtual void UnlinkPartyMember(const char* name) = 0;
    virtual void WalkActorTo(const char* name, int x, int y) = 0;
    virtual void SetWorldMode(int mode) = 0;
    virtual void MarkWorldDirty() = 0;  // the render image is redrawn whole
    virtual void AddActor(int kind, const char* name, int a, int b) = 0;
    virtual void AddActorTracked(int kind, const char* name, int a, int b) = 0;
    virtual void PlayOnceAnim(const char* name, int frameDelay) = 0;
    virtual void SetOnceAnimRange(int first, int last) = 0;
    virtual void RemoveActor(int kind, const char* name) = 0;
    virtual void StartScroll(int dx, int dy) = 0;
    virtual void ShowPlayer() = 0;
    virtual void HidePlayer() = 0;
    virtual bool SwitchActor(const char* member, const char* object, int a, int b) = 0;
    virtual void GoBack(int n) = 0;
    virtual void LoadTileSet(int bank, const char* name) = 0;

    // Stage and music.
    // Sets the map folder; false (logged, the folder kept) for one a saved game could not load.
    virtual bool SetMapFolder(const char* folder) = 0;
    // Enters the stage of the map folder; false when the entry was refused and nothing changed.
    [[nodiscard]] virtual bool LoadStage(const char* varFile, const char* library, const char* messageFile) = 0;
    // Keeps the name in the stage record; false (logged) for a name a saved game could not load.
    [[nodiscard]] virtual bool KeepMessageFileName(const char* name) = 0;
    virtual const char* MusicPath() = 0;
    virtual const char* RememberedMusicPath() = 0;
    virtual void SetMusicPath(const char* path) = 0;
    virtual void SetRememberedMusicPath(const char* path) = 0;
    virtual void PauseMusic() = 0;
    virtual void RestartMusic() = 0;  // close the stream, open the current path, play it

    // Tables and the party.
    virtual int FindItem(const char* name) = 0;     // index, or -1
    virtual int FindWeapon(const char* name) = 0;   // index, or -1
    virtual int FindMonster(const char* name) = 0;  // index, or -1
    virtual int ItemBuyPrice(int item) = 0;
    virtual int WeaponBuyPrice(int weapon) = 0;
    virtual const char* FindPortrait(const char* speaker) = 0;  // picture name, or null
    virtual void AddItem(int item) = 0;
    virtual void RemoveItem(int item) = 0;
    virtual void AddWeapon(int weapon) = 0;
    virtual void RemoveWeapon(int weapon) = 0;
    virtual bool HasItem(int item) = 0;
    virtual bool HasWeapon(int weapon) = 0;
    virtual bool LeaderHasEquipped(int kind, const char* weapon) = 0;  // kind 0-4
    virtual void LearnMove(const char* character, const char* move) = 0;
    virtual void ForgetMove(const char* character, const char* move) = 0;
    virtual void JoinParty(const char* name, int flag) = 0;
    virtual void LeaveParty(const char* name, int flag) = 0;
    virtual int Money() = 0;
    virtual void ChangeMoney(int delta) = 0;  // without any limit
    virtual void AddMoney(int amount) = 0;    // the party rules' limits apply
    virtual void RestorePartyHp() = 0;
    virtual void RestorePartyMp() = 0;
    virtual void DividePartyHp(int divisor) = 0;
    virtual void ClearStoryFlags() = 0;

    // Encounters and the battle.
    virtual void SetEncountersOn(int value) = 0;
    virtual void SetEncounterFlag(int value) = 0;
    virtual void AddEncounterMonster(const char* name) = 0;
    virtual void RemoveEncounterMonster(const char* name) = 0;
    virtual void ClearEncounterList() = 0;
    virtual int EnemyGroupSize() = 0;
    virtual void ClearEnemyGroup() = 0;
    virtual void AppendEnemy(int monster) = 0;
    virtual void SetManDeadMode(int mode) = 0;
    virtual void SetBattleBackground(const char* name) = 0;

    // Windows: window numbers are those of g_userWindows (message boxes 1-3, the buy view 7).
    virtual void SetMessagePortrait(int window, const char* picture) = 0;
    virtual void SetMessageText(int window, int which, const char* text) = 0;  // 0 text, 1 speaker
    virtual void AskYesNo(int window) = 0;
    virtual int YesNoAnswer() = 0;
    virtual void ShowUserWindow(int window) = 0;
    virtual void InvalidateUserWindow(int window) = 0;
    virtual void MoveCursorToCorner(int window) = 0;  // 32 pixels inside its bottom-right corner
    virtual void SetShopGoodsCount(int count) = 0;
    virtual void SetShopGoods(int slot, int index) = 0;
    virtual void OpenShop(int kind) = 0;  // the buy view opens and refreshes its list
    virtual void SendMainWindow(unsigned message, int wParam, int lParam) = 0;

    // An arithmetic instruction with an undefined operator: the game ends ("Data Error").
    virtual void FailDataError() = 0;
};
