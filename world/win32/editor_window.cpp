// EditorWndProc, the main window's procedure of the walking state in editor mode: window
// messages become editor input, and the editor's requests go to the display, the panel and the
// object dialogs.
#include "world/win32/editor_window.h"

#include <cstdint>

#include "editor/win32/map_file_dialog.h"
#include "editor/win32/map_object_panel.h"
#include "editor/win32/object_dialogs.h"
#include "editor/win32/script_settings_dialog.h"
#include "media/win32/display_present.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/map_world.h"
#include "world/win32/main_window.h"
#include "world/win32/world_surface_ddraw.h"
#include "world/world_surface.h"

namespace {

static_assert(kEditorMessageBase == WM_APP, "the editor notifications lie in the application's range");

class Win32EditorHost : public EditorHost {
public:
    explicit Win32EditorHost(HWND window) : window_(window) {}
    void Invalidate() override { InvalidateRect(window_, nullptr, FALSE); }
    WorldSurface* Surface() override { return BackWorldSurface(); }
    void Present() override { PresentFrame(0); }
    void EndProgram() override { CloseDownGame(window_); }
    void OpenObjectDialog(int kind, void* record) override { OpenMapObjectDialog(g_instance, g_mainWnd, kind, record); }
    void CloseObjectDialog(void* storeInto) override { CloseMapObjectDialog(storeInto); }
    void ShowObjectDialog(void* record) override { SendObjectDialog(record); }
    void StoreObjectDialog(void* record) override { ::StoreObjectDialog(record); }
    void RefreshPanel() override { RefreshMapObjectPanel(); }
    void ShowCellReadout(int event, int x, int y) override { ::ShowCellReadout(event, x, y); }
    void ShowEntryReadout(int x, int y, int facing) override { ShowEntryPointReadout(x, y, facing); }
    void OpenScriptSettings() override { OpenScriptSettingsDialog(g_instance); }
    void DrawTilePicker() override { ::DrawTilePicker(); }

private:
    HWND window_;
};

EditorEvent EventOf(UINT message) {
    switch (message) {
    case WM_KEYDOWN: return EditorEvent::KeyDown;
    case WM_LBUTTONDOWN: return EditorEvent::LeftDown;
    case WM_LBUTTONUP: return EditorEvent::LeftUp;
    case WM_RBUTTONDOWN: return EditorEvent::RightDown;
    case WM_RBUTTONUP: return EditorEvent::RightUp;
    case WM_MOUSEMOVE: return EditorEvent::MouseMove;
    case WM_PAINT: return EditorEvent::Paint;
    case WM_DESTROY: return EditorEvent::Destroy;
    case WM_COMMAND: return EditorEvent::Command;
    case WM_SETFOCUS: return EditorEvent::SetFocus;
    case WM_MOUSEACTIVATE: return EditorEvent::MouseActivate;
    default: return message >= WM_APP && message < 0xC000 ? EditorEvent::Notify : EditorEvent::Other;
    }
}

}  // namespace

void DrawTilePicker() { DrawTilePage(BackWorldSurface(), g_tilePickerPage); }

void RefreshPanelIfMapDialog() {
    if (MapFileDialogWindow()) RefreshMapObjectPanel();
}

LRESULT CALLBACK EditorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditorInput in;
    in.event = EventOf(message);
    in.key = unsigned(wParam);
    in.notification = message;
    in.wParam = intptr_t(wParam);
    in.lParam = intptr_t(lParam);
    // Button messages carry the modifier keys; the pointer is the cursor, as client coordinates
    // of the popup at the screen's corner.
    in.ctrl = (wParam & MK_CONTROL) != 0;
    in.shift = (wParam & MK_SHIFT) != 0;
    GetWorldPointer(in.x, in.y);

    Win32EditorHost host(window);
    if (message == WM_PAINT) {
        // Painted and validated here, so that the window is not painted again until the next tick.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        const bool handled = EditorInputDispatch(in, host);
        EndPaint(window, &paint);
        return handled ? 1 : 0;
    }
    if (EditorInputDispatch(in, host)) return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}
