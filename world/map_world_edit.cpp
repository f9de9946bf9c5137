// MapWorld: the editor's changes to a loaded map: brush painting, tiles and heights, snapping,
// the selection and its edit copy, new and deleted objects, and the object labels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/big5.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "media/anim.h"
#include "world/editor_state.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/tile_set.h"
#include "world/walker.h"
#include "world/world_surface.h"

namespace {

// FindNearestActor subtracts a free-position actor's radius before this test, so a pointer 40
// pixels from a centre with radius 10 counts 30 and is picked, while 32 or more gives no object.
constexpr int kPickDistance = 32;  // pixels: a nearest object at least this far is none
// Passed to editCursorAnim_.Open as the third argument when an A16 object is selected.
constexpr int kEditCursorFrameDelay = 200;

// Kinds from MAPOBJ_SCRIPT through MAPOBJ_FREEPOS are the ones this code gives a walker, an active
// byte in objectActive_ and entries in the actor registry.
bool IsWalkerKind(int kind) { return kind >= MAPOBJ_SCRIPT && kind <= MAPOBJ_FREEPOS; }

// The setup starts value-initialised, and at most sizeof sheetName bytes of the record's image
// field are copied, so a field shorter than sheetName leaves zeros after it.
WalkerSetup EditSetup(const char* sheet, size_t n, int interval, WalkKind kind) {
    WalkerSetup setup{};
    std::memcpy(setup.sheetName, sheet, n < sizeof setup.sheetName ? n : sizeof setup.sheetName);
    setup.stepInterval = interval;
    setup.walkKind = kind;
    return setup;
}

// Reads the cell of a record by kind: script and region records keep a start cell, the others a
// cell, and any kind not listed is read as a TreasureBox.
int RecordCellX(const void* record, int kind) {
    switch (kind) {
    case MAPOBJ_SCRIPT: return static_cast<const ScriptObject*>(record)->startX;
    case MAPOBJ_POS: return static_cast<const PosObject*>(record)->cellX;
    case MAPOBJ_REGION: return static_cast<const RegionObject*>(record)->startX;
    case MAPOBJ_FREEPOS: return static_cast<const FreePosObject*>(record)->cellX;
    case MAPOBJ_A16: return static_cast<const A16Object*>(record)->cellX;
    default: return static_cast<const TreasureBox*>(record)->cellX;
    }
}

int RecordCellY(const void* record, int kind) {
    switch (kind) {
    case MAPOBJ_SCRIPT: return static_cast<const ScriptObject*>(record)->startY;
    case MAPOBJ_POS: return static_cast<const PosObject*>(record)->cellY;
    case MAPOBJ_REGION: return static_cast<const RegionObject*>(record)->startY;
    case MAPOBJ_FREEPOS: return static_cast<const FreePosObject*>(record)->cellY;
    case MAPOBJ_A16: return static_cast<const A16Object*>(record)->cellY;
    default: return static_cast<const TreasureBox*>(record)->cellY;
    }
}

// The parity of x + y a placement asks for.
constexpr int kAnyParity = -1;
constexpr int kEvenParity = 0;
constexpr int kOddParity = 1;

// Keeps a placement on a width by height map: the cell is limited to the map, then moved to the
// asked parity by one cell right, or left at the last column, or along y on a map one cell wide.
void KeepOnMap(int& x, int& y, int width, int height, int parity) {
    // std::max keeps clamp's upper bound from going below 0, so a map 0 cells wide leaves x at 0.
    x = std::clamp(x, 0, std::max(width - 1, 0));
    y = std::clamp(y, 0, std::max(height - 1, 0));
    if (parity == kAnyParity || ((x + y) & 1) == parity) return;
    // For example, on a 10-wide map, (9, 2) asked to be even has an odd sum and no column to its
    // right, so it becomes (8, 2).
    if (x + 1 < width)
        ++x;
    else if (x > 0)
        --x;
    else if (y + 1 < height)
        ++y;
    else if (y > 0)
        --y;
}

// The field need not end in a zero, so it goes through a zeroed buffer one byte longer before
// CopyBig5Field cuts it to the 20-byte label.
template <size_t N>
void CopyLabel(char (&label)[20], const char (&field)[N]) {
    char text[N + 1] = {};
    std::memcpy(text, field, N);
    CopyBig5Field(label, sizeof label, text);
}

}  // namespace

// --- Painting ---

bool MapWorld::PointerCell(int x, int y, int& outX, int& outY) const {
    // Shifting by 4 turns pixels into cells, so x = 37 with viewX_ = 10 gives cell 12. The outputs
    // are written even when the cell is off the map; only the return value says whether it lies
    // inside.
    outX = (x >> 4) + viewX_;
    outY = (y >> 4) + viewY_;
    return outX >= 0 && outY >= 0 && outX < width_ && outY < height_;
}

template <typename Change>
void MapWorld::PaintBrush(int x, int y, Change change) {
    // The result of PointerCell is ignored, because each cell is bounds-checked below. A brush
    // hanging partly off the map, for example at pointer cell (-2, 0), still paints columns 0 and
    // 1.
    int cx, cy;
    PointerCell(x, y, cx, cy);
    // The brush is a 4 by 4 mask whose top-left cell is the pointer's cell; only cells whose mask
    // entry is nonzero are changed.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int px = cx + c, py = cy + r;
            if (brushMask_[r * 4 + c] && px >= 0 && py >= 0 && px < width_ && py < height_) change(attributes_[py][px]);
        }
    // Marks the render image stale, so the next world or fade frame runs FullRedraw.
    dirty_ = 1;
}

void MapWorld::PaintEvent(int x, int y, int event, int stepFlag) {
    const CellAttribute bits = (CellAttribute(event) & kCellEventMask) | (stepFlag ? kCellStepTrigger : 0);
    // Only the low 15 bits are replaced; every bit from 15 upward keeps its value.
    PaintBrush(x, y, [bits](CellAttribute& a) { a = (a & ~CellAttribute(0x7FFF)) | bits; });
}

void MapWorld::PaintPassable(int x, int y) {
    // Only bit 0 of g_editPassable counts, so 2 paints the cell impassable and 3 paints it
    // passable.
    const CellAttribute passable = (g_editPassable & 1) ? kCellPassable : 0;
    PaintBrush(x, y, [passable](CellAttribute& a) { a = (a & ~kCellPassable) | passable; });
}

void MapWorld::SetBaseTile(int x, int y, int tile) {
    int cx, cy;
    // An off-map pointer or a tile outside 0 to kBank5TileBase + kCellsPerBank - 1 writes nothing,
    // but the view is still marked for redraw.
    if (PointerCell(x, y, cx, cy) && tile >= 0 && tile < kBank5TileBase + kCellsPerBank) cells_[cy][cx].baseTile = tile;
    dirty_ = 1;
}

void MapWorld::AdjustLayerHeight(int x, int y, int layer, int delta) {
    int cx, cy;
    // The layer has to exist both in this cell (overlayCount) and in the fixed array
    // (kOverlayCount).
    if (PointerCell(x, y, cx, cy) && layer >= 0 && layer < cells_[cy][cx].overlayCount && layer < kOverlayCount) {
        int8_t& height = cells_[cy][cx].overlayHeight[layer];
        // A delta of 100 sets the height to 8 and -100 sets it to -1. Any other delta wraps in 8
        // bits, so 127 plus 1 gives -128.
        height = delta == 100 ? int8_t(8) : delta == -100 ? int8_t(-1) : int8_t(uint8_t(uint8_t(height) + delta));
    }
    dirty_ = 1;
}

// --- The view and the pointer ---

void MapWorld::GetViewCell(int& x, int& y) const {
    x = viewX_;
    y = viewY_;
}

void MapWorld::SetViewCell(int x, int y) {
    viewX_ = x;
    viewY_ = y;
}

void MapWorld::CenterOnWalker(const Walker* walker) {
    if (!walker) return;
    int x, y;
    walker->GetPosition(x, y);
    // The walker's position is in pixels; shifting by 4 gives the cell to centre on.
    CenterView(x >> 4, y >> 4);
}

int MapWorld::MouseToCell(int x, int y, int& outX, int& outY) {
    // While a walker-kind object is edited, its walker follows the pointer. It is moved first
    // because SnapCell reads the walker's position back, and then it is put on the corner of the
    // snapped cell.
    if (IsWalkerKind(editSelectedKind_) && editWalker_) {
        editWalker_->SetPosition(x + viewX_ * kCellSide, y + viewY_ * kCellSide);
        int sx, sy;
        SnapCell(sx, sy);
        editWalker_->SetPosition(sx * kCellSide, sy * kCellSide);
    }
    PointerCell(x, y, outX, outY);
    return CellEvent(AttributeAt(outX, outY));
}

// The walker is snapped only for script, position and region objects, with point type 1 meaning
// odd, 2 meaning even and any other type plain clamping. Every other case snaps the world
// pointer's cell instead. Division truncates, so a walker at pixel (-5, 40) reads as cell (0, 2)
// before clamping.
void MapWorld::SnapCell(int& outX, int& outY) {
    if (editSelectedKind_ >= MAPOBJ_SCRIPT && editSelectedKind_ <= MAPOBJ_REGION && editWalker_) {
        if (g_pointType == 1) return SnapOdd(outX, outY);
        if (g_pointType == 2) return SnapEven(outX, outY);
        int px, py;
        editWalker_->GetPosition(px, py);
        outX = px / kCellSide;
        outY = py / kCellSide;
        KeepOnMap(outX, outY, width_, height_, kAnyParity);
        return;
    }
    int px, py;
    GetWorldPointer(px, py);
    PointerCell(px, py, outX, outY);
    KeepOnMap(outX, outY, width_, height_, g_pointType == 1 ? kOddParity : g_pointType == 2 ? kEvenParity : kAnyParity);
}

// Leaves x and y untouched unless a walker-kind object with an edit walker is selected. SnapEven
// below works the same way with the other parity.
void MapWorld::SnapOdd(int& x, int& y) {
    if (!IsWalkerKind(editSelectedKind_) || !editWalker_) return;
    int px, py;
    editWalker_->GetPosition(px, py);
    x = px / kCellSide;
    y = py / kCellSide;
    KeepOnMap(x, y, width_, height_, kOddParity);
}

void MapWorld::SnapEven(int& x, int& y) {
    if (!IsWalkerKind(editSelectedKind_) || !editWalker_) return;
    int px, py;
    editWalker_->GetPosition(px, py);
    x = px / kCellSide;
    y = py / kCellSide;
    KeepOnMap(x, y, width_, height_, kEvenParity);
}

// --- Finding and selecting objects ---

void MapWorld::FindNearestActor(int x, int y, int& outKind, int& outIndex) const {
    // Doubles keep the squared distances below from overflowing int.
    const double wx = double(x) + viewX_ * kCellSide, wy = double(y) + viewY_ * kCellSide;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < actorCount_; ++i) {
        const int kind = actorKinds_[i];
        if (!IsWalkerKind(kind)) continue;
        int ax, ay, radius = 0;
        if (kind == MAPOBJ_FREEPOS)
            actorWalkers_[i]->GetCentre(ax, ay, radius);
        else
            actorWalkers_[i]->GetPosition(ax, ay);
        const int distance = int(std::sqrt((wx - ax) * (wx - ax) + (wy - ay) * (wy - ay))) - radius;
        // On equal distances the earlier actor in the registry wins.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    // An outKind of -1 means no object: either the registry holds no walker-kind actor or the
    // closest one is too far away.
    if (best < 0 || bestDistance >= kPickDistance) {
        outKind = -1;
        outIndex = 0;
        return;
    }
    outKind = actorKinds_[best];
    // This is the index into the kind's record table, not the actor slot.
    outIndex = actorRecords_[best];
}

void MapWorld::FindObjectAt(int x, int y, int& outKind, void*& outRecord) {
    int index = 0;
    FindNearestActor(x, y, outKind, index);
    outRecord = nullptr;
    if (outKind < 0) return;
    // The record address is the table base plus index times the kind's record size.
    outRecord = static_cast<char*>(ObjectTable(outKind)) + size_t(index) * kObjectRecordSize[outKind];
}

// There is one edit copy per kind. SelectObject fills it from the table, and CommitSelection with
// keep set writes it back.
void* MapWorld::EditCopy(int kind) {
    switch (kind) {
    case MAPOBJ_SCRIPT: return &editScript_;
    case MAPOBJ_POS: return &editPos_;
    case MAPOBJ_REGION: return &editRegion_;
    case MAPOBJ_FREEPOS: return &editFreePos_;
    case MAPOBJ_A16: return &editA16_;
    case MAPOBJ_TREASURE_BOX: return &editBox_;
    default: return nullptr;
    }
}

void* MapWorld::PickActorAt(int x, int y) {
    int kind, index;
    FindNearestActor(x, y, kind, index);
    // The previous selection is committed without keeping its edits. The commit inside
    // SelectObject then finds nothing selected.
    CommitSelection(0);
    if (kind < 0) return nullptr;
    return SelectObject(kind, index);
}

void* MapWorld::SelectObject(int kind, int index) {
    CommitSelection(0);
    const bool known = (kind >= MAPOBJ_SCRIPT && kind <= MAPOBJ_A16) || kind == MAPOBJ_TREASURE_BOX;
    const int count = kind == MAPOBJ_TREASURE_BOX ? boxCount_ : known ? objectCounts_[kind] : 0;
    // Unknown kinds and indexes outside the table return null with the old selection already
    // committed.
    if (!known || index < 0 || index >= count) return nullptr;
    editSelectedKind_ = kind;
    editSelectedIndex_ = index;
    void* copy = EditCopy(kind);
    // A box has no walker; only the copy is taken and the view is centred on it.
    if (kind == MAPOBJ_TREASURE_BOX) {
        editBox_ = boxes_[index];
        CenterView(editBox_.cellX, editBox_.cellY);
        return copy;
    }
    const void* record = static_cast<char*>(ObjectTable(kind)) + size_t(index) * kObjectRecordSize[kind];
    std::memcpy(copy, record, kObjectRecordSize[kind]);
    // An A16 object gets no walker. Its file field is made zero-terminated and opened as the
    // cursor animation that DrawEditCursor plays.
    if (kind == MAPOBJ_A16) {
        char file[sizeof editA16_.file + 1] = {};
        std::memcpy(file, editA16_.file, sizeof editA16_.file);
        editCursorAnim_.Open(file, 0, kEditCursorFrameDelay);
        return copy;
    }
    CenterView(RecordCellX(copy, kind), RecordCellY(copy, kind));
    // The edit walker is the object's own walker slot, so changes to it show where the object is
    // drawn.
    editWalker_ = &objectWalkers_[kind][index];
    // Kept so that CommitSelection can give the object back its former active value.
    editSavedActive_ = objectActive_[kind][index];
    // Only the edit walker shows the object while it is edited; the registry is left alone.
    if (kind == MAPOBJ_SCRIPT) pathFlags_[index] = 0;
    objectActive_[kind][index] = 0;
    RemoveActorAt(FindActorIndex(editWalker_));
    if (!editSavedActive_) SetupEditedWalker();  // its walker was never set up
    // Centres again on the walker's pixel position, which SetupEditedWalker may just have set from
    // the record.
    CenterOnWalker(editWalker_);
    return copy;
}

// Unlike CommitSelection, this writes nothing back and does not place the object again.
void MapWorld::DropSelection() {
    editWalker_ = nullptr;
    editSelectedKind_ = -1;
    // Left on, the tool would swallow the clicks that paint and pick, with nothing to place.
    if (IsObjectTool(g_editTool) && (!g_editRecord || g_editRecord == EditCopy(g_editTool))) EndEditTool();
}

// Lists object k of kind again, set up from its record as a placement would.
void MapWorld::PlaceEdited(int kind, int k) {
    // Cleared before placing. CommitSelection reads the byte afterwards to tell whether the
    // placement listed the object.
    objectActive_[kind][k] = 0;
    if (kind == MAPOBJ_SCRIPT)
        PlaceScriptObject(MAPOBJ_SCRIPT, k, 0, 0);
    else
        PlaceObject(kind, k, kind == MAPOBJ_POS ? 0 : 1);
}

// With keep zero, the edits are thrown away, but a walker-kind object is still placed again from
// its unchanged record. The index check guards against a table that has shrunk since selection.
void MapWorld::CommitSelection(int keep) {
    const int kind = editSelectedKind_;
    if (kind < 0) return;
    const int k = editSelectedIndex_;
    if (kind == MAPOBJ_TREASURE_BOX) {
        if (keep && k < boxCount_) boxes_[k] = editBox_;
    } else if (k < objectCounts_[kind]) {
        void* record = static_cast<char*>(ObjectTable(kind)) + size_t(k) * kObjectRecordSize[kind];
        if (keep) std::memcpy(record, EditCopy(kind), kObjectRecordSize[kind]);
        if (IsWalkerKind(kind)) {
            PlaceEdited(kind, k);
            // An object that was active before selection gets its saved value back; one that was
            // not gets 3, the value HideShownNpcs treats as shown.
            if (objectActive_[kind][k]) objectActive_[kind][k] = uint8_t(editSavedActive_ ? editSavedActive_ : 3);
        }
    }
    editWalker_ = nullptr;
    editSelectedKind_ = -1;
}

void MapWorld::DeleteSelection() {
    const int kind = editSelectedKind_;
    // Only boxes can be deleted without an edit walker.
    if (kind < 0 || (!editWalker_ && kind != MAPOBJ_TREASURE_BOX)) return;
    const int k = editSelectedIndex_;
    // Every walker-kind actor leaves the registry before the tables shift under it.
    RemoveNpcActors();
    if (kind == MAPOBJ_TREASURE_BOX) {
        if (boxCount_ > 0 && k < boxCount_) {
            // Later boxes move down one place in order, so deleting box 1 of 3 moves box 2 to
            // place 1.
            for (int i = k; i + 1 < boxCount_; ++i) boxes_[i] = boxes_[i + 1];
            --boxCount_;
        }
    } else if (objectCounts_[kind] > 0 && k < objectCounts_[kind]) {
        char* table = static_cast<char*>(ObjectTable(kind));
        const size_t size = kObjectRecordSize[kind];
        // The ranges overlap, hence memmove. Deleting the last record moves zero bytes.
        std::memmove(table + size_t(k) * size, table + size_t(k + 1) * size, size_t(objectCounts_[kind] - k - 1) * size);
        --objectCounts_[kind];
    }
    editWalker_ = nullptr;
    editSelectedKind_ = -1;
    // The walkers and active bytes belong to table places, which have moved: every object is set
    // up from its record again.
    for (int walkerKind = 0; walkerKind < kWalkerKindCount; ++walkerKind)
        std::memset(objectActive_[walkerKind], 0, sizeof objectActive_[walkerKind]);
    // Path flags are per table place too, so they are cleared before ShowAllNpcs lists the objects
    // again.
    std::memset(pathFlags_, 0, sizeof pathFlags_);
    ShowAllNpcs();
}

void* MapWorld::NewObject(int kind, int& outIndex) {
    // A walker selection is committed without keeping its edits first.
    if (editWalker_) CommitSelection(0);
    // New objects start at the cell in the middle of the view.
    const int cx = viewX_ + kViewCellsX / 2, cy = viewY_ + kViewCellsY / 2;
    if (kind == MAPOBJ_TREASURE_BOX) {
        // With the table full, null is returned and outIndex is left as it was.
        if (boxCount_ >= kMaxTreasureBoxes) return nullptr;
        outIndex = boxCount_++;
        TreasureBox& b = boxes_[outIndex];
        b.weaponFlag = 0;
        b.number = 0;
        b.count = 1;
        b.cellX = cx;
        b.cellY = cy;
        b.opened = 0;
        b.spare = 0;
        return &b;
    }
    // Kinds outside MAPOBJ_SCRIPT to MAPOBJ_A16, other than boxes, give null.
    if (kind < MAPOBJ_SCRIPT || kind > MAPOBJ_A16 || objectCounts_[kind] >= kMaxObjectsPerKind) return nullptr;
    const int k = outIndex = objectCounts_[kind]++;
    // New walker-kind objects start inactive and are not shown until placed.
    if (IsWalkerKind(kind)) objectActive_[kind][k] = 0;
    switch (kind) {
    case MAPOBJ_SCRIPT: {
        ScriptObject& r = scriptObjects_[k];
        // A new script object has no path points.
        r.startX = cx, r.startY = cy, r.pathIndex = 0, r.pathCount = 0;
        pathFlags_[k] = 0;
        return &r;
    }
    case MAPOBJ_POS: {
        PosObject& r = posObjects_[k];
        r.cellX = cx, r.cellY = cy;
        return &r;
    }
    case MAPOBJ_REGION: {
        RegionObject& r = regionObjects_[k];
        r.startX = cx, r.startY = cy;
        // A new region wanders in the 3 by 3 cells around its start.
        r.left = cx - 1, r.top = cy - 1, r.right = cx + 1, r.bottom = cy + 1;
        return &r;
    }
    case MAPOBJ_FREEPOS: {
        FreePosObject& r = freePosObjects_[k];
        r.cellX = cx, r.cellY = cy, r.offsetX = 0, r.offsetY = 0;
        return &r;
    }
    default: {
        A16Object& r = a16Objects_[k];
        // An A16 object starts at the view's top-left cell, not the middle one.
        r.manX = 0, r.manY = 0, r.cellX = viewX_, r.cellY = viewY_, r.offsetX = 0, r.offsetY = 0;
        return &r;
    }
    }
}

// Builds the edit walker from the edit copy, not the table. Each kind gets its own step interval
// (0, 10, 3 or 4) and walk kind.
void MapWorld::SetupEditedWalker() {
    if (!IsWalkerKind(editSelectedKind_) || !editWalker_) return;
    Walker& w = *editWalker_;
    switch (editSelectedKind_) {
    case MAPOBJ_SCRIPT: {
        ScriptObject& r = editScript_;
        w.Setup(EditSetup(r.image, sizeof r.image, 0, kWalkPath));
        w.SetFacing(int8_t(r.facing & 0xFF));
        w.SetPosition(r.startX * kCellSide, r.startY * kCellSide);
        // The edit copy's path index is set to the last point, or to 0 when the path is empty.
        r.pathIndex = uint8_t(r.pathCount > 0 ? r.pathCount - 1 : 0);
        break;
    }
    case MAPOBJ_POS: {
        const PosObject& r = editPos_;
        w.Setup(EditSetup(r.image, sizeof r.image, 10, kWalkStanding));
        w.SetPosition(r.cellX * kCellSide, r.cellY * kCellSide);
        break;
    }
    case MAPOBJ_REGION: {
        const RegionObject& r = editRegion_;
        WalkerSetup setup = EditSetup(r.image, sizeof r.image, 3, kWalkWander);
        setup.wanderLeft = r.left, setup.wanderTop = r.top, setup.wanderRight = r.right, setup.wanderBottom = r.bottom;
        w.Setup(setup);
        w.SetPosition(r.startX * kCellSide, r.startY * kCellSide);
        w.SetFacing(r.facing);
        break;
    }
    default: {
        const FreePosObject& r = editFreePos_;
        w.Setup(EditSetup(r.image, sizeof r.image, 4, kWalkAnimateInPlace));
        w.SetFacing(r.facing);
        w.SetAnimate(r.animate);
        w.SetPosition(r.cellX * kCellSide, r.cellY * kCellSide);
        w.SetDrawOffsetX(r.offsetX);
        w.SetDrawOffsetY(r.offsetY);
        break;
    }
    }
}

// --- Showing objects ---

void MapWorld::HideShownNpcs() {
    // Only objects whose active byte is 3 are hidden.
    for (int kind = MAPOBJ_SCRIPT; kind <= MAPOBJ_FREEPOS; ++kind)
        for (int k = 0; k < objectCounts_[kind]; ++k) {
            if (objectActive_[kind][k] != 3) continue;
            // The first 20 bytes of the record are read as its name and zero-terminated through a
            // 21-byte buffer.
            const char* name = static_cast<const char*>(ObjectTable(kind)) + size_t(k) * kObjectRecordSize[kind];
            char text[21] = {};
            std::memcpy(text, name, 20);
            DeletePlacedActor(kind, text);  // written when it was shown
            RemoveActorAt(FindActorIndex(&objectWalkers_[kind][k]));
            objectActive_[kind][k] = 0;
        }
}

void MapWorld::RemoveNpcActors() {
    // Runs from the last entry to the first, so the entries below i are still visited after a
    // removal at i.
    for (int i = actorCount_ - 1; i >= 0; --i)
        if (IsWalkerKind(actorKinds_[i])) RemoveActorAt(i);
}

// --- Labels ---

void MapWorld::ListLabels(int kind, char (*outLabels)[20], int& outCount) const {
    // outLabels must hold boxCount_ or objectCounts_[kind] labels of 20 bytes.
    outCount = 0;
    if (kind == MAPOBJ_TREASURE_BOX) {
        for (int i = 0; i < boxCount_; ++i) {
            const TreasureBox& b = boxes_[i];
            // The name stays "?" when the number is outside the weapon or item table.
            char name[21] = "?";
            if (b.weaponFlag && b.number >= 0 && b.number < g_weaponCount)
                std::memcpy(name, g_weapons[b.number].name, sizeof g_weapons[b.number].name);
            if (!b.weaponFlag && b.number >= 0 && b.number < g_itemCount)
                std::memcpy(name, g_items[b.number].name, sizeof g_items[b.number].name);
            char text[64];
            // Weapons show "(x,y)name" and items also show their count, so an item box at (3,4)
            // holding 2 reads "(3,4)name2", cut to fit the label.
            if (b.weaponFlag)
                std::snprintf(text, sizeof text, "(%d,%d)%s", b.cellX, b.cellY, name);
            else
                std::snprintf(text, sizeof text, "(%d,%d)%s%d", b.cellX, b.cellY, name, b.count);
            CopyBig5Field(outLabels[i], 20, text);
        }
        outCount = boxCount_;
        return;
    }
    // Other kinds list nothing and leave the count at 0.
    if (kind < MAPOBJ_SCRIPT || kind > MAPOBJ_A16) return;
    // ObjectTable is not const, so the cast is needed to reach it from this const method.
    const char* table = static_cast<const char*>(const_cast<MapWorld*>(this)->ObjectTable(kind));
    for (int i = 0; i < objectCounts_[kind]; ++i) {
        // The first 20 bytes of each record are taken as its name.
        const char (&name)[20] = *reinterpret_cast<const char(*)[20]>(table + size_t(i) * kObjectRecordSize[kind]);
        CopyLabel(outLabels[i], name);
    }
    outCount = objectCounts_[kind];
}
