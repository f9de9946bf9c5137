// MapWorld: placing and removing actors of every kind, the party's follower chain, the
// placed-actor registry, placed, one-shot and held animations, and the path objects that scripts
// wait for.
#include <cstdint>
#include <cstring>

#include "base/big5.h"
#include "gameplay/party.h"
#include "gameplay/tables.h"
#include "media/anim.h"
#include "media/error_log.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/walker.h"

namespace {
// Step interval given to every script, position, region and free-position walker, except watched
// script objects.
constexpr int kObjectStepInterval = 400;
// Watched script objects step every 100 instead of every 400.
constexpr int kWatchedStepInterval = 100;
// Frame delay for placed animations (PlaceA16Object passes it to Open) and for held animations
// opened through AddActor.
constexpr int kAnimFrameDelay = 200;

// Path flags of a SCRIPT object.
constexpr uint8_t kPathPlaced = 1;
// PurgeFinishedNpcs and AllNpcsDone test this bit; nothing in this file sets it.
constexpr uint8_t kPathFinished = 2;
// Set on the first placement of a MAPOBJ_WATCHED_SCRIPT object; AllNpcsDone only waits on objects
// carrying it.
constexpr uint8_t kPathWatched = 4;
// Set only when a watched object is placed with a = 1; PurgeFinishedNpcs removes an object only
// once this, kPathWatched and kPathFinished are all set.
constexpr uint8_t kPathRemoveWhenDone = 8;

// A walker set-up with the sheet taken from a name field of n bytes (not always terminated).
WalkerSetup SetupFor(const char* sheet, size_t n, int interval, WalkKind kind) {
    // Value-initialised, so every sheet byte past the copied ones is zero.
    WalkerSetup setup{};
    // Copies the smaller of n and the sheet buffer size.
    std::memcpy(setup.sheetName, sheet, n < sizeof setup.sheetName ? n : sizeof setup.sheetName);
    setup.stepInterval = interval;
    setup.walkKind = kind;
    return setup;
}

// A name field of 20 bytes as a terminated text.
struct FieldName {
    // Copies all 20 bytes and writes the zero at index 20, so a field filled to its end still
    // gives a terminated text.
    explicit FieldName(const char (&field)[20]) {
        std::memcpy(text, field, sizeof field);
        text[sizeof field] = 0;
    }
    // 20 field bytes plus the terminator.
    char text[21];
};

void CopyName(char (&field)[20], const char* name) { CopyBig5Field(field, sizeof field, name); }

// Matches only a name shorter than 20 bytes that equals the field text up to its first zero; a
// 20-byte name never matches, even against a full field.
bool SameName(const char (&field)[20], const char* name) {
    return std::strlen(name) < sizeof field && std::strcmp(FieldName(field).text, name) == 0;
}
}  // namespace

// --- The actor list ---

int MapWorld::FindActorIndex(const Walker* walker) const {
    // Linear search; -1 when the walker is not listed, which RemoveActorAt then ignores.
    for (int i = 0; i < actorCount_; ++i)
        if (actorWalkers_[i] == walker) return i;
    return -1;
}

void MapWorld::RemoveActorAt(int i) {
    // Any index outside the list, including -1 from FindActorIndex, leaves everything unchanged.
    if (i < 0 || i >= actorCount_) return;
    --actorCount_;
    // Shifts later entries down one in all three parallel arrays together, so list order is kept
    // and walker, record and kind stay aligned.
    for (int j = i; j < actorCount_; ++j) {
        actorWalkers_[j] = actorWalkers_[j + 1];
        actorRecords_[j] = actorRecords_[j + 1];
        actorKinds_[j] = actorKinds_[j + 1];
    }
}

bool MapWorld::AppendActor(Walker* walker, int record, int kind, const char* name) {
    // Every refusal is logged here with the name, which is why the Place functions call this only
    // to report a full list.
    if (actorCount_ >= kMaxActors) {
        LogErrorf("%s    not placed: the actor list holds %d actors", name, kMaxActors);
        return false;
    }
    actorWalkers_[actorCount_] = walker;
    actorRecords_[actorCount_] = record;
    actorKinds_[actorCount_] = kind;
    ++actorCount_;
    return true;
}

// The argument is unused; the list is emptied and only the leader is relisted.
void MapWorld::ResetActors(int) {
    actorCount_ = 0;
    const PartyNameEntry& hero = partyNames_[0];
    // Party walkers get step interval 0 and the party walk kind.
    partyWalkers_[0].Setup(SetupFor(hero.image, sizeof hero.image, 0, kWalkParty));
    // A party of one: the leader is both player and chain tail, with no follower.
    player_ = chainTail_ = &partyWalkers_[0];
    partyWalkers_[0].SetFollower(nullptr);
    // The leader always ends up at actor index 0, record 0.
    AppendActor(&partyWalkers_[0], 0, MAPOBJ_PARTY, hero.name);
    chainTailIndex_ = 0;
    partyActive_[0] = 1;  // the leader is placed: adding it again must not link it behind itself
}

// --- Placing ---

int MapWorld::AddActor(int kind, const char* name, int a, int b) {
    // A name the registry cannot hold would never be found again, and numbers the world cannot
    // hold would overflow its positions: such a placement is refused before it is registered.
    if (std::strlen(name) >= sizeof(PlacedActor::name) || !IsValidPlacement(kind, a, b)) {
        LogErrorf("%s    not placed: kind %d with %d, %d cannot be held", name, kind, a, b);
        // A refused placement returns the same value as a successful one with nothing appended
        // (the last actor's index, or -1 on an empty list).
        return actorCount_ - 1;
    }
    // Registered before the record lookup, so the registry keeps the placement even when no record
    // of that name exists.
    SetPlacedActor(kind, name, a, b);
    // Watched scripts are looked up in the SCRIPT records and held animations in the A16 records.
    const int recordKind = kind == MAPOBJ_WATCHED_SCRIPT ? MAPOBJ_SCRIPT : kind == MAPOBJ_HELD_ANIM ? MAPOBJ_A16 : kind;
    const int k = FindNamedRecord(recordKind, name);
    if (k >= 0) {
        switch (kind) {
        case MAPOBJ_SCRIPT:
        case MAPOBJ_WATCHED_SCRIPT: PlaceScriptObject(kind, k, a, b); break;
        case MAPOBJ_POS:
        case MAPOBJ_REGION:
        case MAPOBJ_FREEPOS: PlaceObject(kind, k, a); break;
        case MAPOBJ_A16:
            // With every place taken this returns 0, not an actor index; the registry entry made
            // above stays.
            if (placedAnimCount_ >= kPlacedAnimCount) return 0;
            PlaceA16Object(k, a, b);
            break;
        case MAPOBJ_PARTY: PlacePartyMember(k, name, a, b); break;
        case MAPOBJ_HELD_ANIM:
            // a = 0 closes; a = 1 opens and shows frames b to b + 1, so b = 4 plays range 4 to 5;
            // a = 2 shows frames on what is already open; any other a is only registered.
            if (a == 0) CloseHeldAnim();
            if (a == 1) OpenHeldAnim(name, kAnimFrameDelay);
            if (a == 1 || a == 2) ShowHeldAnimFrames(b, b + 1);
            break;
        default: break;  // other kinds are registered and nothing more
        }
    }
    return actorCount_ - 1;
}

int MapWorld::AddActorTracked(int kind, const char* name, int a, int b) {
    // Remembers the index for later use; with a refused placement this is still the last actor's
    // index.
    lastTrackedActor_ = AddActor(kind, name, a, b);
    return lastTrackedActor_;
}

// A first placement sets up, positions and lists the walker; placing it again only changes its
// animate state, tag and removal bit.
void MapWorld::PlaceScriptObject(int kind, int k, int a, int b) {
    Walker& walker = objectWalkers_[MAPOBJ_SCRIPT][k];
    const bool watched = kind == MAPOBJ_WATCHED_SCRIPT;
    const bool placed = objectActive_[MAPOBJ_SCRIPT][k] != 0;
    ScriptObject& record = scriptObjects_[k];
    // With the list full nothing is set up or flagged; AppendActor is called only to log the
    // refusal.
    if (!placed && actorCount_ >= kMaxActors) {
        AppendActor(&walker, k, MAPOBJ_SCRIPT, FieldName(record.name).text);  // logs the refusal
        return;
    }
    if (!placed) {
        walker.Setup(SetupFor(record.image, sizeof record.image, watched ? kWatchedStepInterval : kObjectStepInterval,
                              kWalkPath));
        // Only the low byte of the facing is used, read as signed.
        walker.SetFacing(int8_t(record.facing & 0xFF));
        // Flags are reset on first placement, dropping any finished or removal bit from an earlier
        // run.
        pathFlags_[k] = watched ? kPathPlaced | kPathWatched : kPathPlaced;
    }
    // Unwatched objects take a as given; watched ones map a = 0 to still and 1 or 2 to animating,
    // and any other a leaves the animate state as it was.
    if (!watched) {
        walker.SetAnimate(a);
    } else if (a == 0) {
        walker.SetAnimate(0);
    } else if (a == 1) {
        walker.SetAnimate(1);
        pathFlags_[k] |= kPathRemoveWhenDone;
    } else if (a == 2) {
        walker.SetAnimate(1);
    }
    walker.SetTag(b);
    // A repeated placement stops here, so the walker keeps its position and path progress.
    if (placed) return;
    objectActive_[MAPOBJ_SCRIPT][k] = 1;
    // Cells are 16 pixels: start cell (3, 5) puts the walker at (48, 80), and the path restarts
    // from its first point.
    walker.SetPosition(record.startX * 16, record.startY * 16);
    record.pathIndex = 0;
    AppendActor(&walker, k, MAPOBJ_SCRIPT, FieldName(record.name).text);
}

void MapWorld::PlaceObject(int kind, int k, int a) {
    // An object already active is left as is, new a included.
    if (objectActive_[kind][k]) return;
    Walker& walker = objectWalkers_[kind][k];
    int x = 0, y = 0;
    const char* name = nullptr;
    switch (kind) {
    case MAPOBJ_POS: {
        const PosObject& r = posObjects_[k];
        // Position objects stand, region objects wander inside their rectangle, and free-position
        // objects animate in place.
        walker.Setup(SetupFor(r.image, sizeof r.image, kObjectStepInterval, kWalkStanding));
        x = r.cellX, y = r.cellY, name = r.name;
        break;
    }
    case MAPOBJ_REGION: {
        const RegionObject& r = regionObjects_[k];
        WalkerSetup setup = SetupFor(r.image, sizeof r.image, kObjectStepInterval, kWalkWander);
        setup.wanderLeft = r.left, setup.wanderTop = r.top, setup.wanderRight = r.right, setup.wanderBottom = r.bottom;
        walker.Setup(setup);
        x = r.startX, y = r.startY, name = r.name;
        break;
    }
    default: {
        const FreePosObject& r = freePosObjects_[k];
        walker.Setup(SetupFor(r.image, sizeof r.image, kObjectStepInterval, kWalkAnimateInPlace));
        x = r.cellX, y = r.cellY, name = r.name;
        break;
    }
    }
    char shown[21] = {};
    // The 20-byte name goes into a zeroed 21-byte buffer, so the logged and listed text is
    // terminated.
    std::memcpy(shown, name, 20);
    // On refusal the walker has already been set up but is neither positioned nor marked active.
    if (actorCount_ >= kMaxActors) {
        AppendActor(&walker, k, kind, shown);  // logs the refusal
        return;
    }
    walker.SetPosition(x * 16, y * 16);
    // Only region objects take a; free-position objects take offsets, facing and animate state
    // from their record.
    if (kind == MAPOBJ_REGION) walker.SetAnimate(a);
    if (kind == MAPOBJ_FREEPOS) {
        const FreePosObject& r = freePosObjects_[k];
        walker.SetDrawOffsetX(r.offsetX);
        walker.SetDrawOffsetY(r.offsetY);
        walker.SetFacing(int8_t(r.facing));
        walker.SetAnimate(r.animate);
    }
    objectActive_[kind][k] = 1;
    AppendActor(&walker, k, kind, shown);
}

void MapWorld::PlaceA16Object(int k, int a, int b) {
    // Uses the next free place; AddActor checks capacity before calling this.
    const int place = placedAnimCount_;
    char file[sizeof a16Objects_[k].file + 1] = {};
    std::memcpy(file, a16Objects_[k].file, sizeof a16Objects_[k].file);
    // Records which A16 record holds this place; RemovePlacedAnim searches this array.
    placedAnimObjects_[place] = int8_t(k);
    SpriteAnim& player = PlacedAnim(place);
    player.Open(file, a != 0, kAnimFrameDelay);
    // Action b is preloaded only when a is nonzero, which is also what Open is passed.
    if (a != 0) player.PreloadAction(b);
    ++placedAnimCount_;
}

// -1 for any walker that is not a party walker, nullptr included.
int MapWorld::PartyIndexOf(const Walker* walker) const {
    for (int j = 0; j < kPartySize; ++j)
        if (walker == &partyWalkers_[j]) return j;
    return -1;
}

namespace {
// Clears the low four bits: 37 becomes 32, and -5 becomes -16, the cell corner at or before v.
int RoundDown16(int v) { return v & ~15; }
}  // namespace

// a = 0, b = 0 appends the member behind the chain tail; a = -1 makes it the new player at the
// front; any other pair sets it on cell (a, b), unlinked.
void MapWorld::PlacePartyMember(int k, const char* name, int a, int b) {
    if (partyActive_[k]) return;  // placed already, and so listed and linked once
    if (actorCount_ >= kMaxActors) {
        AppendActor(&partyWalkers_[k], k, MAPOBJ_PARTY, name);  // logs the refusal
        return;
    }
    const int playerIndex = PartyIndexOf(player_);
    // Joining the chain puts someone on the cell behind its tail: the new member, or with a = -1
    // the player stepping back. A cell beyond what a saved game can hold refuses the join.
    const Walker* behind = nullptr;
    // These conditions match the two linking branches below, so the reach check applies only where
    // the member or player will really be moved behind the tail.
    if (a == 0 && b == 0 && playerIndex >= 0 && chainTailIndex_ >= 0 && chainTailIndex_ < kPartySize &&
        chainTailIndex_ != k)
        behind = &partyWalkers_[chainTailIndex_];
    else if (a == -1 && playerIndex >= 0 && FindActorIndex(player_) >= 0)
        behind = chainTail_;
    if (behind) {
        int x = 0, y = 0;
        behind->PointBehind(x, y, 1);
        // A point behind at pixel (37, 70) is checked as cell (2, 4).
        if (!IsCellInReach(RoundDown16(x) / 16, RoundDown16(y) / 16)) {
            LogErrorf("%s    not placed: the cell behind the party, %d, %d, is out of reach", name, x, y);
            // Refused before partyActive_ is set, so a later try can still place the member; the
            // registry entry from AddActor stays.
            return;
        }
    }
    Walker& walker = partyWalkers_[k];
    const PartyNameEntry& entry = partyNames_[k];
    walker.Setup(SetupFor(entry.image, sizeof entry.image, 0, kWalkParty));
    partyActive_[k] = 1;
    if (a == 0 && b == 0) {
        // Only members numbered below g_attackCharacterCount are joined through JoinParty.
        if (k < g_attackCharacterCount) JoinParty(name, 1);
        // Without a usable player or tail the member becomes a chain of one on its own.
        if (playerIndex < 0 || chainTailIndex_ < 0 || chainTailIndex_ >= kPartySize || chainTailIndex_ == k) {
            chainTailIndex_ = k;
            player_ = chainTail_ = &walker;
        } else {
            Walker& oldTail = partyWalkers_[chainTailIndex_];
            // chainPrev_ and chainNext_ hold the chain as indexes, kept in step with the walkers'
            // follower pointers.
            chainPrev_[k] = chainTailIndex_;
            chainNext_[chainTailIndex_] = k;
            chainTailIndex_ = k;
            int x = 0, y = 0;
            oldTail.PointBehind(x, y, 1);
            oldTail.SetFollower(&walker);
            chainTail_ = &walker;
            walker.SetPosition(RoundDown16(x), RoundDown16(y));
        }
    } else if (a == -1) {
        if (playerIndex < 0) {
            chainTailIndex_ = k;
            player_ = chainTail_ = &walker;
        } else {
            // When the player is not listed nobody is moved; the new member is only linked in
            // front.
            if (FindActorIndex(player_) >= 0) {
                int tx = 0, ty = 0, px = 0, py = 0;
                if (chainTail_) chainTail_->PointBehind(tx, ty, 1);
                player_->GetPosition(px, py);
                // The new member takes the player's cell, and the old player steps to the cell
                // behind the tail.
                walker.SetPosition(RoundDown16(px), RoundDown16(py));
                player_->SetPosition(RoundDown16(tx), RoundDown16(ty));
            }
            walker.SetFollower(player_);
            chainNext_[k] = playerIndex;
            chainPrev_[playerIndex] = k;
            // The new member leads and is the player; the chain tail does not change.
            player_ = &walker;
        }
    } else {
        // A placed cell is scaled by 16: a = 10, b = 3 puts the walker at (160, 48).
        walker.SetPosition(a * 16, b * 16);
    }
    AppendActor(&walker, k, MAPOBJ_PARTY, name);
}

// --- Removing ---

void MapWorld::RemoveActor(int kind, const char* name) {
    // The registry entry goes first, even when no record matches the name.
    DeletePlacedActor(kind, name);
    // Held animations keep their own kind here, so they only leave the registry.
    const int recordKind = kind == MAPOBJ_WATCHED_SCRIPT ? MAPOBJ_SCRIPT : kind;
    const int k = FindNamedRecord(recordKind, name);
    if (k < 0) return;
    switch (kind) {
    case MAPOBJ_SCRIPT:
    case MAPOBJ_WATCHED_SCRIPT:
    case MAPOBJ_POS:
    case MAPOBJ_REGION:
    case MAPOBJ_FREEPOS: RemoveRecordActor(recordKind, k); break;
    case MAPOBJ_A16: RemovePlacedAnim(k); break;
    case MAPOBJ_PARTY:
        if (k < g_attackCharacterCount) LeaveParty(name, 1);
        partyActive_[k] = 0;
        // Unlinking comes before the list removal, and relinking after it, so follower pointers
        // are rebuilt from the remaining chain.
        UnlinkMember(k);
        RemoveActorAt(FindActorIndex(&partyWalkers_[k]));
        RelinkFromPlayer();
        break;
    default: break;
    }
}

void MapWorld::RemoveRecordActor(int kind, int k) {
    // Path flags are cleared even when the script object is not active.
    if (kind == MAPOBJ_SCRIPT) pathFlags_[k] = 0;
    if (!objectActive_[kind][k]) return;
    objectActive_[kind][k] = 0;
    RemoveActorAt(FindActorIndex(&objectWalkers_[kind][k]));
}

void MapWorld::RemovePlacedAnim(int k) {
    int place = 0;
    while (place < placedAnimCount_ && placedAnimObjects_[place] != k) ++place;
    if (place >= placedAnimCount_) return;
    // The later places move down one with their players; the removed player goes to the end.
    const int8_t removedPlayer = placedAnimOrder_[place];
    // With four places holding players 0, 1, 2, 3, removing place 1 leaves the order 0, 2, 3, 1.
    for (int n = place; n + 1 < kPlacedAnimCount; ++n) {
        placedAnimObjects_[n] = placedAnimObjects_[n + 1];
        placedAnimOrder_[n] = placedAnimOrder_[n + 1];
    }
    placedAnimOrder_[kPlacedAnimCount - 1] = removedPlayer;
    --placedAnimCount_;
}

// --- The follower chain ---

void MapWorld::UnlinkMember(int k) {
    // A player being unlinked passes the lead to the previous member if there is one, else the
    // next, else nullptr; the tail likewise falls back to the previous member.
    const int p = chainPrev_[k], n = chainNext_[k];
    Walker* const own = &partyWalkers_[k];
    if (p >= 0) {
        if (player_ == own) player_ = &partyWalkers_[p];
        if (chainTailIndex_ == k) chainTailIndex_ = p;
        chainNext_[p] = n;
    }
    if (n >= 0) {
        if (player_ == own) player_ = &partyWalkers_[n];
        chainPrev_[n] = p;
    }
    if (player_ == own) player_ = nullptr;
    chainPrev_[k] = chainNext_[k] = -1;
    // Only this member's follower is cleared; the previous member still points here until
    // RelinkFromPlayer rebuilds the chain, which both callers do next.
    own->SetFollower(nullptr);
    if (chainTailIndex_ == k) chainTailIndex_ = p;
}

void MapWorld::RelinkFromPlayer() {
    // Nothing is relinked when the player is not a party walker.
    int i = PartyIndexOf(player_);
    if (i < 0) return;
    chainTail_ = player_;
    chainTailIndex_ = i;
    // Cleared first, so a chain of one ends with no follower.
    partyWalkers_[i].SetFollower(nullptr);
    bool seen[kPartySize] = {};
    seen[i] = true;
    // Walks chainNext_ from the player, linking each walker to the next; the seen marks and the
    // range check end the walk on a loop or a bad index, and members before the player are not
    // visited.
    while (chainNext_[i] >= 0 && chainNext_[i] < kPartySize && !seen[chainNext_[i]]) {
        const int next = chainNext_[i];
        seen[next] = true;
        chainTail_ = &partyWalkers_[next];
        partyWalkers_[i].SetFollower(chainTail_);
        i = next;
        chainTailIndex_ = i;
    }
}

int MapWorld::UnlinkPartyMember(const char* name) {
    const int k = FindNamedRecord(MAPOBJ_PARTY, name);
    if (k < 0) return -1;
    UnlinkMember(k);
    RelinkFromPlayer();
    // Returns the new tail index, or -1 when no party record has the name.
    return chainTailIndex_;
}

// --- The registry ---

int MapWorld::FindPlacedActor(int kind, const char* name) {
    // With the registry disabled, all three registry functions return -1.
    if (registryEnabled_ != 1) return -1;
    // Party entries are matched by name alone in their own table; others by kind and name
    // together.
    if (kind == MAPOBJ_PARTY) {
        for (int i = 0; i < saveHeader_.partyCount; ++i)
            if (SameName(partyRegistry_[i].name, name)) return i;
        return -1;
    }
    for (int i = 0; i < saveHeader_.otherCount; ++i)
        if (otherRegistry_[i].kind == kind && SameName(otherRegistry_[i].name, name)) return i;
    return -1;
}

int MapWorld::SetPlacedActor(int kind, const char* name, int a, int b) {
    if (registryEnabled_ != 1) return -1;
    const bool party = kind == MAPOBJ_PARTY;
    PlacedActor* table = party ? partyRegistry_ : otherRegistry_;
    int32_t& count = party ? saveHeader_.partyCount : saveHeader_.otherCount;
    const int capacity = party ? kPartySize : kMaxOtherPlacements;
    // An existing entry only has a and b replaced; a new one is appended, zeroed and then named.
    int i = FindPlacedActor(kind, name);
    if (i < 0) {
        // A full table stores nothing yet still returns 1, like a success.
        if (count >= capacity) return 1;
        i = count++;
        std::memset(&table[i], 0, sizeof table[i]);
        CopyName(table[i].name, name);
        table[i].kind = kind;
    }
    table[i].a = a;
    table[i].b = b;
    return 1;
}

int MapWorld::DeletePlacedActor(int kind, const char* name) {
    if (registryEnabled_ != 1) return -1;
    const int i = FindPlacedActor(kind, name);
    // A name that is not registered also returns 1.
    if (i < 0) return 1;
    const bool party = kind == MAPOBJ_PARTY;
    PlacedActor* table = party ? partyRegistry_ : otherRegistry_;
    int32_t& count = party ? saveHeader_.partyCount : saveHeader_.otherCount;
    // Moves the count - i - 1 later entries down: with five entries, deleting index 1 moves three.
    std::memmove(&table[i], &table[i + 1], sizeof table[0] * size_t(count - i - 1));
    --count;
    return 1;
}

void MapWorld::ClearPlacedActors() {
    // Only the counts are reset; old entries are overwritten by later appends.
    saveHeader_.partyCount = 0;
    saveHeader_.otherCount = 0;
}

// --- One-shot and held animations ---

namespace {
// The animation file of an A16 object as a terminated text.
struct AnimFile {
    // Copies the whole file field and terminates it one byte past its end.
    explicit AnimFile(const A16Object& object) {
        std::memcpy(text, object.file, sizeof object.file);
        text[sizeof object.file] = 0;
    }
    char text[sizeof(A16Object::file) + 1];
};
}  // namespace

int MapWorld::PlayOnceAnim(const char* name, int delay) {
    const int k = FindNamedRecord(MAPOBJ_A16, name);
    if (k < 0) return 0;
    const int opened = onceAnim_.Open(AnimFile(a16Objects_[k]).text, 0, delay);
    // Storing k + 1 keeps record 0 nonzero, so zero can mean no animation.
    onceAnimActive_ = opened ? k + 1 : 0;  // a file that did not open ends the wait at once
    return opened;
}

void MapWorld::SetOnceAnimRange(int first, int last) { onceAnim_.PlayRange(first, last); }

void MapWorld::StepOnceAnim() {
    if (!onceAnimActive_) return;
    // When the step reports done the flag clears, which is what lets EndAnimWait go on.
    if (onceAnim_.Step(1, nullptr).done) onceAnimActive_ = 0;
}

void MapWorld::EndAnimWait() {
    // While the one-shot animation plays this does nothing; once done it marks the world dirty and
    // returns it to script mode.
    if (onceAnimActive_) return;
    dirty_ = 1;
    worldMode_ = WMODE_SCRIPT;
}

void MapWorld::OpenHeldAnim(const char* name, int delay) {
    const int k = FindNamedRecord(MAPOBJ_A16, name);
    if (k < 0) return;
    // Same k + 1 scheme as PlayOnceAnim; a file that does not open leaves it inactive.
    heldAnimActive_ = heldAnim_.Open(AnimFile(a16Objects_[k]).text, 0, delay) ? k + 1 : 0;
}

void MapWorld::ShowHeldAnimFrames(int first, int last) {
    if (!heldAnimActive_) return;
    heldAnim_.PlayRange(first, last);
    heldAnim_.Step(0, nullptr);
}

// Only the flag is cleared; heldAnim_ itself is not touched.
void MapWorld::CloseHeldAnim() { heldAnimActive_ = 0; }

// --- Path objects that scripts wait for ---

void MapWorld::PurgeFinishedNpcs() {
    // An object is purged only when watched, placed with a = 1, and finished.
    constexpr uint8_t done = kPathFinished | kPathWatched | kPathRemoveWhenDone;
    for (int k = 0; k < objectCounts_[MAPOBJ_SCRIPT]; ++k) {
        if ((pathFlags_[k] & done) != done) continue;
        const FieldName name(scriptObjects_[k].name);
        DeletePlacedActor(MAPOBJ_SCRIPT, name.text);
        RemoveRecordActor(MAPOBJ_SCRIPT, k);
    }
}

int MapWorld::AllNpcsDone() {
    for (int k = 0; k < objectCounts_[MAPOBJ_SCRIPT]; ++k) {
        const uint8_t f = pathFlags_[k];
        // An unfinished watched object holds the wait only while SetAnimate(-1) returns nonzero.
        if ((f & kPathWatched) && !(f & kPathFinished) && objectWalkers_[MAPOBJ_SCRIPT][k].SetAnimate(-1)) return 0;
    }
    // Also 1 when there are no script objects at all.
    return 1;
}

void MapWorld::ShowAllNpcs() {
    // Visits every kind numbered from MAPOBJ_SCRIPT to MAPOBJ_FREEPOS and places each object not
    // yet active.
    for (int kind = MAPOBJ_SCRIPT; kind <= MAPOBJ_FREEPOS; ++kind)
        for (int k = 0; k < objectCounts_[kind]; ++k) {
            if (objectActive_[kind][k]) continue;
            const char* field = kind == MAPOBJ_SCRIPT ? scriptObjects_[k].name
                                : kind == MAPOBJ_POS  ? posObjects_[k].name
                                : kind == MAPOBJ_REGION ? regionObjects_[k].name
                                                        : freePosObjects_[k].name;
            char name[21] = {};
            std::memcpy(name, field, 20);
            // Placed by its table place: objects may share a name, and each gets its own actor.
            SetPlacedActor(kind, name, kind <= MAPOBJ_POS ? 0 : 1, 0);
            PlaceEdited(kind, k);
            // Marked 3 rather than 1; the Place functions test for nonzero, so they count it as
            // placed.
            objectActive_[kind][k] = 3;
        }
}
