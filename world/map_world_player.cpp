// MapWorld: the player's placement, its cell and the view that follows it.
#include <cstdint>

#include "media/error_log.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/tile_set.h"
#include "world/walker.h"

void MapWorld::HaltPlayer() {
    if (player_) player_->Halt();
}

void MapWorld::HidePlayer() {
    if (player_) player_->Hide();
}

void MapWorld::ShowPlayer() {
    if (player_) player_->Show();
}

void MapWorld::GetPlayerCell(int& x, int& y) const {
    x = y = 0;
    if (!player_) return;
    player_->GetPosition(x, y);
    x >>= 4;
    y >>= 4;
}

// Where the player's cell is drawn in the walking view's window.
void MapWorld::GetPlayerScreenPos(int& x, int& y) const {
    int ox, oy;
    GetViewSourceOffset(ox, oy);
    GetPlayerCell(x, y);
    x = (x - viewX_ + 1) * kCellSide - ox;
    y = (y - viewY_ + 1) * kCellSide - oy;
}

void MapWorld::PlacePlayer(int skip, int x, int y, int facing) {
    if (skip != 0) return;
    if (!IsCellInReach(x, y)) {
        LogErrorf("player not placed: cell %d, %d lies too far from the map", x, y);
        return;
    }
    if (player_) {
        player_->SetPosition(x * 16, y * 16);
        player_->SetFacing(facing);
    }
    CenterView(x, y);
}

void MapWorld::RecenterOnPlayer() {
    if (player_) {
        int x, y;
        GetPlayerCell(x, y);
        CenterView(x, y);
    }
    dirty_ = 1;
}

// The actor list becomes the party: the player first, then each member that follows it in the
// chain. Without a player that is a party walker the list stays empty. A chain that loops back is
// cut at the first member met twice.
void MapWorld::RebuildActorsFromParty() {
    actorCount_ = 0;
    int j = 0;
    while (j < kPartySize && player_ != &partyWalkers_[j]) ++j;
    if (j == kPartySize) return;
    bool listed[kPartySize] = {};
    while (j >= 0 && j < kPartySize && !listed[j] && actorCount_ < kMaxActors) {
        listed[j] = true;
        actorWalkers_[actorCount_] = &partyWalkers_[j];
        actorRecords_[actorCount_] = j;
        actorKinds_[actorCount_] = MAPOBJ_PARTY;
        ++actorCount_;
        chainTailIndex_ = j;
        chainTail_ = &partyWalkers_[j];
        j = chainNext_[j];
    }
}
