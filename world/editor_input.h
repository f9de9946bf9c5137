// The editor's input: the common handling, the eight tools and the editor's own keys and clicks,
// as decisions on one message and their effects on the world map and the editor's state. The
// Win32 shell (world/win32/editor_window.cpp) turns window messages into EditorInput and carries
// out what the host is asked.
#pragma once
#include <cstdint>

class WorldSurface;

// The editor notifications the dialogs send to the main window. They lie in the application's
// own message range, apart from every number the battle and the toolkit use.
constexpr unsigned kEditorMessageBase = 0x8000;  // WM_APP
constexpr unsigned EDN_APPLY = kEditorMessageBase + 1027;
constexpr unsigned EDN_CANCEL = kEditorMessageBase + 1028;
constexpr unsigned EDN_PREVIEW = kEditorMessageBase + 1030;
constexpr unsigned EDN_SELECT = kEditorMessageBase + 1031;
constexpr unsigned EDN_DELETE = kEditorMessageBase + 1032;
constexpr unsigned EDN_TILETOOL = kEditorMessageBase + 1034;

// The virtual keys the editor binds besides letters and digits (their upper-case characters).
namespace editkey {
constexpr unsigned kSpace = 0x20;
constexpr unsigned kLeft = 0x25;
constexpr unsigned kUp = 0x26;
constexpr unsigned kRight = 0x27;
constexpr unsigned kDown = 0x28;
constexpr unsigned kF2 = 0x71;
constexpr unsigned kF3 = 0x72;
constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;
constexpr unsigned kF7 = 0x76;
constexpr unsigned kF8 = 0x77;
constexpr unsigned kF11 = 0x7A;
constexpr unsigned kF12 = 0x7B;
}  // namespace editkey

enum class EditorEvent {
    KeyDown,        // key: the virtual key
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MouseMove,
    Paint,
    Destroy,
    Command,
    SetFocus,
    MouseActivate,
    Notify,         // notification: an EDN_ number with its wParam and lParam
    Other,
};

struct EditorInput {
    EditorEvent event = EditorEvent::Other;
    unsigned key = 0;
    unsigned notification = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
    bool ctrl = false;   // held during a button message
    bool shift = false;
    int x = 0;           // the pointer, in window pixels
    int y = 0;
};

// What the editor asks of the windows around it.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual void Invalidate() = 0;                         // the whole main window, no erase
    virtual WorldSurface* Surface() = 0;                   // the back surface
    virtual void Present() = 0;                            // PresentFrame with 0
    virtual void EndProgram() = 0;                         // timer, fonts, script files, quit
    virtual void OpenObjectDialog(int kind, void* record) = 0;
    virtual void CloseObjectDialog(void* storeInto) = 0;   // null: without storing its fields
    virtual void ShowObjectDialog(void* record) = 0;       // the dialog shows the record again
    virtual void StoreObjectDialog(void* record) = 0;      // the dialog's fields into the record
    virtual void RefreshPanel() = 0;                       // the panel rebuilds its lists
    virtual void ShowCellReadout(int event, int x, int y) = 0;
    virtual void ShowEntryReadout(int x, int y, int facing) = 0;
    virtual void OpenScriptSettings() = 0;                 // dialog 103, without owner
    virtual void DrawTilePicker() = 0;
};

// The common handling: the view keys, H and the notifications. True when handled.
bool EditorCommonProc(const EditorInput& in, EditorHost& host);
// The tool procedures, true when handled. The object tools (path 0, POS 1, REGION 2, FREEPOS 3,
// A16 4, box 100) place the edited record g_editRecord and swallow the other buttons; the tile
// tool (102) paints base tiles and shows the tile picker; the height tool (103) changes overlay
// heights. Both swallow every key.
bool PathToolProc(const EditorInput& in, EditorHost& host);
bool PosToolProc(const EditorInput& in, EditorHost& host);
bool RegionToolProc(const EditorInput& in, EditorHost& host);
bool FreePosToolProc(const EditorInput& in, EditorHost& host);
bool A16ToolProc(const EditorInput& in, EditorHost& host);
bool BoxToolProc(const EditorInput& in, EditorHost& host);
bool TileToolProc(const EditorInput& in, EditorHost& host);
bool HeightToolProc(const EditorInput& in, EditorHost& host);
// The current tool's procedure (none for kEditToolNone or an unknown tool). True when handled.
bool EditorToolInput(const EditorInput& in, EditorHost& host);
// The editor's own keys and clicks, for what neither of the above took.
void EditorOwnInput(const EditorInput& in, EditorHost& host);
// The whole editor: common, then the tool, then its own. True when the common handling or the
// tool handled the message (the window procedure's result 1); otherwise the default procedure
// answers.
bool EditorInputDispatch(const EditorInput& in, EditorHost& host);
