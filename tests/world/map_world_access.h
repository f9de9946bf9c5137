// Test access to MapWorld's party and actor list, which the actor operations arrange in the game.
#pragma once
#include <cstdint>

#include "world/map_records.h"
#include "world/map_world.h"
#include "world/walker.h"

// Static helpers that reach into MapWorld's private members, so tests can read or set the party
// walkers, the player pointer, the follower chain, the actor list, the registries and several
// flags directly, without going through the actor operations. Every helper indexes the world's
// arrays as given, so callers must pass indices in range.
struct MapWorldTestAccess {
    static Walker& Party(MapWorld& w, int j) { return w.partyWalkers_[j]; }
    // A negative index clears the player to null. Otherwise the player points into partyWalkers_.
    static void SetPlayer(MapWorld& w, int j) { w.player_ = j < 0 ? nullptr : &w.partyWalkers_[j]; }
    static void SetPlayerWalker(MapWorld& w, Walker* walker) { w.player_ = walker; }
    // Member follower follows member leader in the chain.
    static void Link(MapWorld& w, int leader, int follower) {
        // Both directions are written so that chainNext_ and chainPrev_ agree. The chain tail
        // fields are left as they were.
        w.chainNext_[leader] = follower;
        w.chainPrev_[follower] = leader;
    }
    static void AppendActor(MapWorld& w, Walker* walker, int kind, int record) {
        // The walker, kind and record go into parallel arrays at the index actorCount_, then the
        // count grows. For example, a count of 1 stores at index 1 and becomes 2.
        w.actorWalkers_[w.actorCount_] = walker;
        w.actorKinds_[w.actorCount_] = kind;
        w.actorRecords_[w.actorCount_] = record;
        ++w.actorCount_;
    }
    static Walker* ObjectWalker(MapWorld& w, int kind, int i) { return &w.objectWalkers_[kind][i]; }
    static int ChainTailIndex(const MapWorld& w) { return w.chainTailIndex_; }
    static Walker* ChainTail(const MapWorld& w) { return w.chainTail_; }
    // Only the header count changes; the registry entries stay as they are.
    static void SetOtherRegistryCount(MapWorld& w, int n) { w.saveHeader_.otherCount = n; }
    static void SetPartyRegistryCount(MapWorld& w, int n) { w.saveHeader_.partyCount = n; }
    static PlacedActor& PartyEntry(MapWorld& w, int i) { return w.partyRegistry_[i]; }
    static PlacedActor& OtherEntry(MapWorld& w, int i) { return w.otherRegistry_[i]; }
    static int ChainNext(const MapWorld& w, int j) { return w.chainNext_[j]; }
    static int ChainPrev(const MapWorld& w, int j) { return w.chainPrev_[j]; }
    static int PathFlags(const MapWorld& w, int k) { return w.pathFlags_[k]; }
    static void SetPathFlags(MapWorld& w, int k, uint8_t flags) { w.pathFlags_[k] = flags; }
    static int ObjectActive(const MapWorld& w, int kind, int k) { return w.objectActive_[kind][k]; }
    static void SetRegistryEnabled(MapWorld& w, int on) { w.registryEnabled_ = on; }
    static void CopyWindow(const MapWorld& w, uint16_t* scene, int ox, int oy) { w.CopyWindow(scene, ox, oy); }
    static ScriptObject& Script(MapWorld& w, int k) { return w.scriptObjects_[k]; }
    static void SetHoveredMarker(MapWorld& w, int marker) { w.hoveredMarker_ = marker; }
    static void ClearDirty(MapWorld& w) { w.dirty_ = 0; }
};
