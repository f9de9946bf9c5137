// The save and load dialog: a free name saved with the game's own writer, a listed file loaded
// with its reader; the frame ticks rest while it is open.
#include "editor/win32/save_dialog.h"

#include <cstdio>
#include <string>

#include "editor/save_name.h"
#include "editor/win32/editor_dialog.h"
#include "gameplay/save_failure_texts.h"
#include "gameplay/saved_game.h"
#include "world/game_state.h"
#include "world/win32/file_list.h"

namespace {
// Control IDs of the save dialog.
enum : int { kName = 1250, kFiles = 1251, kSave = 1252, kLoad = 1253 };
constexpr int kListedSaves = 100;

HWND g_saveWnd = nullptr;
// Save file names found by ListFiles, at most kListedSaves of them; the combo rows follow the same
// order.
char g_savedNames[kListedSaves][kListedNameSize];
int g_savedNameCount = 0;
// Counts openings for the default name shown in the name box: the first opening gives suffix 0,
// the next 1.
int g_openings = 0;

void Save(HWND dialog) {
    // Room for one character past kSaveNameMax plus the terminator.
    char name[kSaveNameMax + 2] = {};
    GetDlgItemTextA(dialog, kName, name, sizeof name);
    if (!IsSaveName(name)) {
        EditorMessage(dialog, "存檔名稱不可含有 \\ / : * ? \" < > | ,長度也有限制");
        return;
    }
    char question[300];
    std::snprintf(question, sizeof question, "儲存%s\\%s.sav", "save", name);
    if (EditorAsk(dialog, question)) {
        // The path has no extension, while the question shows ".sav".
        const std::string path = std::string("save\\") + name;
        SaveFailure failure = SaveFailure::kNone;
        if (!SaveGame(path.c_str(), &failure)) {
            std::snprintf(question, sizeof question, "%s.sav 未儲存,檔案未變更\n%s", path.c_str(),
                          SaveFailureReason(failure));
            EditorMessage(dialog, question);
        } else if (failure == SaveFailure::kPictureNotWritten) {
            std::snprintf(question, sizeof question, "%s.sav 已儲存,%s.vd 無法寫入", path.c_str(), path.c_str());
            EditorMessage(dialog, question);
        }
    }
    // Reached whether the user confirmed, declined or the save failed; only a name that IsSaveName
    // rejects keeps the dialog open.
    CloseSaveDialog();
}

void Load(HWND dialog) {
    const int chosen = ComboSelection(dialog, kFiles, g_savedNameCount);
    // With no file chosen the dialog stays open; after any load attempt it closes.
    if (chosen < 0) return;
    const std::string path = std::string("save\\") + g_savedNames[chosen];
    LoadFailure failure = LoadFailure::kNone;
    if (!LoadGame(path.c_str(), &failure)) {
        char text[300];
        std::snprintf(text, sizeof text, "%s 無法載入\n%s", path.c_str(), LoadFailureReason(failure));
        EditorMessage(dialog, text);
    }
    CloseSaveDialog();
}
}  // namespace

INT_PTR CALLBACK SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            if (LOWORD(wParam) == kSave) Save(dialog);
            else if (LOWORD(wParam) == kLoad) Load(dialog);
            else return FALSE;
            return TRUE;
        case WM_CLOSE: CloseSaveDialog(); return TRUE;
        case WM_DESTROY:
            // However the dialog goes, the frame ticks come back.
            g_ticksEnabled = 1;
            // Cleared only when the window being destroyed is the current one.
            if (g_saveWnd == dialog) g_saveWnd = nullptr;
            return FALSE;
        default: return FALSE;
    }
}

void OpenSaveDialog(HINSTANCE instance, HWND owner) {
    CloseSaveDialog();
    g_saveWnd = CreateEditorDialog(instance, 120, owner, SaveDlgProc);
    if (!g_saveWnd) return;
    // Listed before the combo is filled; kListedSaves limits how many saves are listed.
    g_savedNameCount = ListFiles("save", "*.sav", g_savedNames, kListedSaves);
    char name[32];
    std::snprintf(name, sizeof name, "進度%d", g_openings++);
    SetDlgItemTextA(g_saveWnd, kName, name);
    SendDlgItemMessageA(g_saveWnd, kFiles, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < g_savedNameCount; ++i) SendDlgItemMessageA(g_saveWnd, kFiles, CB_ADDSTRING, 0, LPARAM(g_savedNames[i]));
    ShowWindow(g_saveWnd, SW_SHOW);
    // Ticks are stopped only after the dialog is shown, and WM_DESTROY turns them back on.
    g_ticksEnabled = 0;
}

void CloseSaveDialog() { CloseEditorDialog(g_saveWnd); }
HWND SaveDialogWindow() { return g_saveWnd; }
