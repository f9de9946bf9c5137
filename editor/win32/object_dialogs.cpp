// The map-object dialogs, one table of controls per kind.
#include "editor/win32/object_dialogs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "editor/map_object_tables.h"
#include "editor/win32/editor_dialog.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "world/editor_input.h"
#include "world/map_file.h"
#include "world/map_records.h"
#include "world/script_files.h"

namespace {
// Buttons shared by every object dialog; each one only sends a notice to the editor.
enum : int { kApply = 1001, kCancel = 1064, kDelete = 1065, kPreview = 1088 };
// The treasure-box dialog's item/weapon radio pair and its list of names.
enum : int { kBoxItems = 1152, kBoxWeapons = 1153, kBoxNames = 1244 };

// One kind's dialog: its controls and where its record keeps the name, script and picture file.
struct ObjectDialogSpec {
    int kind;
    // Dialog template passed to CreateEditorDialog.
    int templateId;
    int nameId, scriptId, pictureId;  // 0 when the dialog has none
    // Chooses the A16 picture table instead of the NPC one, both for filling the picture combo and
    // for looking up a record's file.
    bool a16Pictures;
    // Byte offsets into the record: at scriptOffset an int32 script index read with IntAt, and at
    // fileOffset a char array fileSize bytes long holding the picture file name.
    size_t scriptOffset, fileOffset, fileSize;
    const RecordField* fields;  // numbers, shown and stored
    size_t fieldCount;
    const RecordField* shown;   // shown only
    size_t shownCount;
};

// The SCRIPT dialog stores only facing; its start cell and path fields are shown but never written
// back.
const RecordField kScriptFields[] = {SIGNED_FIELD(1243, ScriptObject, facing)};
const RecordField kScriptShown[] = {
    SIGNED_FIELD(1021, ScriptObject, startX), SIGNED_FIELD(1022, ScriptObject, startY),
    SIGNED_FIELD(1015, ScriptObject, pathIndex), SIGNED_FIELD(1016, ScriptObject, pathCount),
};
const RecordField kPosFields[] = {SIGNED_FIELD(1038, PosObject, cellX), SIGNED_FIELD(1039, PosObject, cellY)};
const RecordField kRegionFields[] = {
    SIGNED_FIELD(1033, RegionObject, startX), SIGNED_FIELD(1034, RegionObject, startY),
    SIGNED_FIELD(1023, RegionObject, left),   SIGNED_FIELD(1024, RegionObject, top),
    SIGNED_FIELD(1025, RegionObject, right),  SIGNED_FIELD(1026, RegionObject, bottom),
    SIGNED_FIELD(1027, RegionObject, facing),
};
const RecordField kFreePosFields[] = {
    SIGNED_FIELD(1046, FreePosObject, cellX),   SIGNED_FIELD(1047, FreePosObject, cellY),
    SIGNED_FIELD(1040, FreePosObject, offsetX), SIGNED_FIELD(1041, FreePosObject, offsetY),
    SIGNED_FIELD(1043, FreePosObject, facing),  SIGNED_FIELD(1044, FreePosObject, animate),
};
const RecordField kA16Fields[] = {
    SIGNED_FIELD(1048, A16Object, cellX),   SIGNED_FIELD(1049, A16Object, cellY),
    SIGNED_FIELD(1053, A16Object, manX),    SIGNED_FIELD(1054, A16Object, manY),
    SIGNED_FIELD(1055, A16Object, offsetX), SIGNED_FIELD(1056, A16Object, offsetY),
};
const RecordField kBoxFields[] = {
    SIGNED_FIELD(1245, TreasureBox, cellX), SIGNED_FIELD(1246, TreasureBox, cellY),
    SIGNED_FIELD(1247, TreasureBox, count),
};

// Every record type used here needs a member named script; the name is read and written at offset
// 0 of the record, in up to 20 bytes.
#define OBJECT_DIALOG(kind, id, nameId, scriptId, pictureId, a16, Record, fileMember, fields, shown, shownCount) \
    ObjectDialogSpec{kind, id, nameId, scriptId, pictureId, a16, offsetof(Record, script),                         \
                     offsetof(Record, fileMember), sizeof(Record::fileMember), fields, std::size(fields), shown,     \
                     shownCount}

// The box entry is built by hand: it has no name, script or picture controls, so those IDs and
// offsets are 0 and unused.
const ObjectDialogSpec kSpecs[] = {
    OBJECT_DIALOG(0, 101, 1011, 1058, 1059, false, ScriptObject, image, kScriptFields, kScriptShown, std::size(kScriptShown)),
    OBJECT_DIALOG(1, 108, 1035, 1061, 1060, false, PosObject, image, kPosFields, nullptr, 0),
    OBJECT_DIALOG(2, 107, 1028, 1063, 1062, false, RegionObject, image, kRegionFields, nullptr, 0),
    OBJECT_DIALOG(3, 109, 1042, 1068, 1067, false, FreePosObject, image, kFreePosFields, nullptr, 0),
    OBJECT_DIALOG(4, 110, 1050, 1052, 1051, true, A16Object, file, kA16Fields, nullptr, 0),
    ObjectDialogSpec{100, 119, 0, 0, 0, false, 0, 0, 0, kBoxFields, std::size(kBoxFields), nullptr, 0},
};

struct ObjectDialog {
    HWND window = nullptr;
    const ObjectDialogSpec* spec = nullptr;
    // Record last given or shown; a SCRIPT name edit is written into it on focus loss, outside
    // Store.
    void* remembered = nullptr;
    int weaponFlag = 0;  // the box dialog's list: 0 items, 1 weapons
    // Row in the box's name list, taken from the record by Show and selected by FillBoxNames.
    int boxNumber = 0;
    bool filling = false;
} g_object;

// Linear search; returns null for kinds with no entry, such as -1.
const ObjectDialogSpec* SpecOf(int kind) {
    for (const ObjectDialogSpec& s : kSpecs)
        if (s.kind == kind) return &s;
    return nullptr;
}

// memcpy reads the int32 at any byte offset without alignment or aliasing trouble.
int32_t IntAt(const void* record, size_t offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}

int PictureCount(const ObjectDialogSpec& s) { return s.a16Pictures ? g_a16ImageCount : g_npcImageCount; }
const char* PictureFile(const ObjectDialogSpec& s, int row) {
    return s.a16Pictures ? g_a16Images[row].file : g_npcImages[row].file;
}
// Clamps the script count into 0..kScriptCount for combo selection checks.
int Scripts() { return g_scriptCount < 0 ? 0 : (g_scriptCount > kScriptCount ? kScriptCount : g_scriptCount); }

int BoxTableCount() { return g_object.weaponFlag ? g_weaponCount : g_itemCount; }

void FillBoxNames(HWND dialog) {
    CheckRadioButton(dialog, kBoxItems, kBoxWeapons, g_object.weaponFlag ? kBoxWeapons : kBoxItems);
    SendDlgItemMessageA(dialog, kBoxNames, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < BoxTableCount(); ++i) {
        // 21 bytes hold the 20 copied from the table plus a terminator, so a name that fills all
        // 20 bytes is still ended.
        char name[21] = {};
        std::memcpy(name, g_object.weaponFlag ? g_weapons[i].name : g_items[i].name, 20);
        SendDlgItemMessageA(dialog, kBoxNames, LB_ADDSTRING, 0, LPARAM(name));
    }
    // Selects row boxNumber in whichever table the radio buttons chose.
    SendDlgItemMessageA(dialog, kBoxNames, LB_SETCURSEL, WPARAM(g_object.boxNumber), 0);
}

void Fill(HWND dialog, const ObjectDialogSpec& s) {
    if (s.kind == 100) {
        FillBoxNames(dialog);
        return;
    }
    // The picture combo first selects the current global image index; Show replaces that choice
    // when a record is given.
    FillScriptNames(dialog, s.scriptId);
    SendDlgItemMessageA(dialog, s.pictureId, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < PictureCount(s); ++i) SendDlgItemMessageA(dialog, s.pictureId, CB_ADDSTRING, 0, LPARAM(PictureFile(s, i)));
    SendDlgItemMessageA(dialog, s.pictureId, CB_SETCURSEL, WPARAM(s.a16Pictures ? g_a16ImageIndex : g_npcImageIndex), 0);
}

// The SCRIPT object's path as the cells it reaches.
void ShowPath(HWND dialog, const ScriptObject& o) {
    SendDlgItemMessageA(dialog, 1012, LB_RESETCONTENT, 0, 0);
    // Path entries are steps relative to the previous cell: start (10,5) with steps (+1,0) and
    // (0,-2) lists (11,5) then (11,3).
    int x = o.startX, y = o.startY;
    // The count is capped at kPathPointCount, and a count of zero or less lists nothing.
    const int points = o.pathCount < kPathPointCount ? o.pathCount : kPathPointCount;
    for (int i = 0; i < points; ++i) {
        x += o.path[i].dx;
        y += o.path[i].dy;
        char cell[32];
        std::snprintf(cell, sizeof cell, "(%3d,%3d)", x, y);
        SendDlgItemMessageA(dialog, 1012, LB_ADDSTRING, 0, LPARAM(cell));
    }
}

void Show(HWND dialog, const ObjectDialogSpec& s, void* record) {
    // Remembered even when null, so later SCRIPT name edits then write nowhere.
    g_object.remembered = record;
    if (!record) return;
    g_object.filling = true;
    if (s.kind == 100) {
        const TreasureBox& box = *static_cast<const TreasureBox*>(record);
        // Any nonzero weaponFlag becomes 1, the value the radio buttons and BoxTableCount expect.
        g_object.weaponFlag = box.weaponFlag ? 1 : 0;
        g_object.boxNumber = box.number;
        FillBoxNames(dialog);
    } else {
        const int script = IntAt(record, s.scriptOffset);
        // A script index outside 0..Scripts()-1 sends -1, which leaves the combo with no
        // selection.
        SendDlgItemMessageA(dialog, s.scriptId, CB_SETCURSEL, WPARAM(script >= 0 && script < Scripts() ? script : -1), 0);
        char file[64] = {};
        std::memcpy(file, static_cast<const char*>(record) + s.fileOffset, s.fileSize);
        // The file name is copied into a zeroed buffer and then looked up by name; the row found
        // is passed to CB_SETCURSEL as it is.
        const int row = s.a16Pictures ? FindA16Image(file) : FindNpcImage(file);
        SendDlgItemMessageA(dialog, s.pictureId, CB_SETCURSEL, WPARAM(row), 0);
        ShowTextField(dialog, s.nameId, static_cast<const char*>(record), 20);
        if (s.shown) ShowRecordFields(dialog, record, s.shown, s.shownCount);
        if (s.kind == 0) ShowPath(dialog, *static_cast<const ScriptObject*>(record));
    }
    // Runs for every kind, box included, while filling is still set.
    ShowRecordFields(dialog, record, s.fields, s.fieldCount);
    g_object.filling = false;
}

// Whether the map's reader takes the record (kind 0 to 4, or 100 a box).
bool TakenByTheReader(int kind, const void* record) {
    return kind == 100 ? IsBoxCellInReach(*static_cast<const TreasureBox*>(record))
                       : CheckObjectRecord(kind, record) == ObjectFileError::None;
}

// Stores the number of field f; one the reader would refuse in the record is not taken: the field
// keeps its value and the control shows it again.
void StoreNumberField(HWND dialog, int kind, void* record, const RecordField& f) {
    char* at = static_cast<char*>(record) + f.offset;
    char kept[sizeof(int32_t)];
    std::memcpy(kept, at, f.numberBytes);
    StoreRecordField(dialog, record, &f, 1, f.control);
    if (TakenByTheReader(kind, record)) return;
    std::memcpy(at, kept, f.numberBytes);
    ShowRecordFields(dialog, record, &f, 1);
}

// Numbers are stored one by one in table order, each checked against the record with the earlier
// ones already stored; the box's list choice and radio state follow, while other kinds take
// script, picture and name.
void Store(HWND dialog, const ObjectDialogSpec& s, void* record) {
    if (!record) return;
    char* base = static_cast<char*>(record);
    for (size_t i = 0; i < s.fieldCount; ++i) StoreNumberField(dialog, s.kind, record, s.fields[i]);
    if (s.kind == 100) {
        TreasureBox& box = *static_cast<TreasureBox*>(record);
        box.weaponFlag = int16_t(g_object.weaponFlag);
        const int chosen = ListSelection(dialog, kBoxNames, BoxTableCount());
        // With no list selection the box keeps its number.
        if (chosen >= 0) box.number = chosen;
        return;
    }
    const int script = ComboSelection(dialog, s.scriptId, Scripts());
    // Written only for a valid combo selection; otherwise the record keeps its script index.
    if (script >= 0) std::memcpy(base + s.scriptOffset, &script, sizeof script);
    const int row = ComboSelection(dialog, s.pictureId, PictureCount(s));
    if (row >= 0) {
        const char* file = PictureFile(s, row);
        // The file name must fit with its terminator: with fileSize 16, names of up to 15
        // characters are stored zero-padded, and longer ones only bring a message while the record
        // keeps its old file.
        if (std::strlen(file) < s.fileSize) {
            std::memset(base + s.fileOffset, 0, s.fileSize);
            std::memcpy(base + s.fileOffset, file, std::strlen(file));
        } else {
            char text[120];
            std::snprintf(text, sizeof text, "圖檔名稱 %s 太長,物件只能存放 %d 個字元", file, int(s.fileSize) - 1);
            EditorMessage(dialog, text);
        }
    }
    ReadTextField(dialog, s.nameId, base, 20, 19);
    if (s.kind == 2) {
        RegionObject& r = *static_cast<RegionObject*>(record);
        // Each store sets the REGION record's reserved fields to zero.
        r.reserved1 = 0;
        r.reserved2 = 0;
    }
}

void Close() {
    CloseEditorDialog(g_object.window);
    // Clearing spec makes MapObjectDlgProc ignore any later message for the old window.
    g_object.spec = nullptr;
    g_object.remembered = nullptr;
}
}  // namespace

INT_PTR CALLBACK MapObjectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const ObjectDialogSpec* s = g_object.spec;
    // Messages for any window but the current dialog, or those arriving after Close, go to default
    // handling.
    if (!s || dialog != g_object.window) return FALSE;
    switch (message) {
        case EDM_FILL:
            // A fill without a record, as from a radio click, keeps the remembered record.
            if (lParam) g_object.remembered = reinterpret_cast<void*>(lParam);
            Fill(dialog, *s);
            return TRUE;
        case EDM_SHOW: Show(dialog, *s, reinterpret_cast<void*>(lParam)); return TRUE;
        case EDM_STORE: Store(dialog, *s, reinterpret_cast<void*>(lParam)); return TRUE;
        case WM_COMMAND: break;
        default: return FALSE;
    }
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // Only the SCRIPT dialog writes its name straight into the remembered record, and only on
    // focus loss outside Show.
    if (s->kind == 0 && id == s->nameId && code == EN_KILLFOCUS && !g_object.filling && g_object.remembered) {
        ReadTextField(dialog, id, static_cast<char*>(g_object.remembered), 20, 19);
        return TRUE;
    }
    if (code != BN_CLICKED) return FALSE;
    switch (id) {
        case kApply: NotifyEditor(EDN_APPLY); return TRUE;
        case kCancel: NotifyEditor(EDN_CANCEL); return TRUE;
        case kDelete: NotifyEditor(EDN_DELETE); return TRUE;
        case kPreview: NotifyEditor(EDN_PREVIEW); return TRUE;
        case kBoxItems:
        case kBoxWeapons:
            if (s->kind != 100) return FALSE;
            // Switching tables keeps boxNumber, so the refilled list selects the same row number
            // in the other table.
            g_object.weaponFlag = id == kBoxWeapons;
            SendMessageA(dialog, EDM_FILL, 0, 0);
            InvalidateRect(dialog, nullptr, TRUE);
            return TRUE;
        default: return FALSE;
    }
}

int OpenMapObjectDialog(HINSTANCE instance, HWND owner, int kind, void* record) {
    // The kind is checked before Close, so an unknown kind leaves the open dialog as it is.
    const ObjectDialogSpec* s = SpecOf(kind);
    if (!s) return 0;
    Close();
    g_object.spec = s;
    g_object.remembered = record;
    g_object.window = CreateEditorDialog(instance, s->templateId, owner, MapObjectDlgProc);
    if (!g_object.window) {
        g_object.spec = nullptr;
        return 0;
    }
    // Tables are read after the window exists and before EDM_FILL, so the picture combo is filled
    // from them.
    ReadMapObjectTables();
    SendMessageA(g_object.window, EDM_FILL, 0, LPARAM(record));
    if (record) SendMessageA(g_object.window, EDM_SHOW, 0, LPARAM(record));
    ShowWindow(g_object.window, SW_SHOWNOACTIVATE);
    return 1;
}

int OpenPathObjectDialog(HINSTANCE instance, HWND owner) { return OpenMapObjectDialog(instance, owner, 0, nullptr); }

int SendObjectDialog(void* record) {
    if (!g_object.window) return 0;
    SendMessageA(g_object.window, EDM_SHOW, 0, LPARAM(record));
    return 1;
}

int StoreObjectDialog(void* record) {
    if (!g_object.window) return 0;
    SendMessageA(g_object.window, EDM_STORE, 0, LPARAM(record));
    return 1;
}

int ObjectDialogNoOperation() { return 1; }

void CloseMapObjectDialog(void* record) {
    // Stores while the controls still exist, before Close destroys them.
    if (record) StoreObjectDialog(record);
    Close();
}

HWND MapObjectDialogWindow() { return g_object.window; }
