// The reset of the game data.
#include "gameplay/game_data.h"

#include "gameplay/battle_rules.h"
#include "gameplay/encounters.h"
#include "gameplay/inventory.h"
#include "gameplay/learned_moves.h"
#include "gameplay/party.h"
#include "gameplay/rewards.h"
#include "gameplay/story_flags.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "world/map_world_links.h"

void ResetGameData() {
    // A table that does not load is reported by the reader; the game goes on with what it has.
    if (ReadCharacterTable(kCharacterTablePath))
        for (int i = 0; i < g_characterCount && i < kCharacterCapacity; ++i) g_partyRecords[i] = g_characters[i];
    ClearParty();
    ClearLearnedMoves();
    ClearEncounterList();
    ClearItemBag();
    ClearWeaponBag();
    ClearStoryFlags();
    g_money = 0;
    g_battleMoney = 0;
    g_manDeadMode = MANDEAD_NORMAL;
    SetStoryFlagReader(GetStoryFlag);
}
