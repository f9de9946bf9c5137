// The editor's input decisions and their effects.
#include "world/editor_input.h"

#include <algorithm>

#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/map_world.h"

namespace {

// The last recorded point of the path being recorded.
int g_pathLastX = 0;
// Set by the first click of the path tool and moved by each accepted point. A refused point leaves
// it where it was, so the next step is still measured from the last stored point.
int g_pathLastY = 0;

// Copies the map's view cell back into g_editViewX/Y, so that ScrollView moves on from the view
// the map actually shows.
void ReadViewBack() { g_mapWorld.GetViewCell(g_editViewX, g_editViewY); }

// Any nonzero value becomes 0, and 0 becomes 1.
void Toggle(int& flag) { flag = flag ? 0 : 1; }

// The range of the int8_t that a path step is stored in.
bool FitsSignedByte(int v) { return v >= -128 && v <= 127; }

// Appends the step from the last point to (x, y); refused when the path is full or the step does
// not fit a point's signed bytes.
bool AppendPathPoint(ScriptObject& r, int x, int y) {
    // Example: last point (10, 5) and click (12, 3) store the step (2, -2), and (12, 3) becomes
    // the last point. A click at (200, 5) gives dx 190, which is refused.
    const int dx = x - g_pathLastX, dy = y - g_pathLastY;
    if (r.pathCount >= kPathPointCount || !FitsSignedByte(dx) || !FitsSignedByte(dy)) return false;
    r.path[r.pathCount].dx = int8_t(dx);
    r.path[r.pathCount].dy = int8_t(dy);
    ++r.pathCount;
    g_pathLastX = x;
    g_pathLastY = y;
    return true;
}

void ShowPointerCell(const EditorInput& in, EditorHost& host) {
    int x, y;
    // MouseToCell turns the window pixel into a map cell and returns the event number at that
    // cell. All three are shown.
    const int event = g_mapWorld.MouseToCell(in.x, in.y, x, y);
    host.ShowCellReadout(event, x, y);
}

void ShowEntry(EditorHost& host) {
    const MapHeader& h = g_mapWorld.GetMapHeader();
    host.ShowEntryReadout(h.entryX, h.entryY, h.entryFacing);
}

// Rightward scrolling stops once the view's x plus 20 reaches the width. With width 50 the view x
// goes no further than 30; downward scrolling uses 30 rows the same way. Keys other than arrows
// return false without touching the map.
bool ScrollView(unsigned key) {
    const int width = g_mapWorld.GetWidth(), height = g_mapWorld.GetHeight();
    switch (key) {
    case editkey::kLeft:
        if (g_editViewX > 0) --g_editViewX;
        break;
    case editkey::kUp:
        if (g_editViewY > 0) --g_editViewY;
        break;
    case editkey::kRight:
        if (g_editViewX + 20 < width) ++g_editViewX;
        break;
    case editkey::kDown:
        if (g_editViewY + 30 < height) ++g_editViewY;
        break;
    default: return false;
    }
    g_mapWorld.SetViewCell(g_editViewX, g_editViewY);
    return true;
}

void OnNotify(const EditorInput& in, EditorHost& host) {
    switch (in.notification) {
    case EDN_APPLY:
        // A placement in progress is dropped.
        host.CloseObjectDialog(g_editClickCount == 0 ? g_editRecord : nullptr);
        g_mapWorld.CommitSelection(g_editClickCount == 0 ? 1 : 0);
        EndEditTool();
        break;
    case EDN_DELETE:
        g_mapWorld.DeleteSelection();
        host.RefreshPanel();
        // Deletion falls into Cancel, so it also closes the dialog without storing and ends the
        // tool.
        [[fallthrough]];
    case EDN_CANCEL:
        host.CloseObjectDialog(nullptr);
        g_mapWorld.CommitSelection(0);
        EndEditTool();
        break;
    case EDN_PREVIEW:
        // The dialog's current fields go into the record before the walker is set up, so the
        // preview shows them while the dialog stays open.
        if (g_editRecord) host.StoreObjectDialog(g_editRecord);
        g_mapWorld.SetupEditedWalker();
        break;
    case EDN_SELECT: {
        // wParam carries the object kind and lParam its index. The click count is reset so
        // placement starts again at its first click.
        const int kind = int(in.wParam);
        g_editRecord = g_mapWorld.SelectObject(kind, int(in.lParam));
        g_editTool = g_editRecord ? kind : kEditToolNone;  // an index outside the table selects nothing
        if (g_editRecord) host.OpenObjectDialog(kind, g_editRecord);
        g_editClickCount = 0;
        ReadViewBack();
        break;
    }
    case EDN_TILETOOL:
        g_editTool = kEditToolTiles;
        ReadViewBack();
        break;
    default: break;
    }
}

// Only these six notifications are claimed by EditorCommonProc; any other Notify event goes on to
// the tool and then to EditorOwnInput.
bool IsNotification(unsigned n) {
    return n == EDN_APPLY || n == EDN_CANCEL || n == EDN_PREVIEW || n == EDN_SELECT || n == EDN_DELETE ||
           n == EDN_TILETOOL;
}

// --- Object tools ---

void PlacePath(ScriptObject& r) {
    int x, y;
    g_mapWorld.SnapCell(x, y);
    // The first click sets the start and empties the path. Every later click appends a step, until
    // C or E in ObjectToolKey resets the click count.
    if (g_editClickCount == 0) {
        r.startX = x, r.startY = y;
        r.pathCount = 0, r.pathIndex = 0;
        g_pathLastX = x, g_pathLastY = y;
        g_editClickCount = 1;
    } else {
        AppendPathPoint(r, x, y);
    }
}

void PlaceRegion(RegionObject& r) {
    int x, y;
    g_mapWorld.SnapCell(x, y);
    // Three clicks in a cycle. For example, clicks at (4, 4), (10, 6) and (15, 9) set the start to
    // (4, 4), then the box to 10,6-12,8, then the box to 10,6-15,9, and the count returns to 0.
    if (g_editClickCount == 0) {
        r.startX = x, r.startY = y;
        g_editClickCount = 1;
    } else if (g_editClickCount == 1) {
        r.left = x, r.top = y, r.right = x + 2, r.bottom = y + 2;
        g_editClickCount = 2;
    } else {
        r.right = x, r.bottom = y;
        g_editClickCount = 0;
    }
}

// For any record with cellX and cellY fields that take the snapped cell.
template <typename Record>
void PlaceAtSnappedCell(Record& r) {
    g_mapWorld.SnapCell(r.cellX, r.cellY);
}

void PlaceLeftDown(int kind, const EditorInput& in) {
    void* record = g_editRecord;
    switch (kind) {
    case MAPOBJ_SCRIPT: PlacePath(*static_cast<ScriptObject*>(record)); break;
    case MAPOBJ_POS: PlaceAtSnappedCell(*static_cast<PosObject*>(record)); break;
    case MAPOBJ_REGION: PlaceRegion(*static_cast<RegionObject*>(record)); break;
    case MAPOBJ_FREEPOS: PlaceAtSnappedCell(*static_cast<FreePosObject*>(record)); break;
    // A16 uses the pointer's pixel divided by 16 plus the view cell instead of SnapCell. For
    // example, x 37 with view x 10 gives 37 >> 4 = 2, plus 10, so 12.
    case MAPOBJ_A16: {
        A16Object& r = *static_cast<A16Object*>(record);
        int vx, vy;
        g_mapWorld.GetViewCell(vx, vy);
        r.manX = (in.x >> 4) + vx, r.manY = (in.y >> 4) + vy;
        break;
    }
    // Any other kind, the box tool's kEditToolBox included, treats the record as a TreasureBox.
    default: PlaceAtSnappedCell(*static_cast<TreasureBox*>(record)); break;
    }
}

// The keys of the tool of kind; false for a key the tool does not bind.
bool ObjectToolKey(int kind, const EditorInput& in, EditorHost& host) {
    void* record = g_editRecord;
    const unsigned key = in.key;
    switch (kind) {
    case MAPOBJ_SCRIPT: {
        if (key != 'C' && key != 'E') return false;
        ScriptObject& r = *static_cast<ScriptObject*>(record);
        // C closes the path by appending the start cell, but only while a path is being recorded.
        // E ends it without closing. Both reset the count, so the next click starts a new path.
        if (key == 'C' && g_editClickCount == 1) AppendPathPoint(r, r.startX, r.startY);
        g_editClickCount = 0;
        ShowPointerCell(in, host);
        return true;
    }
    case MAPOBJ_REGION: {
        if (key != 'F') return false;
        RegionObject& r = *static_cast<RegionObject*>(record);
        // The facing cycles 0 to 3, so 3 becomes 0.
        r.facing = uint8_t((r.facing + 1) % 4);
        g_mapWorld.SetupEditedWalker();
        return true;
    }
    case MAPOBJ_FREEPOS: {
        FreePosObject& r = *static_cast<FreePosObject*>(record);
        switch (key) {
        case 'A': ++r.offsetY; break;
        case 'Q': --r.offsetY; break;
        case 'X': ++r.offsetX; break;
        case 'Z': --r.offsetX; break;
        default: return false;
        }
        g_mapWorld.SetupEditedWalker();
        return true;
    }
    case MAPOBJ_A16: {
        A16Object& r = *static_cast<A16Object*>(record);
        switch (key) {
        case 'A': --r.offsetX; break;
        case 'D': ++r.offsetX; break;
        case 'W': --r.offsetY; break;
        case 'S': ++r.offsetY; break;
        // The cell is kept within 0 to 120; the offsets have no bound.
        case 'B': r.cellX = std::min(r.cellX + 1, 120); break;
        case 'C': r.cellX = std::max(r.cellX - 1, 0); break;
        case 'V': r.cellY = std::min(r.cellY + 1, 120); break;
        case 'F': r.cellY = std::max(r.cellY - 1, 0); break;
        default: return false;
        }
        return true;
    }
    default: return false;
    }
}

// What the object tools share: the tool of kind (0 to 4, or the box) places the edited record
// g_editRecord and swallows the other buttons.
bool ObjectToolProc(int kind, const EditorInput& in, EditorHost& host) {
    const bool a16 = kind == MAPOBJ_A16;
    // handled decides the window result, and changed makes the dialog redisplay the record. A16
    // repaints after every handled event.
    bool handled = false;
    bool changed = false;
    switch (in.event) {
    case EditorEvent::MouseMove:
        ShowPointerCell(in, host);
        if (kind != MAPOBJ_FREEPOS) host.Invalidate();
        return true;
    case EditorEvent::LeftUp:
    case EditorEvent::RightDown:
    case EditorEvent::RightUp: handled = true; break;
    case EditorEvent::LeftDown:
        // With no record, LeftDown is not handled and falls to EditorOwnInput.
        if (g_editRecord) PlaceLeftDown(kind, in);
        handled = changed = g_editRecord != nullptr;
        break;
    // With no record, or a key the tool does not bind, the key goes on to EditorOwnInput.
    case EditorEvent::KeyDown: handled = changed = g_editRecord && ObjectToolKey(kind, in, host); break;
    default: break;
    }
    if (changed) host.ShowObjectDialog(g_editRecord);
    if (handled && a16) host.Invalidate();
    return handled;
}

// --- Tiles and heights ---

bool LayerKey(unsigned key) {
    // 1 lowers the layer and stops at 0; 2 raises it and stops at kOverlayCount - 1.
    if (key == '1') g_editHeightLayer = std::max(g_editHeightLayer - 1, 0);
    else if (key == '2') g_editHeightLayer = std::min(g_editHeightLayer + 1, kOverlayCount - 1);
    else return false;
    return true;
}

// Shared by the tile and height tools. Destroy ends the program here, because those tools return
// before EditorOwnInput is reached.
bool SwallowedByTileTools(const EditorInput& in, EditorHost& host) {
    switch (in.event) {
    case EditorEvent::MouseMove:
        ShowPointerCell(in, host);
        host.Invalidate();
        return true;
    case EditorEvent::Command:
    case EditorEvent::SetFocus:
    case EditorEvent::MouseActivate:
    case EditorEvent::RightUp: return true;
    case EditorEvent::Destroy: host.EndProgram(); return true;
    default: return false;
    }
}

void TileToolKey(const EditorInput& in) {
    if (LayerKey(in.key)) return;
    switch (in.key) {
    // Here 3 raises the height and 4 lowers it, the reverse of HeightToolProc.
    case '3': g_mapWorld.AdjustLayerHeight(in.x, in.y, g_editHeightLayer, 1); break;
    case '4': g_mapWorld.AdjustLayerHeight(in.x, in.y, g_editHeightLayer, -1); break;
    case 'S': Toggle(g_tilePickerShown); break;
    // While the picker is shown, X and Z step the page; otherwise they step the tile. Both stay
    // within their ranges.
    case 'X':
        if (g_tilePickerShown)
            g_tilePickerPage = std::min(g_tilePickerPage + 1, kTilePickerPages - 1);
        else
            g_editTile = std::min(g_editTile + 1, kEditTileCount - 1);
        break;
    case 'Z':
        if (g_tilePickerShown) {
            if (g_tilePickerPage > 0) --g_tilePickerPage;
        } else if (g_editTile > 0) {
            --g_editTile;
        }
        break;
    default: break;
    }
}

void PickTile(const EditorInput& in) {
    if (!g_tilePickerShown) {
        g_mapWorld.SetBaseTile(in.x, in.y, g_editTile);
        return;
    }
    if (in.x >= 0 && in.y >= 0 && in.x < kTilePickerColumns * 16 && in.y < kTilePickerRows * 16) {
        // Example: a click at (40, 20) on page 1 picks kTilePickerPageSize + kTilePickerColumns +
        // 2. A click off the grid, or one past kEditTileCount, keeps the current tile.
        const int tile = g_tilePickerPage * kTilePickerPageSize + (in.y / 16) * kTilePickerColumns + in.x / 16;
        if (tile < kEditTileCount) g_editTile = tile;
    }
    // Any click closes the picker, whether or not it picked a tile.
    g_tilePickerShown = 0;
}

// --- The editor's own bindings ---

void OwnKey(const EditorInput& in, EditorHost& host) {
    const unsigned key = in.key;
    // F3 is handled before the map header is opened for editing.
    if (key == editkey::kF3) {
        Toggle(g_recordFrames);
        return;
    }
    MapHeader& header = g_mapWorld.EditMapHeader();
    switch (key) {
    case editkey::kSpace: g_mapWorld.OnActionKey(int(key)); break;
    case '0':
    case '1':
    case '2':
    case '3':
        header.entryFacing = int(key - '0');
        ShowEntry(host);
        break;
    case 'C': g_mapWorld.PaintEvent(in.x, in.y, 0, 0); break;
    case 'M':
        g_mapWorld.SnapCell(header.entryX, header.entryY);
        ShowEntry(host);
        break;
    case 'P': Toggle(g_editPassable); break;
    case editkey::kF2: (void)g_mapWorld.SaveMap(); break;
    case editkey::kF5:
        g_editorMode = 0;
        host.Invalidate();
        break;
    case editkey::kF6:
        // F6 and F7 act only in info modes 1 and 2. Mode 0 ignores them, and F8 cycles 0, 1, 2.
        if (g_editInfoMode == 1) g_mapWorld.PaintPassable(in.x, in.y);
        if (g_editInfoMode == 2) g_editLayer = (g_editLayer + 1) % 7;
        break;
    case editkey::kF7:
        if (g_editInfoMode == 1) {
            // The game state becomes GS_MENU before the script settings dialog opens.
            g_gameState = GS_MENU;
            host.OpenScriptSettings();
        }
        if (g_editInfoMode == 2) g_editHeight = (g_editHeight + 1) % 7;
        break;
    case editkey::kF8: g_editInfoMode = (g_editInfoMode + 1) % 3; break;
    case editkey::kF11: Toggle(g_snapWalkTarget); break;
    case editkey::kF12:
        // Hides the NPCs that are shown or shows them all, depending on the flag, and then flips
        // it.
        if (g_npcsShown)
            g_mapWorld.HideShownNpcs();
        else
            g_mapWorld.ShowAllNpcs();
        Toggle(g_npcsShown);
        break;
    default: break;
    }
}

void PickWithRightClick(const EditorInput& in, EditorHost& host) {
    int kind = -1;
    void* found = nullptr;
    g_mapWorld.FindObjectAt(in.x, in.y, kind, found);
    // The tool takes the found kind before the actor is picked. A negative kind clears the record,
    // and a failed pick puts the tool back to none.
    g_editTool = kind;
    if (kind < 0) {
        g_editRecord = nullptr;
        return;
    }
    // The dialog edits the edit copy, so that only Apply writes the record.
    g_editRecord = g_mapWorld.PickActorAt(in.x, in.y);
    if (!g_editRecord) g_editTool = kEditToolNone;
    if (g_editRecord) host.OpenObjectDialog(kind, g_editRecord);
    g_editClickCount = 0;
    ReadViewBack();
}

}  // namespace

bool EditorCommonProc(const EditorInput& in, EditorHost& host) {
    // Arrow keys are used for scrolling here, so no tool sees them. Any other key except H returns
    // false and goes on to the tool.
    if (in.event == EditorEvent::KeyDown) {
        if (ScrollView(in.key)) return true;
        if (in.key == 'H') {
            g_editTool = kEditToolHeights;
            return true;
        }
        return false;
    }
    if (in.event == EditorEvent::Notify && IsNotification(in.notification)) {
        OnNotify(in, host);
        return true;
    }
    return false;
}

bool PathToolProc(const EditorInput& in, EditorHost& host) { return ObjectToolProc(MAPOBJ_SCRIPT, in, host); }
bool PosToolProc(const EditorInput& in, EditorHost& host) { return ObjectToolProc(MAPOBJ_POS, in, host); }
bool RegionToolProc(const EditorInput& in, EditorHost& host) { return ObjectToolProc(MAPOBJ_REGION, in, host); }
bool FreePosToolProc(const EditorInput& in, EditorHost& host) { return ObjectToolProc(MAPOBJ_FREEPOS, in, host); }
bool A16ToolProc(const EditorInput& in, EditorHost& host) { return ObjectToolProc(MAPOBJ_A16, in, host); }
// The box passes kEditToolBox as its kind, which PlaceLeftDown handles in its default case.
bool BoxToolProc(const EditorInput& in, EditorHost& host) { return ObjectToolProc(kEditToolBox, in, host); }

bool TileToolProc(const EditorInput& in, EditorHost& host) {
    if (SwallowedByTileTools(in, host)) return true;
    switch (in.event) {
    // Every key is handled, whether or not the tool binds it.
    case EditorEvent::KeyDown: TileToolKey(in); return true;
    case EditorEvent::LeftUp: PickTile(in); return true;
    case EditorEvent::Paint:
        // The map view is painted with the current tile drawn under the pointer, unless the picker
        // is shown.
        if (g_tilePickerShown) {
            host.DrawTilePicker();
        } else {
            g_mapWorld.RenderEditorView(host.Surface());
            g_mapWorld.DrawTileAt(in.x, in.y, host.Surface(), g_editTile);
        }
        host.Present();
        return true;
    default: return false;
    }
}

bool HeightToolProc(const EditorInput& in, EditorHost& host) {
    if (SwallowedByTileTools(in, host)) return true;
    switch (in.event) {
    case EditorEvent::KeyDown: {
        if (LayerKey(in.key)) return true;
        const int layer = g_editHeightLayer;
        switch (in.key) {
        case '3': g_mapWorld.AdjustLayerHeight(in.x, in.y, layer, -1); break;
        case '4': g_mapWorld.AdjustLayerHeight(in.x, in.y, layer, 1); break;
        case '5': g_mapWorld.AdjustLayerHeight(in.x, in.y, layer, -100); break;
        case '6': g_mapWorld.AdjustLayerHeight(in.x, in.y, layer, 100); break;
        // G leaves the height tool and returns to no tool.
        case 'G': g_editTool = kEditToolNone; break;
        default: break;
        }
        return true;
    }
    case EditorEvent::LeftDown:
    case EditorEvent::LeftUp: return true;
    case EditorEvent::Paint:
        g_mapWorld.RenderEditorViewPlain(host.Surface(), g_editHeightLayer);
        host.Present();
        return true;
    default: return false;
    }
}

bool EditorToolInput(const EditorInput& in, EditorHost& host) {
    // kEditToolNone, or a kind of -1 left by a failed right-click pick, returns false, so
    // EditorOwnInput sees the message.
    switch (g_editTool) {
    case MAPOBJ_SCRIPT: return PathToolProc(in, host);
    case MAPOBJ_POS: return PosToolProc(in, host);
    case MAPOBJ_REGION: return RegionToolProc(in, host);
    case MAPOBJ_FREEPOS: return FreePosToolProc(in, host);
    case MAPOBJ_A16: return A16ToolProc(in, host);
    case kEditToolBox: return BoxToolProc(in, host);
    case kEditToolTiles: return TileToolProc(in, host);
    case kEditToolHeights: return HeightToolProc(in, host);
    default: return false;
    }
}

void EditorOwnInput(const EditorInput& in, EditorHost& host) {
    switch (in.event) {
    case EditorEvent::LeftUp:
        // Ctrl writes event 0 and Shift writes g_editScript + 1, so a Shift-click never writes 0.
        // A plain click paints passability instead.
        if (in.ctrl)
            g_mapWorld.PaintEvent(in.x, in.y, 0, 0);
        else if (in.shift)
            g_mapWorld.PaintEvent(in.x, in.y, g_editScript + 1, g_autoCheck);
        else
            g_mapWorld.PaintPassable(in.x, in.y);
        break;
    case EditorEvent::RightUp:
        if (in.ctrl) PickWithRightClick(in, host);
        break;
    case EditorEvent::MouseMove:
        ShowPointerCell(in, host);
        host.Invalidate();
        break;
    case EditorEvent::Paint:
        g_mapWorld.RenderEditorView(host.Surface());
        host.Present();
        break;
    case EditorEvent::Destroy: host.EndProgram(); break;
    case EditorEvent::KeyDown: OwnKey(in, host); break;
    default: break;
    }
}

bool EditorInputDispatch(const EditorInput& in, EditorHost& host) {
    if (EditorCommonProc(in, host)) return true;
    if (EditorToolInput(in, host)) return true;
    EditorOwnInput(in, host);
    // The result stays false after EditorOwnInput, so the default procedure also answers those
    // messages.
    return false;
}
