// The game's script host: forwards to the world map, the stage and the party rules.
#include "world/script_game_host.h"

#include <cstdint>
#include <cstring>

#include "base/big5.h"
#include "gameplay/battle_rules.h"
#include "gameplay/encounters.h"
#include "gameplay/fight_scene.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/name_lookups.h"
#include "gameplay/party.h"
#include "gameplay/party_stats.h"
#include "gameplay/rewards.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/error_log.h"
#include "media/stage_archive.h"
#include "world/map_world.h"
#include "world/stage.h"
#include "world/stage_music.h"
#include "world/tile_set.h"

// This call and the world calls below pass their arguments unchanged to the one global g_mapWorld;
// the host keeps no world state of its own.
void GameScriptHost::HaltPlayer() { g_mapWorld.HaltPlayer(); }
void GameScriptHost::LoadMap(const char* path) {
    // The path goes into saved games: one their loader would refuse is not loaded either.
    if (!IsSafeArchiveName(path)) {
        // g_mapWorld is not called, so whatever map it holds stays as it was; only the log line
        // records the refusal.
        LogErrorf("%s    map refused", path);
        return;
    }
    g_mapWorld.LoadMap(path);
}
void GameScriptHost::PlacePlayer(int skip, int x, int y, int facing) { g_mapWorld.PlacePlayer(skip, x, y, facing); }
void GameScriptHost::CenterView(int x, int y) { g_mapWorld.CenterView(x, y); }
void GameScriptHost::GetViewOrigin(int& x, int& y) { g_mapWorld.GetViewOrigin(x, y); }
void GameScriptHost::RecenterOnPlayer() { g_mapWorld.RecenterOnPlayer(); }
// ignored is passed on as given; the host does not look at it.
void GameScriptHost::WalkPlayerTo(int ignored, int x, int y) { g_mapWorld.WalkPlayerTo(ignored, x, y); }
void GameScriptHost::UnlinkPartyMember(const char* name) { g_mapWorld.UnlinkPartyMember(name); }
void GameScriptHost::WalkActorTo(const char* name, int x, int y) { g_mapWorld.WalkActorTo(name, x, y); }
void GameScriptHost::SetWorldMode(int mode) { g_mapWorld.SetWorldMode(mode); }
void GameScriptHost::MarkWorldDirty() { g_mapWorld.SetDirty(); }
void GameScriptHost::AddActor(int kind, const char* name, int a, int b) { g_mapWorld.AddActor(kind, name, a, b); }
void GameScriptHost::AddActorTracked(int kind, const char* name, int a, int b) { g_mapWorld.AddActorTracked(kind, name, a, b); }
void GameScriptHost::PlayOnceAnim(const char* name, int frameDelay) { g_mapWorld.PlayOnceAnim(name, frameDelay); }
void GameScriptHost::SetOnceAnimRange(int first, int last) { g_mapWorld.SetOnceAnimRange(first, last); }
void GameScriptHost::RemoveActor(int kind, const char* name) { g_mapWorld.RemoveActor(kind, name); }
void GameScriptHost::StartScroll(int dx, int dy) { g_mapWorld.StartScroll(dx, dy); }
void GameScriptHost::ShowPlayer() { g_mapWorld.ShowPlayer(); }
void GameScriptHost::HidePlayer() { g_mapWorld.HidePlayer(); }
bool GameScriptHost::SwitchActor(const char* member, const char* object, int a, int b) {
    // a and b are dropped, and any nonzero result of the world's SwitchActor counts as success.
    return g_mapWorld.SwitchActor(member, object) != 0;  // the walk order takes no more
}
void GameScriptHost::GoBack(int n) { g_mapWorld.GoBack(n); }
// The :: is needed: unqualified, the name would find this member first and call itself. The same
// holds for the other :: calls below.
void GameScriptHost::LoadTileSet(int bank, const char* name) { ::LoadTileSet(bank, name); }

bool GameScriptHost::SetMapFolder(const char* folder) { return SetStageMapFolder(folder); }
// Stage calls return what the stage functions return, so the interpreter sees their failures.
bool GameScriptHost::LoadStage(const char* varFile, const char* library, const char* messageFile) {
    return ::LoadStage(varFile, library, messageFile);
}
bool GameScriptHost::KeepMessageFileName(const char* name) { return SetStageMessageFile(name); }
// Both paths point into global fields that the Set calls below overwrite in place.
const char* GameScriptHost::MusicPath() { return g_currentMusicPath; }
const char* GameScriptHost::RememberedMusicPath() { return g_rememberedMusicPath; }
void GameScriptHost::SetMusicPath(const char* path) {
    // CopyBig5Field is given the field's size as its limit.
    CopyBig5Field(g_currentMusicPath, sizeof g_currentMusicPath, path);
}
void GameScriptHost::SetRememberedMusicPath(const char* path) {
    CopyBig5Field(g_rememberedMusicPath, sizeof g_rememberedMusicPath, path);
}
void GameScriptHost::PauseMusic() { ::PauseMusic(); }
void GameScriptHost::RestartMusic() { ::RestartMusic(); }

int GameScriptHost::FindItem(const char* name) { return FindItemByName(name); }
int GameScriptHost::FindWeapon(const char* name) { return FindWeaponByName(name); }
int GameScriptHost::FindMonster(const char* name) { return FindMonsterByName(name); }
// An index outside the table prices at 0 rather than reading past g_items; weapons below work the
// same way.
int GameScriptHost::ItemBuyPrice(int item) { return item >= 0 && item < g_itemCount ? g_items[item].buyPrice : 0; }
int GameScriptHost::WeaponBuyPrice(int weapon) {
    return weapon >= 0 && weapon < g_weaponCount ? g_weapons[weapon].buyPrice : 0;
}
const char* GameScriptHost::FindPortrait(const char* speaker) {
    ::FindPortrait(speaker, portrait_, sizeof portrait_);
    return portrait_;
}
void GameScriptHost::AddItem(int item) { ::AddItem(item, 0); }
void GameScriptHost::RemoveItem(int item) { ::RemoveItem(item); }
void GameScriptHost::AddWeapon(int weapon) { ::AddWeapon(weapon); }
void GameScriptHost::RemoveWeapon(int weapon) { ::RemoveWeapon(weapon); }
bool GameScriptHost::HasItem(int item) { return ::HasItem(item); }
bool GameScriptHost::HasWeapon(int weapon) { return ::HasWeapon(weapon); }
bool GameScriptHost::LeaderHasEquipped(int kind, const char* weapon) {
    // No party, or a slot kind outside the equipment table, answers false.
    if (PartyCount() <= 0 || kind < 0 || kind >= kEquipmentKinds) return false;
    // The leader is party record 0. Equipment slots hold a weapon index plus one: a slot holding 3
    // names weapon 2, while a slot holding 0 gives -1 and so false.
    const int index = g_partyRecords[0].equipment[kind] - 1;
    // strncmp stops at the field size, so a weapon name that fills its whole field still compares.
    return index >= 0 && index < g_weaponCount &&
           std::strncmp(g_weapons[index].name, weapon, sizeof g_weapons[index].name) == 0;
}
void GameScriptHost::LearnMove(const char* character, const char* move) {
    // A character name that is not found makes this call a no-op; ForgetMove below behaves the
    // same way.
    const int index = FindCharacterByName(character);
    if (index >= 0) ::LearnMoveByName(index, move);
}
void GameScriptHost::ForgetMove(const char* character, const char* move) {
    const int index = FindCharacterByName(character);
    if (index >= 0) ::ForgetMoveByName(index, move);
}
void GameScriptHost::JoinParty(const char* name, int flag) { ::JoinParty(name, flag); }
void GameScriptHost::LeaveParty(const char* name, int flag) { ::LeaveParty(name, flag); }
int GameScriptHost::Money() { return g_money; }
// ChangeMoney takes a signed delta through AddMoneyUnclamped, while AddMoney goes through the
// party rules' ::AddMoney.
void GameScriptHost::ChangeMoney(int delta) { AddMoneyUnclamped(delta); }
void GameScriptHost::AddMoney(int amount) { ::AddMoney(amount); }
void GameScriptHost::RestorePartyHp() { ::RestorePartyHp(); }
void GameScriptHost::RestorePartyMp() { ::RestorePartyMp(); }
void GameScriptHost::DividePartyHp(int divisor) { ::DividePartyHp(divisor); }
// Only the count is reset; the flag entries stay in memory but are no longer counted.
void GameScriptHost::ClearStoryFlags() { g_storyFlagCount = 0; }

// The encounter and battle settings below write the shared globals directly; the encounter list
// calls go to their free functions.
void GameScriptHost::SetEncountersOn(int value) { g_encountersOn = value; }
void GameScriptHost::SetEncounterFlag(int value) { g_encounterFlag = value; }
void GameScriptHost::AddEncounterMonster(const char* name) { ::AddEncounterMonster(name); }
void GameScriptHost::RemoveEncounterMonster(const char* name) { ::RemoveEncounterMonster(name); }
void GameScriptHost::ClearEncounterList() { ::ClearEncounterList(); }
int GameScriptHost::EnemyGroupSize() { return g_battleMonsterCount; }
void GameScriptHost::ClearEnemyGroup() { ::ClearEnemyGroup(); }
// The result of AddEnemyToGroup is discarded, since the interface returns nothing.
void GameScriptHost::AppendEnemy(int monster) { (void)AddEnemyToGroup(monster); }
void GameScriptHost::SetManDeadMode(int mode) { g_manDeadMode = mode; }
void GameScriptHost::SetBattleBackground(const char* name) {
    // The flag is set before the name is copied; the 20-byte name field is filled with its size as
    // the limit.
    g_battleBgOverride = 1;
    CopyBig5Field(g_battleBgOverrideName, sizeof g_battleBgOverrideName, name);
}
