// MapWorld: the map part of a saved game (the world's save header and the placed-actor registry).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/big5.h"
#include "gameplay/party.h"
#include "media/error_log.h"
#include "media/stage_archive.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/walker.h"

namespace {

constexpr size_t kEntrySize = sizeof(PlacedActor);
static_assert(sizeof(MapSaveHeader) == 108 && sizeof(PlacedActor) == 32, "the map part is stored raw");

MapSaveHeader ReadHeader(const uint8_t* bytes) {
    MapSaveHeader header;
    std::memcpy(&header, bytes, sizeof header);
    TerminateBig5Field(header.mapPath);
    return header;
}

void ReadEntries(const uint8_t* bytes, int count, PlacedActor* out) {
    for (int i = 0; i < count; ++i) {
        std::memcpy(&out[i], bytes + size_t(i) * kEntrySize, kEntrySize);
        TerminateBig5Field(out[i].name);
    }
}

// Every party entry is a party member's placement, every other entry another kind's, each with
// numbers the world can hold.
bool EntriesAreValid(const uint8_t* bytes, int count, bool party) {
    for (int i = 0; i < count; ++i) {
        PlacedActor e;
        std::memcpy(&e, bytes + size_t(i) * kEntrySize, kEntrySize);
        if ((e.kind == MAPOBJ_PARTY) != party || !IsValidPlacement(e.kind, e.a, e.b)) return false;
    }
    return true;
}

}  // namespace

// False, with nothing written and the reason logged, for a part that IsValidState refuses.
bool MapWorld::SaveState(FILE* file) {
    const int partyCount = std::clamp<int>(saveHeader_.partyCount, 0, kPartySize);
    const int otherCount = std::clamp<int>(saveHeader_.otherCount, 0, kMaxOtherPlacements);
    saveHeader_.partyCount = partyCount;
    saveHeader_.otherCount = otherCount;
    std::memset(saveHeader_.mapPath, 0, sizeof saveHeader_.mapPath);
    CopyBig5Field(saveHeader_.mapPath, sizeof saveHeader_.mapPath, g_mapPath);
    saveHeader_.viewX = viewX_;
    saveHeader_.viewY = viewY_;
    int x = 0, y = 0, facing = 0;
    if (player_) {
        player_->GetPosition(x, y);
        facing = player_->GetFacing();
    }
    saveHeader_.playerX = x;
    saveHeader_.playerY = y;
    saveHeader_.facing = facing;
    std::vector<uint8_t> part(sizeof saveHeader_ + kEntrySize * size_t(partyCount + otherCount));
    std::memcpy(part.data(), &saveHeader_, sizeof saveHeader_);
    std::memcpy(part.data() + sizeof saveHeader_, partyRegistry_, kEntrySize * size_t(partyCount));
    std::memcpy(part.data() + sizeof saveHeader_ + kEntrySize * size_t(partyCount), otherRegistry_,
                kEntrySize * size_t(otherCount));
    // The last guard of every value that entered the world: a part its loader would refuse is
    // not written, and the save fails.
    if (!IsValidState(part.data(), part.size())) {
        LogErrorf("%s    map part not saved: the player at %d, %d or the view at %d, %d cannot be loaded again",
                  saveHeader_.mapPath, x, y, viewX_, viewY_);
        return false;
    }
    return std::fwrite(part.data(), part.size(), 1, file) == 1;
}

bool MapWorld::IsValidState(const uint8_t* bytes, size_t size) {
    if (size < sizeof(MapSaveHeader)) return false;
    const MapSaveHeader h = ReadHeader(bytes);
    if (h.partyCount < 0 || h.partyCount > kPartySize || h.otherCount < 0 || h.otherCount > kMaxOtherPlacements)
        return false;
    if (size != sizeof h + kEntrySize * size_t(h.partyCount + h.otherCount)) return false;
    if (h.mapPath[0] && !IsSafeArchiveName(h.mapPath)) return false;
    const uint8_t* entries = bytes + sizeof h;
    if (!EntriesAreValid(entries, h.partyCount, true) ||
        !EntriesAreValid(entries + kEntrySize * size_t(h.partyCount), h.otherCount, false))
        return false;
    // The view and the player as the world can hold them: a scroll may leave the view beyond the
    // map, and a script may place the player on a cell outside it.
    return IsCellInReach(h.viewX, h.viewY) && IsCellInReach(h.playerX >> 4, h.playerY >> 4) &&
           IsWalkerFacing(h.facing & 0xFF);
}

bool MapWorld::LoadState(const uint8_t* bytes, size_t size) {
    if (!IsValidState(bytes, size)) return false;
    const MapSaveHeader header = ReadHeader(bytes);
    PlacedActor party[kPartySize];
    PlacedActor others[kMaxOtherPlacements];
    ReadEntries(bytes + sizeof header, header.partyCount, party);
    ReadEntries(bytes + sizeof header + kEntrySize * size_t(header.partyCount), header.otherCount, others);

    for (int i = 0; i < kPartySize; ++i) {
        chainPrev_[i] = -1;
        chainNext_[i] = -1;
        partyActive_[i] = 0;
        pathFlags_[i] = 0;
    }
    chainTailIndex_ = 0;
    JoinParty("CLEAR", 0);
    JoinParty("昊元", 1);

    saveHeader_ = header;
    std::copy(party, party + header.partyCount, partyRegistry_);
    std::copy(others, others + header.otherCount, otherRegistry_);
    ReloadMap(header.mapPath);
    ResetActors(0);
    viewX_ = header.viewX;
    viewY_ = header.viewY;
    if (player_) {
        player_->SetPosition(header.playerX, header.playerY);
        player_->SetFacing(header.facing & 0xFF);
    }
    // Replaying with the registry disabled leaves it exactly as read.
    registryEnabled_ = 0;
    for (int i = 0; i < header.partyCount; ++i) {
        const PlacedActor& e = partyRegistry_[i];
        AddActor(e.kind, e.name, e.a, e.b);
    }
    for (int i = 0; i < header.otherCount; ++i) {
        const PlacedActor& e = otherRegistry_[i];
        AddActor(e.kind, e.name, e.a, e.b);
    }
    registryEnabled_ = 1;
    SetWorldMode(WMODE_WALK);
    return true;
}
