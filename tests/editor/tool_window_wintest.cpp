// The file-browser tool window under Wine: its drive list, the folder tree of drive C: and the
// file list of a fixture folder made at the root of C:, reached by selecting it in the tree.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/win32/tool_window.h"

namespace {
// Made at the root of C: in SetUp and removed in TearDown. The test looks for the folder by this
// name among the children of the tree's C: root.
const char kFixture[] = "c:\\velmora_tool_fixture";

// Collects the text of every item's first column, up to MAX_PATH - 1 characters, and sorts the
// texts so the comparisons don't depend on the list's display order.
std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    const int n = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[MAX_PATH] = {};
        LVITEMA item{};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), LPARAM(&item));
        items.push_back(text);
    }
    std::sort(items.begin(), items.end());
    return items;
}

// Searches only the direct children of parent, walking first child then next sibling, and returns
// the first item whose text equals name, or nullptr if none does.
HTREEITEM Child(HWND tree, HTREEITEM parent, const std::string& name) {
    for (HTREEITEM i = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(parent))); i;
         i = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(i))))
        if (TreeItemText(tree, i) == name) return i;
    return nullptr;
}

// Creates an empty file, replacing any existing one. A failed ASSERT here returns only from this
// helper.
void MakeFile(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
    CloseHandle(f);
}

class ToolWindowTest : public ::testing::Test {
protected:
    // The fixture holds one subfolder and two files directly in "sub", so the file list can be
    // checked to show files but not folders. Return values are ignored, so folders already present
    // are reused.
    void SetUp() override {
        CreateDirectoryA(kFixture, nullptr);
        CreateDirectoryA((std::string(kFixture) + "\\sub").c_str(), nullptr);
        CreateDirectoryA((std::string(kFixture) + "\\sub\\inner").c_str(), nullptr);
        MakeFile(std::string(kFixture) + "\\sub\\a.txt");
        MakeFile(std::string(kFixture) + "\\sub\\b.map");
    }
    // Destroys a window the test left open and drains the queued messages before deleting files
    // and then folders from the innermost out, since RemoveDirectoryA removes only empty folders.
    void TearDown() override {
        if (ToolWindowHandle()) DestroyWindow(ToolWindowHandle());
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        DeleteFileA((std::string(kFixture) + "\\sub\\a.txt").c_str());
        DeleteFileA((std::string(kFixture) + "\\sub\\b.map").c_str());
        RemoveDirectoryA((std::string(kFixture) + "\\sub\\inner").c_str());
        RemoveDirectoryA((std::string(kFixture) + "\\sub").c_str());
        RemoveDirectoryA(kFixture);
    }
};
}  // namespace

TEST_F(ToolWindowTest, DrivesFoldersAndTheFilesOfTheChosenFolder) {
    // The working folder is recorded before the window is opened and compared afterwards.
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    ASSERT_EQ(ToolWindow(GetModuleHandleA(nullptr), SW_SHOWNOACTIVATE), 1);
    char after[MAX_PATH];
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(after, before) << "looking at the drives keeps the working folder";

    HWND window = ToolWindowHandle();
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "工具");
    const std::vector<std::string> drives = ListItems(ToolDriveList());
    EXPECT_NE(std::find(drives.begin(), drives.end(), "C:\\"), drives.end());

    HWND tree = ToolFolderTree();
    ASSERT_NE(tree, nullptr);
    // At first the tree's only root is drive C:, with the folders of C: under it.
    HTREEITEM root = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(TreeItemText(tree, root), "C:");
    HTREEITEM fixture = Child(tree, root, "velmora_tool_fixture");
    ASSERT_NE(fixture, nullptr);
    HTREEITEM sub = Child(tree, fixture, "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(Child(tree, sub, "inner"), nullptr) << "folders below folders";
    // A tree item's path joins the texts from the root down and ends with a backslash.
    EXPECT_EQ(TreeItemPath(tree, sub), "C:\\velmora_tool_fixture\\sub\\");

    // Selecting an item as the caret fills the file list from that folder. "inner" is left out
    // because it is a folder.
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(sub));
    EXPECT_EQ(ListItems(ToolFileList()), (std::vector<std::string>{"a.txt", "b.map"})) << "files only, no folders";

    // Choosing a drive replaces the whole tree with that drive's folders.
    const auto c = std::find(drives.begin(), drives.end(), "C:\\");
    // Marks the C: row selected. Its index is taken from the sorted drive list, so this relies on
    // the list showing the drives in that same order.
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageA(ToolDriveList(), LVM_SETITEMSTATE, WPARAM(c - drives.begin()), LPARAM(&state));
    root = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    EXPECT_EQ(TreeItemText(tree, root), "C:");
    // TVGN_NEXT from the root returning 0 means the tree has no second root.
    EXPECT_EQ(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(root)), 0) << "one root";
    EXPECT_NE(Child(tree, root, "velmora_tool_fixture"), nullptr);

    // Destroying the window should post WM_QUIT. Draining the queue looks for it, and the handle
    // must read as null afterwards.
    DestroyWindow(window);
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_QUIT;
    EXPECT_TRUE(quit) << "closing the tool ends its message loop";
    EXPECT_EQ(ToolWindowHandle(), nullptr);
}

// The copy is a separate block from LocalAlloc, sized at least to the text and its terminator.
// LocalFree returns NULL when it frees the block, and a null input gives a null copy.
TEST(ToolWindowText, CopyInLocalMemoryIsTheCallersToFree) {
    const char text[] = "C:\\工具\\檔名.txt";
    char* copy = CopyToLocalMemory(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    EXPECT_GE(LocalSize(copy), sizeof text);
    EXPECT_EQ(LocalFree(copy), nullptr);
    EXPECT_EQ(CopyToLocalMemory(nullptr), nullptr);
}
