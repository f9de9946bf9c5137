// The file-browser tool window.
#include "editor/win32/tool_window.h"

#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace {
// Used as both the window class name and the window title.
constexpr char kClassName[] = "工具";
// Folders below the root that the tree shows, and the longest path it walks.
constexpr int kTreeDepth = 3;

// These handles are shared by creation, the notification handler and the accessors. WM_DESTROY
// clears all four.
HWND g_toolWnd = nullptr;
HWND g_driveList = nullptr;
HWND g_folderTree = nullptr;
HWND g_fileList = nullptr;
HTREEITEM g_lastRootItem = nullptr;   // the last item inserted at level 1
HTREEITEM g_lastLevel2Item = nullptr;  // and at level 2

void AddColumn(HWND list, const char* title, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = width;
    column.pszText = const_cast<char*>(title);
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, LPARAM(&column));
}

void AddListItem(HWND list, const char* text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    // Using the current item count as the index appends the item at the end.
    item.iItem = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item));
}

HWND MakeList(HWND parent, HINSTANCE instance, int id, int x, int y, int w, int h) {
    // With single selection, one drive at a time drives the tree and the file list.
    return CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL,
                           x, y, w, h, parent, HMENU(INT_PTR(id)), instance, nullptr);
}

// Drives with a medium, found without changing the current drive.
void FillDriveList(HWND list) {
    // SEM_FAILCRITICALERRORS keeps the system's error box from appearing for a drive without a
    // medium. The previous mode is restored after the loop.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const DWORD drives = GetLogicalDrives();
    // Bit d of the mask stands for drive letter 'A' + d; bit 2, for example, gives "C:\".
    for (int d = 0; d < 26; ++d) {
        if (!(drives & (1u << d))) continue;
        char root[4] = {char('A' + d), ':', '\\', 0};
        if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) continue;
        // A drive whose volume information cannot be read is left out.
        if (!GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) continue;
        AddListItem(list, root);
    }
    SetErrorMode(oldMode);
}

HTREEITEM InsertTreeItem(HWND tree, const char* text, HTREEITEM parent, int level) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text);
    HTREEITEM made = HTREEITEM(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
    if (level == 1) g_lastRootItem = made;
    if (level == 2) g_lastLevel2Item = made;
    return made;
}

// Inserts the folders of folder (a path ending in a backslash) below parent, and theirs below
// them down to kTreeDepth. False when the folder cannot be searched.
bool FillTree(HWND tree, const std::string& folder, HTREEITEM parent, int level) {
    // This leaves room for "*.*" and the terminator. A folder path of MAX_PATH - 4 characters or
    // more is refused before any search.
    if (folder.size() + 4 >= MAX_PATH) return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        // Skipping "." and ".." keeps the walk from recursing into the folder itself or its
        // parent.
        if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
        HTREEITEM item = InsertTreeItem(tree, found.cFileName, parent, level + 1);
        // The drive is level 1. Recursion continues while level < 3, so folders are inserted at
        // levels 2, 3 and 4: "C:\a\b\c" appears, but nothing below it. A subfolder that cannot be
        // searched keeps its item without children.
        if (item && level < kTreeDepth) FillTree(tree, folder + found.cFileName + "\\", item, level + 1);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

// A new tree whose root is drive (such as "C:") with the folders of its root below it.
bool ShowDriveTree(HWND tree, const char* drive) {
    // Deleting TVI_ROOT empties the whole tree before the new drive is inserted.
    SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    HTREEITEM root = InsertTreeItem(tree, drive, TVI_ROOT, 1);
    // The drive is given without a backslash, for example "C:", and the search folder becomes
    // "C:\".
    return root && FillTree(tree, std::string(drive) + "\\", root, 1);
}

void OnNotify(const NMHDR* header) {
    if (header->idFrom == kDriveListId && header->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // LVN_ITEMCHANGED also arrives for deselections and other state changes. Only an item that
        // has just become selected reloads the views.
        if (!(change->uNewState & LVIS_SELECTED) || change->iItem < 0) return;
        char root[MAX_PATH] = {};
        LVITEMA item{};
        item.iSubItem = 0;
        item.pszText = root;
        item.cchTextMax = sizeof root;
        SendMessageA(g_driveList, LVM_GETITEMTEXTA, WPARAM(change->iItem), LPARAM(&item));
        // Drive texts end in a backslash, as in "C:\", which FillFileList needs. The backslash is
        // then cut for the tree root, because TreeItemPath adds one after every item.
        FillFileList(g_fileList, root);
        const size_t n = std::strlen(root);
        if (n && root[n - 1] == '\\') root[n - 1] = 0;
        if (g_folderTree) ShowDriveTree(g_folderTree, root);
    } else if (header->idFrom == kFolderTreeId && header->code == TVN_SELCHANGEDA && g_folderTree) {
        const NMTREEVIEWA* change = reinterpret_cast<const NMTREEVIEWA*>(header);
        // The path is empty when it grew too long, and the file list is then kept as it was.
        const std::string path = TreeItemPath(g_folderTree, change->itemNew.hItem);
        if (!path.empty()) FillFileList(g_fileList, path.c_str());
    }
}
}  // namespace

void FillFileList(HWND list, const char* folder) {
    // The list is cleared first, so a failed or refused search leaves it empty.
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    const std::string pattern = std::string(folder) + "*.*";
    if (pattern.size() >= MAX_PATH) return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) AddListItem(list, found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string TreeItemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    // The zeroed buffer makes a failed TVM_GETITEMA give an empty string.
    SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&tv));
    return text;
}

std::string TreeItemPath(HWND tree, HTREEITEM item) {
    std::string path;
    // The walk goes upward through TVGN_PARENT, putting each text and a backslash in front. Item
    // "save" under "games" under "C:" gives "C:\games\save\". A path that reaches MAX_PATH gives
    // an empty string.
    for (; item; item = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(item)))) {
        path = TreeItemText(tree, item) + "\\" + path;
        if (path.size() >= MAX_PATH) return "";
    }
    return path;
}

LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            // The handles are cleared so the accessors return null after destruction.
            // PostQuitMessage ends the caller's message loop.
            g_toolWnd = g_driveList = g_folderTree = g_fileList = nullptr;
            PostQuitMessage(0);
            break;
        // Validating without drawing stops repeated WM_PAINT messages; the class's white brush
        // paints the background.
        case WM_PAINT: ValidateRect(window, nullptr); break;
        case WM_NOTIFY: OnNotify(reinterpret_cast<const NMHDR*>(lParam)); break;
        default: break;
    }
    // Every message, including those handled above, also goes to DefWindowProcA.
    return DefWindowProcA(window, message, wParam, lParam);
}

int ToolWindow(HINSTANCE instance, int show) {
    // The list view and tree view classes must be initialised before the child windows below are
    // created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ToolWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);  // already registered on a second call
    g_toolWnd = CreateWindowExA(0, kClassName, kClassName, WS_POPUP | WS_OVERLAPPEDWINDOW | WS_VISIBLE, 641, 0, 400,
                                480, nullptr, nullptr, instance, nullptr);
    if (!g_toolWnd) return 0;
    RECT client;
    GetClientRect(g_toolWnd, &client);

    g_driveList = MakeList(g_toolWnd, instance, kDriveListId, 0, 0, 100, 100);
    AddColumn(g_driveList, "磁碟", 50);
    FillDriveList(g_driveList);

    g_folderTree = CreateWindowExA(0, WC_TREEVIEWA, "Tree View",
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                                   100, 0, 200, 100, g_toolWnd, HMENU(INT_PTR(kFolderTreeId)), instance, nullptr);
    // A tree that cannot search "C:\" is destroyed, and its handle is nulled, so the notification
    // handler and the show loop skip it.
    if (g_folderTree && !ShowDriveTree(g_folderTree, "C:")) {
        DestroyWindow(g_folderTree);
        g_folderTree = nullptr;
    }

    // The file list sits below the drive list and takes the client height minus 100.
    g_fileList = MakeList(g_toolWnd, instance, kFileListId, 0, 101, 300, client.bottom - 100);
    AddColumn(g_fileList, "檔名", 300);
    FillFileList(g_fileList, "c:\\");

    // Each window that exists is shown with the caller's show value; a child that failed (null) is
    // skipped.
    for (HWND w : {g_toolWnd, g_driveList, g_folderTree, g_fileList}) {
        if (!w) continue;
        ShowWindow(w, show);
        UpdateWindow(w);
    }
    SetFocus(g_toolWnd);
    return 1;
}

char* CopyToLocalMemory(const char* text) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    // LMEM_FIXED makes the returned handle a pointer that can be used directly. The size includes
    // the terminator.
    char* copy = static_cast<char*>(LocalAlloc(LMEM_FIXED, size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

HWND ToolWindowHandle() { return g_toolWnd; }
HWND ToolDriveList() { return g_driveList; }
HWND ToolFolderTree() { return g_folderTree; }
HWND ToolFileList() { return g_fileList; }
