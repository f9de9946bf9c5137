// The map-object panel.
#include "editor/win32/map_object_panel.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/big5.h"
#include "editor/loaded_map_notifier.h"
#include "editor/map_object_tables.h"
#include "editor/panel_texts.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/map_file_controls.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/map_file_names.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/stage.h"

namespace {
enum : int {
    kFirstList = 1070, kFirstEdit = 1001, kObjectFile = 1087, kFolder = 1095, kMaps = 1089, kLoad = 1094,
    kSaveMap = 1088, kSaveObjects = 1086, kScripts = 1090, kNpcRows = 1092, kA16Rows = 1093, kAutoCheck = 1208,
    kOddPoints = 1101, kEvenPoints = 1102, kAnyPoint = 1103, kFirstBrush = 1249, kBrushCells = 16,
    kCellReadout = 1097, kEntryReadout = 1248, kQuit = 1085,
};
// Object kind of row k; row k's list, edit button and new button are kFirstList + k, kFirstEdit +
// k and kNewButtons[k].
constexpr int kKinds[6] = {0, 1, 2, 3, 4, 100};
constexpr int kNewButtons[6] = {1076, 1078, 1080, 1082, 1084, 1096};
// At most 60 labels are listed for each kind; g_labelCounts keeps the listed count, which is the
// limit for that row's selection.
constexpr int kListedLabels = 60;

HWND g_panelWnd = nullptr;
int g_labelCounts[6] = {};

// Relists the labels of all six kinds from the world.
void FillLists(HWND dialog) {
    for (int k = 0; k < 6; ++k) {
        char labels[kListedLabels][20] = {};
        int count = 0;
        g_mapWorld.ListLabels(kKinds[k], labels, count);
        // A count of 75 becomes 60, and a negative one becomes 0.
        count = count < 0 ? 0 : (count > kListedLabels ? kListedLabels : count);
        g_labelCounts[k] = count;
        const int list = kFirstList + k;
        SendDlgItemMessageA(dialog, list, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // Forces each 20-byte label to end inside its row.
            labels[i][19] = 0;
            SendDlgItemMessageA(dialog, list, CB_ADDSTRING, 0, LPARAM(labels[i]));
        }
    }
}

// The object file is named after the loaded map with ".npc": a map named town shows town.npc.
void ShowObjectFileName(HWND dialog) {
    char folder[kMapFolderSize], name[kMapPathSize], file[kMapPathSize + 8];
    SplitMapPath(folder, sizeof folder, name, sizeof name);
    std::snprintf(file, sizeof file, "%s.npc", name);
    SetDlgItemTextA(dialog, kObjectFile, file);
}

// Each row reads "name(file)"; the stored index is selected again, and an index with no row leaves
// the combo without a selection.
void FillPictureRows(HWND dialog) {
    SendDlgItemMessageA(dialog, kNpcRows, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_npcImageCount; ++i) {
        char row[80];
        std::snprintf(row, sizeof row, "%s(%s)", g_npcImages[i].name, g_npcImages[i].file);
        SendDlgItemMessageA(dialog, kNpcRows, CB_ADDSTRING, 0, LPARAM(row));
    }
    SendDlgItemMessageA(dialog, kNpcRows, CB_SETCURSEL, WPARAM(g_npcImageIndex), 0);
    SendDlgItemMessageA(dialog, kA16Rows, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_a16ImageCount; ++i) {
        char row[80];
        std::snprintf(row, sizeof row, "%s(%s)", g_a16Images[i].name, g_a16Images[i].file);
        SendDlgItemMessageA(dialog, kA16Rows, CB_ADDSTRING, 0, LPARAM(row));
    }
    SendDlgItemMessageA(dialog, kA16Rows, CB_SETCURSEL, WPARAM(g_a16ImageIndex), 0);
}

// Fills every control from the world and the tables; the radio buttons always start at the
// any-point choice.
void Fill(HWND dialog) {
    FillLists(dialog);
    const int32_t* brush = g_mapWorld.GetBrushMask();
    for (int k = 0; k < kBrushCells; ++k) CheckDlgButton(dialog, kFirstBrush + k, brush[k] ? BST_CHECKED : BST_UNCHECKED);
    ShowObjectFileName(dialog);
    ShowMapFolder(dialog, kFolder, kMaps);
    FillScriptNames(dialog, kScripts);
    FillPictureRows(dialog);
    CheckRadioButton(dialog, kOddPoints, kAnyPoint, kAnyPoint);
    CheckDlgButton(dialog, kAutoCheck, g_autoCheck ? BST_CHECKED : BST_UNCHECKED);
}

// Copies a picture file into an object's file field: false, with a message, when it does not fit.
bool PutFile(HWND dialog, char* field, size_t size, const char* file) {
    // The file needs room for its ending zero: a field of 13 bytes takes at most 12 characters.
    if (std::strlen(file) >= size) {
        char text[120];
        std::snprintf(text, sizeof text, "圖檔名稱 %s 太長,物件只能存放 %d 個字元", file, int(size) - 1);
        EditorMessage(dialog, text);
        return false;
    }
    // The whole field is zeroed first, so the bytes after the name stay zero.
    std::memset(field, 0, size);
    std::memcpy(field, file, std::strlen(file));
    return true;
}

// A new object of kind k (index into kKinds), named and pictured after the chosen rows.
void NewObject(HWND dialog, int k) {
    const int kind = kKinds[k];
    // Each selection is -1 when nothing valid is chosen, and that part is then left as the world
    // made it.
    const int script = ComboSelection(dialog, kScripts, kScriptCount);
    const int npcRow = ComboSelection(dialog, kNpcRows, g_npcImageCount);
    const int a16Row = ComboSelection(dialog, kA16Rows, g_a16ImageCount);
    static const size_t kFileSizes[5] = {sizeof(ScriptObject::image), sizeof(PosObject::image), sizeof(RegionObject::image),
                                         sizeof(FreePosObject::image), sizeof(A16Object::file)};
    // A picture that cannot go into the object refuses the object before it is made.
    const char* picture = kind <= 3 && npcRow >= 0 ? g_npcImages[npcRow].file
                          : kind == 4 && a16Row >= 0 ? g_a16Images[a16Row].file
                                                     : nullptr;
    // Checked before the world makes the object, so no half-set object is left; PutFile is called
    // only for its message and returns before it writes the scratch buffer. Kind 100 has no
    // picture, so kFileSizes is not read for it.
    if (picture && std::strlen(picture) >= kFileSizes[kind]) {
        char unused[64];
        PutFile(dialog, unused, kFileSizes[kind], picture);
        return;
    }
    int index = -1;
    void* record = g_mapWorld.NewObject(kind, index);
    if (!record) {
        MessageBeep(MB_OK);  // the kind is full
        return;
    }
    static const char* const kSuffixes[4] = {"_多點", "_定點", "_區域", "_F定點"};
    // For kinds 0 to 3 the casts take the name as the record's first 20 bytes and the picture file
    // as the bytes from offset 20.
    char* base = static_cast<char*>(record);
    if (kind <= 3 && npcRow >= 0) {
        NewObjectName(g_npcImages[npcRow].name, kSuffixes[kind], *reinterpret_cast<char(*)[20]>(base));
        PutFile(dialog, base + 20, kFileSizes[kind], g_npcImages[npcRow].file);
    }
    switch (kind) {
        case 0: {
            ScriptObject& o = *static_cast<ScriptObject*>(record);
            // The script is set only when one is chosen; otherwise the record keeps the script the
            // world gave it.
            if (script >= 0) o.script = script;
            o.facing = 0;
            o.reserved2 = 0;
            break;
        }
        case 1:
            if (script >= 0) static_cast<PosObject*>(record)->script = script;
            break;
        case 2: {
            RegionObject& o = *static_cast<RegionObject*>(record);
            if (script >= 0) o.script = script;
            o.facing = 0;
            o.reserved1 = 0;
            o.reserved2 = 0;
            break;
        }
        case 3: {
            FreePosObject& o = *static_cast<FreePosObject*>(record);
            if (script >= 0) o.script = script;
            o.facing = 0;
            o.animate = 0;
            break;
        }
        case 4: {
            A16Object& o = *static_cast<A16Object*>(record);
            if (script >= 0) o.script = script;
            if (a16Row >= 0) {
                CopyBig5Field(o.name, sizeof o.name, g_a16Images[a16Row].name);
                PutFile(dialog, o.file, sizeof o.file, g_a16Images[a16Row].file);
            }
            break;
        }
        default: break;
    }
    // Selects the new object in the editor, then sets up the edited walker.
    NotifyEditor(EDN_SELECT, WPARAM(kind), LPARAM(index));
    g_mapWorld.SetupEditedWalker();
}

// After every map load: the loaded map's objects, its object file, the folder and the map chosen.
void ShowLoadedMapInPanel() {
    if (!g_panelWnd) return;
    FillLists(g_panelWnd);
    ShowObjectFileName(g_panelWnd);
    ShowLoadedMapName(g_panelWnd, kFolder, kMaps);
    InvalidateRect(g_panelWnd, nullptr, TRUE);
}

// Works from the texts in the controls rather than from g_mapPath, so a folder or name typed by
// hand is checked before anything is written.
void SaveObjectFiles(HWND dialog) {
    char file[kMapPathSize + 8] = {}, folder[kMapFolderSize] = {};
    GetDlgItemTextA(dialog, kObjectFile, file, sizeof file);
    GetDlgItemTextA(dialog, kFolder, folder, sizeof folder);
    // The name is the field's text without its ".npc".
    const size_t n = std::strlen(file);
    // The suffix is matched without case: "town.NPC" leaves "town".
    if (n >= 4 && Big5EqualNoCase(file + n - 4, ".npc")) file[n - 4] = 0;
    // An empty name or folder returns without a message.
    if (!file[0] || !folder[0]) return;
    // The world holds the loaded map's objects: they go under its object file or nowhere.
    const std::string mismatch = ObjectFileMismatch(folder, file, g_mapPath);
    if (!mismatch.empty()) {
        EditorMessage(dialog, mismatch.c_str());
        return;
    }
    char question[kMapFolderSize + kMapPathSize + 16];
    std::snprintf(question, sizeof question, "儲存%s\\%s", folder, file);
    // A file that could not be written is named by its error box instead.
    if (EditorAsk(dialog, question) && g_mapWorld.SaveNpcFiles(folder, file)) EditorMessage(dialog, "儲存完畢");
}

void Click(HWND dialog, int id) {
    // Row buttons come first: an edit button selects the listed object, and a new button makes
    // one.
    for (int k = 0; k < 6; ++k) {
        if (id == kFirstEdit + k) {
            const int index = ComboSelection(dialog, kFirstList + k, g_labelCounts[k]);
            if (index >= 0) NotifyEditor(EDN_SELECT, WPARAM(kKinds[k]), LPARAM(index));
            return;
        }
        if (id == kNewButtons[k]) {
            NewObject(dialog, k);
            return;
        }
    }
    if (id >= kFirstBrush && id < kFirstBrush + kBrushCells) {
        // The check is written straight into the world's brush mask.
        g_mapWorld.GetBrushMask()[id - kFirstBrush] = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        return;
    }
    switch (id) {
        // The panel refreshes itself through ShowLoadedMapInPanel, so this case repaints nothing.
        case kLoad: LoadChosenMap(dialog, kMaps); return;  // the load shows itself (ShowLoadedMapInPanel)
        case kSaveMap: AskAndSaveMap(dialog); return;
        case kSaveObjects: SaveObjectFiles(dialog); return;
        case kAutoCheck: g_autoCheck = IsDlgButtonChecked(dialog, kAutoCheck) == BST_CHECKED; return;
        // Odd points set 1, even points 2, any point 0.
        case kOddPoints: g_pointType = 1; return;
        case kEvenPoints: g_pointType = 2; return;
        case kAnyPoint: g_pointType = 0; return;
        case kQuit: PostQuitMessage(0); return;
        default: return;
    }
}
}  // namespace

INT_PTR CALLBACK MapObjectPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case EDM_FILL: Fill(dialog); return TRUE;
        case EDM_REFRESH:
            FillLists(dialog);
            InvalidateRect(dialog, nullptr, TRUE);
            return TRUE;
        case EDM_STORE: return TRUE;
        case WM_DESTROY:
            if (g_panelWnd == dialog) g_panelWnd = nullptr;
            return FALSE;
        case WM_COMMAND: break;
        default: return FALSE;
    }
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // A selection change only records the chosen script or picture row; an out-of-range selection
    // keeps the old value.
    if (code == CBN_SELCHANGE) {
        if (id == kScripts) {
            const int chosen = ComboSelection(dialog, kScripts, kScriptCount);
            if (chosen >= 0) g_editScript = chosen;
        } else if (id == kNpcRows || id == kA16Rows) {
            const int chosen = ComboSelection(dialog, id, id == kNpcRows ? g_npcImageCount : g_a16ImageCount);
            if (chosen >= 0) (id == kNpcRows ? g_npcImageIndex : g_a16ImageIndex) = chosen;
        }
        return TRUE;
    }
    if (code != BN_CLICKED) return FALSE;
    Click(dialog, id);
    return TRUE;
}

void OpenMapObjectPanel(HINSTANCE instance, HWND owner) {
    // A second opening leaves the existing panel as it is.
    if (g_panelWnd) return;
    TellOnMapLoad(ShowLoadedMapInPanel);
    ReadMapObjectTables();
    // Made after the tables are read, since filling lists their picture rows.
    g_panelWnd = CreateEditorDialog(instance, 121, owner, MapObjectPanelProc);
    if (!g_panelWnd) return;
    SendMessageA(g_panelWnd, EDM_FILL, 0, 0);
    ShowWindow(g_panelWnd, SW_SHOWNOACTIVATE);
}

void CloseMapObjectPanel() { CloseEditorDialog(g_panelWnd); }

// Returns 1 when a panel was refreshed and 0 when none is open.
int RefreshMapObjectPanel() {
    if (!g_panelWnd) return 0;
    SendMessageA(g_panelWnd, EDM_REFRESH, 0, 0);
    return 1;
}

// Also refreshes the entry-point readout from the map header, and returns that readout's result.
int ShowCellReadout(int event, int x, int y) {
    if (!g_panelWnd) return 0;
    SetDlgItemTextA(g_panelWnd, kCellReadout, CellReadout(event, x, y).c_str());
    const MapHeader& h = g_mapWorld.GetMapHeader();
    return ShowEntryPointReadout(h.entryX, h.entryY, h.entryFacing);
}

// Returns 0 without a panel, so callers can tell whether anything was shown.
int ShowEntryPointReadout(int x, int y, int facing) {
    if (!g_panelWnd) return 0;
    SetDlgItemTextA(g_panelWnd, kEntryReadout, EntryPointReadout(x, y, facing).c_str());
    return 1;
}

HWND MapObjectPanelWindow() { return g_panelWnd; }
