// The item and weapon dialogs: one table each, a kind (and for weapons a shape) by radio buttons,
// an icon number with its cell drawn, and the current thing added to the bag.
#include <windows.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "editor/table_edit.h"
#include "editor/win32/editor_dialog.h"
#include "editor/win32/table_dialog.h"
#include "editor/win32/table_dialogs.h"
#include "gameplay/inventory.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "gameplay/thing_texts.h"
#include "media/video.h"

// The icon images the two sheets below point at; defined outside the unnamed namespace, so they
// have external linkage.
VIDEO g_itemIcons;
VIDEO g_weaponIcons;

namespace {
// The add-to-bag button, which both procedures answer before the shared table handling sees the
// message.
constexpr int kAddToBag = 1236;

// Controls tied to item fields for the shared table dialog: texts stored with at most 19 or 59
// bytes, numbers as 4-byte unsigned values.
const RecordField kItemFields[] = {
    TEXT_FIELD(1175, ItemRecord, name, 19),      NUMBER_FIELD(1180, ItemRecord, hpValue),
    NUMBER_FIELD(1150, ItemRecord, mpValue),     NUMBER_FIELD(1151, ItemRecord, buyPrice),
    NUMBER_FIELD(1152, ItemRecord, sellPrice),   NUMBER_FIELD(1153, ItemRecord, levelLimit),
    NUMBER_FIELD(1154, ItemRecord, powerLimit),  TEXT_FIELD(1155, ItemRecord, extra, 19),
    TEXT_FIELD(1156, ItemRecord, message, 59),
};

const RecordField kWeaponFields[] = {
    TEXT_FIELD(1187, WeaponRecord, name, 19),     NUMBER_FIELD(1190, WeaponRecord, hpRecovery),
    NUMBER_FIELD(1191, WeaponRecord, mpRecovery), NUMBER_FIELD(1192, WeaponRecord, buyPrice),
    NUMBER_FIELD(1193, WeaponRecord, sellPrice),  NUMBER_FIELD(1195, WeaponRecord, levelLimit),
    NUMBER_FIELD(1196, WeaponRecord, powerLimit), NUMBER_FIELD(1157, WeaponRecord, maxAttack),
    NUMBER_FIELD(1167, WeaponRecord, minAttack),  NUMBER_FIELD(1164, WeaponRecord, defence),
    NUMBER_FIELD(1165, WeaponRecord, weight),     NUMBER_FIELD(1166, WeaponRecord, accuracy),
    NUMBER_FIELD(1168, WeaponRecord, speed),      TEXT_FIELD(1197, WeaponRecord, extra, 19),
    TEXT_FIELD(1198, WeaponRecord, message, 59),
};

// Each sheet names its VIDEO above and the file its icons come from.
IconSheet g_itemSheet{&g_itemIcons, "系統\\thing.vd", 30, 30, 20, 16, 340};
IconSheet g_weaponSheet{&g_weaponIcons, "系統\\weapon.vd", 60, 60, 10, 200, 120};

// The values are positional and must follow the order of TableDialogSpec's members; the lambda
// turns a row index into that table's record. Items give zeros where weapons give a shape control,
// a count and the shape's offset.
const TableDialogSpec kItemSpec = {
    114, kItemTablePath, "人數已滿,請聯絡程式人員", ReadItemTable, WriteItemTable, InsertItem, AppendItem, DeleteItem,
    &g_itemCount, [](int i) -> void* { return &g_items[i]; }, kItemFields, std::size(kItemFields), false,
    1170, 1171, 1172, 1174, 1173, 1001, 1064, 1242, 1168, 1181,
    1158, 8, offsetof(ItemRecord, kind), 1176, 0, 0, 0, 0,
    1179, 1177, 1178, offsetof(ItemRecord, icon), &g_itemSheet, nullptr,
};

const TableDialogSpec kWeaponSpec = {
    115, kWeaponTablePath, "資料已滿,請聯絡程式人員", ReadWeaponTable, WriteWeaponTable, InsertWeapon, AppendWeapon,
    DeleteWeapon, &g_weaponCount, [](int i) -> void* { return &g_weapons[i]; }, kWeaponFields,
    std::size(kWeaponFields), false,
    1203, 1204, 1199, 1201, 1200, 1001, 1064, 1242, 1202, 1186,
    1158, 5, offsetof(WeaponRecord, kind), 1188, 1183, 3, offsetof(WeaponRecord, shape), 1189,
    1194, 1205, 1206, offsetof(WeaponRecord, icon), &g_weaponSheet, nullptr,
};

// Per-dialog state of the shared handling; window is cleared on close, and current is the record
// the add-to-bag button uses.
TableDialogState g_item, g_weapon;

// The item's kind help and its own text lines, joined by CR LF.
void ShowItemTexts(HWND dialog) {
    // Without a current record both texts are emptied.
    const void* record = CurrentRecord(kItemSpec, g_item);
    const int item = record ? g_item.current : -1;
    SetDlgItemTextA(dialog, 1258, item >= 0 ? FormatItemKindHelp(g_items[item].kind).c_str() : "");
    ThingTextLines lines{};
    if (item >= 0) FormatItemText(item, lines);
    std::string joined;
    // At most kThingTextMaxLines lines are joined, even when count is larger.
    for (int i = 0; i < lines.count && i < kThingTextMaxLines; ++i) {
        if (i) joined += "\r\n";
        joined += lines.lines[i];
    }
    SetDlgItemTextA(dialog, 1257, joined.c_str());
}
}  // namespace

INT_PTR CALLBACK ItemDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kAddToBag && HIWORD(wParam) == BN_CLICKED) {
        // Any failure of AddItem is answered with the range message; without a current record
        // nothing happens.
        if (CurrentRecord(kItemSpec, g_item) && !AddItem(g_item.current, 0))
            EditorMessage(dialog, "背包只能放入編號0到255的物品");
        return TRUE;
    }
    const bool handled = HandleTableDialog(dialog, message, wParam, lParam, kItemSpec, g_item);
    // The texts are refreshed after the shared handling on fill, on paint and on each handled
    // command, and only in the item dialog's own window.
    if ((message == EDM_FILL || message == WM_PAINT || (handled && message == WM_COMMAND)) && g_item.window == dialog)
        ShowItemTexts(dialog);
    return handled;
}

INT_PTR CALLBACK WeaponDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kAddToBag && HIWORD(wParam) == BN_CLICKED) {
        // Only a failure past index 254 gets the message; other failures stay silent.
        if (CurrentRecord(kWeaponSpec, g_weapon) && !AddWeapon(g_weapon.current) && g_weapon.current > 254)
            EditorMessage(dialog, "武器欄只能放入編號0到254的武器");
        return TRUE;
    }
    // Weapons show no extra texts, so the shared handling's result is returned as is.
    return HandleTableDialog(dialog, message, wParam, lParam, kWeaponSpec, g_weapon);
}

void OpenItemDialog(HINSTANCE instance, HWND owner) { OpenTableDialog(kItemSpec, g_item, instance, owner, ItemDlgProc); }
void OpenWeaponDialog(HINSTANCE instance, HWND owner) {
    OpenTableDialog(kWeaponSpec, g_weapon, instance, owner, WeaponDlgProc);
}
// CloseEditorDialog also clears the state's window, so ItemDialogWindow then returns null.
void CloseItemDialog() { CloseEditorDialog(g_item.window); }
void CloseWeaponDialog() { CloseEditorDialog(g_weapon.window); }
HWND ItemDialogWindow() { return g_item.window; }
HWND WeaponDialogWindow() { return g_weapon.window; }
