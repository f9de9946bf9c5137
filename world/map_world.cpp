// MapWorld: construction, reset, the view and the small accessors; the world map's globals
// (g_mapWorld itself is built with the program's other global objects, in their order).
#include "world/map_world.h"

#include <algorithm>
#include <cstring>

#include "base/big5.h"

char g_mapPath[kMapPathSize] = {};
int g_tileAnimCount = 0;
TileAnim g_tileAnims[kMaxTileAnims] = {};
uint16_t g_savedScreen[640 * 480] = {};

// Every table is zeroed first. Reset then overwrites what it owns: the chain links become -1 and
// the counts become 0. The editor state is set after Reset and is not touched by it.
MapWorld::MapWorld() {
    std::memset(&saveHeader_, 0, sizeof saveHeader_);
    std::memset(partyRegistry_, 0, sizeof partyRegistry_);
    std::memset(otherRegistry_, 0, sizeof otherRegistry_);
    objectFileLoaded_ = 0;
    objectFileRefused_ = false;
    std::memset(cells_, 0, sizeof cells_);
    std::memset(attributes_, 0, sizeof attributes_);
    std::memset(depth_, 0x6F, sizeof depth_);
    player_ = watchedActor_ = chainTail_ = nullptr;
    std::memset(partyActive_, 0, sizeof partyActive_);
    std::memset(objectActive_, 0, sizeof objectActive_);
    std::memset(pathFlags_, 0, sizeof pathFlags_);
    std::memset(actorWalkers_, 0, sizeof actorWalkers_);
    std::memset(actorRecords_, 0, sizeof actorRecords_);
    std::memset(actorKinds_, 0, sizeof actorKinds_);
    std::memset(placedAnimObjects_, 0, sizeof placedAnimObjects_);
    // The placed-animation order starts as the identity: entry n holds n, for n from 0 to 15.
    for (int n = 0; n < kPlacedAnimCount; ++n) placedAnimOrder_[n] = int8_t(n);
    std::memset(partyNames_, 0, sizeof partyNames_);
    std::memset(scriptObjects_, 0, sizeof scriptObjects_);
    std::memset(&switchedPath_, 0, sizeof switchedPath_);
    std::memset(posObjects_, 0, sizeof posObjects_);
    std::memset(regionObjects_, 0, sizeof regionObjects_);
    std::memset(freePosObjects_, 0, sizeof freePosObjects_);
    std::memset(a16Objects_, 0, sizeof a16Objects_);
    std::memset(boxes_, 0, sizeof boxes_);
    std::memset(chainPrev_, 0, sizeof chainPrev_);
    std::memset(chainNext_, 0, sizeof chainNext_);
    std::memset(objectCounts_, 0, sizeof objectCounts_);
    transitionCounter_ = 0;
    walkStream_ = 0;

    renderImage_ = nullptr;
    renderPixels_ = nullptr;
    renderRowWidth_ = 0;
    width_ = height_ = 0;
    viewX_ = viewY_ = prevViewX_ = prevViewY_ = 0;
    dirty_ = 1;
    lastStepEvent_ = 0;
    // Reset must follow the zeroing above. Otherwise its -1 chain links would be overwritten with
    // 0.
    Reset();
    markerImage_.LoadFile("編輯用\\標記.vd");
    boxSheet_.LoadFile("介面\\rep001.vd");

    std::memset(&editScript_, 0, sizeof editScript_);
    std::memset(&editPos_, 0, sizeof editPos_);
    std::memset(&editRegion_, 0, sizeof editRegion_);
    std::memset(&editFreePos_, 0, sizeof editFreePos_);
    std::memset(&editA16_, 0, sizeof editA16_);
    std::memset(&editBox_, 0, sizeof editBox_);
    editSelectedKind_ = -1;
    editSelectedIndex_ = 0;
    editSavedActive_ = 0;
    std::memset(brushMask_, 0, sizeof brushMask_);
    brushMask_[0] = 1;
    editWalker_ = nullptr;

    std::memset(fileLeadIn_, 0, sizeof fileLeadIn_);
    std::memset(&mapHeader_, 0, sizeof mapHeader_);
    boxCount_ = 0;
    hoveredMarker_ = kNoHoveredMarker;
    registryEnabled_ = 1;
}

MapWorld::~MapWorld() = default;

void MapWorld::Reset() {
    player_ = nullptr;
    watchedActor_ = nullptr;
    objectCounts_[MAPOBJ_SCRIPT] = 0;  // the other four counts stay until the next map load
    selectedIndex_ = 0;
    actorCount_ = 0;
    onceAnimActive_ = 0;
    heldAnimActive_ = 0;
    worldMode_ = WMODE_SCRIPT;
    scrollCounterX_ = scrollCounterY_ = 0;
    scrollOffsetX_ = scrollOffsetY_ = 0;
    placedAnimCount_ = 0;
    pendingEvent_ = 0;
    partyNameCount_ = 0;
    lastTrackedActor_ = -1;
    for (int n = 0; n < kPartySize; ++n) {
        chainPrev_[n] = -1;
        chainNext_[n] = -1;
        partyActive_[n] = 0;
        pathFlags_[n] = 0;
    }
    chainTailIndex_ = 0;
    // ClearObjects also empties pathFlags_ a second time and sets boxCount_ to 0.
    ClearObjects();
}

// Only the activity flags, the path flags and the box count are cleared. The object records and
// the counts of kinds 1 to 4 stay as they are.
void MapWorld::ClearObjects() {
    std::memset(objectActive_, 0, sizeof objectActive_);
    std::memset(pathFlags_, 0, sizeof pathFlags_);
    boxCount_ = 0;
}

// Every record kind begins with its 20-byte name. Stepping from the first name by the record size
// therefore visits each name. length + 1 bytes are compared, so the terminator must match as well:
// "Guard" does not match "Guard2". Unknown kinds, and names of 20 or more characters, give -1.
// When several records share a name, the first one is returned.
int MapWorld::FindNamedRecord(int kind, const char* name) const {
    const char* first = nullptr;
    size_t stride = 0;
    int count = 0;
    switch (kind) {
    case MAPOBJ_SCRIPT: first = scriptObjects_[0].name; stride = sizeof(ScriptObject); count = objectCounts_[kind]; break;
    case MAPOBJ_POS: first = posObjects_[0].name; stride = sizeof(PosObject); count = objectCounts_[kind]; break;
    case MAPOBJ_REGION: first = regionObjects_[0].name; stride = sizeof(RegionObject); count = objectCounts_[kind]; break;
    case MAPOBJ_FREEPOS: first = freePosObjects_[0].name; stride = sizeof(FreePosObject); count = objectCounts_[kind]; break;
    case MAPOBJ_A16: first = a16Objects_[0].name; stride = sizeof(A16Object); count = objectCounts_[kind]; break;
    case MAPOBJ_PARTY: first = partyNames_[0].name; stride = sizeof(PartyNameEntry); count = partyNameCount_; break;
    default: return -1;
    }
    // All six record kinds use a 20-byte name, so the party entry's field size serves for each of
    // them.
    const size_t field = sizeof(PartyNameEntry::name);
    const size_t length = std::strlen(name);
    if (length >= field) return -1;  // a name field holds at most 19 characters and its zero
    for (int i = 0; i < count; ++i)
        if (std::memcmp(first + size_t(i) * stride, name, length + 1) == 0) return i;
    return -1;
}

void MapWorld::EmptyHookA() {}
void MapWorld::EmptyHookB(int, int) {}
void MapWorld::EmptyHookC() {}
void MapWorld::PrepareScriptedMove() {}
void MapWorld::TickTileAnims() {}
void MapWorld::BindAuxImage(VIDEO*, int, int, int, int, int, int) {}

int MapWorld::GetWidth() const { return width_; }
int MapWorld::GetHeight() const { return height_; }
int MapWorld::GetWorldMode() const { return worldMode_; }

// Outside the map the result is 0, which has no passable bit, no step trigger and no event.
CellAttribute MapWorld::AttributeAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return attributes_[y][x];
}

int MapWorld::IsPassable(int x, int y) const { return (AttributeAt(x, y) & kCellPassable) ? 1 : 0; }

// x and y are pixels, and shifting by 4 gives 16-pixel cells: (35, 20) is cell (2, 1). While the
// mode is WMODE_WAITNPCS, every position counts as walkable.
int MapWorld::CanWalk(int x, int y) const {
    if (worldMode_ == WMODE_WAITNPCS) return 1;
    return IsPassable(x >> 4, y >> 4);
}

void MapWorld::CenterView(int x, int y) {
    prevViewX_ = viewX_;
    prevViewY_ = viewY_;
    // In 64 bits: a script may centre on any cell.
    const int64_t vx = std::min<int64_t>(int64_t(x) - kViewCellsX / 2, width_ - (kViewCellsX - 1));
    // The view is centred on the cell and then clamped. With width 100 and x = 90, the value is
    // min(70, 61) = 61. With width 30, 30 - 39 is negative, so the result is clamped to 0 and
    // narrow maps show from column 0.
    const int64_t vy = std::min<int64_t>(int64_t(y) - kViewCellsY / 2, height_ - (kViewCellsY - 1));
    viewX_ = vx < 0 ? 0 : int(vx);
    viewY_ = vy < 0 ? 0 : int(vy);
}

void MapWorld::GetViewOrigin(int& x, int& y) const {
    x = viewX_;
    y = viewY_;
}

void MapWorld::SetWorldMode(int mode) {
    worldMode_ = mode;
    // Fade-in and blend-in count up from 0, while fade-out starts at 4. Every other mode leaves
    // dirty_ and the counter as they were.
    if (mode == WMODE_FADEIN || mode == WMODE_BLENDIN) {
        dirty_ = 1;
        transitionCounter_ = 0;
    } else if (mode == WMODE_FADEOUT) {
        dirty_ = 1;
        transitionCounter_ = 4;
    }
}

void MapWorld::SetDirty() { dirty_ = 1; }

// The buffer pointer and row width are read once here. A null image clears both of them.
void MapWorld::BindRenderImage(VIDEO* image) {
    renderImage_ = image;
    renderPixels_ = image ? image->GetBuffer() : nullptr;
    renderRowWidth_ = image ? image->GetWidth() : 0;
}

// Indices outside 0 to 19 are ignored. The count grows to n + 1, so naming slot 5 first makes the
// count 6. Slots 0 to 4 keep whatever they held before. Each field is cut to its capacity.
void MapWorld::SetPartyName(int n, const char* name, const char* image) {
    if (n < 0 || n >= kPartySize) return;
    CopyBig5Field(partyNames_[n].name, sizeof partyNames_[n].name, name);
    CopyBig5Field(partyNames_[n].image, sizeof partyNames_[n].image, image);
    if (n >= partyNameCount_) partyNameCount_ = n + 1;
}
