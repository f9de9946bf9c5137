// The file-browser tool window "工具": a drive list, a folder tree and the file list of the chosen
// drive or folder. A stand-alone window of a developer build: destroying it ends the caller's
// message loop.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

constexpr int kDriveListId = 1001;
constexpr int kFolderTreeId = 1002;
constexpr int kFileListId = 1003;

// Registers the class "工具", creates the window at (641, 0), 400 by 480, with its three children,
// shows them with show and gives the window the focus. Returns 1, or 0 when it cannot be created.
int ToolWindow(HINSTANCE instance, int show);
LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window and its children, null when not made.
HWND ToolWindowHandle();
HWND ToolDriveList();
HWND ToolFolderTree();
HWND ToolFileList();

// Replaces the file list's items with the files (not folders) of folder, a path ending in a
// backslash.
void FillFileList(HWND list, const char* folder);
// A tree item's text.
std::string TreeItemText(HWND tree, HTREEITEM item);
// The folder of a tree item: the texts from the root down to it, each followed by a backslash.
std::string TreeItemPath(HWND tree, HTREEITEM item);
// A copy of text in newly allocated local memory (LocalAlloc), which the caller frees with
// LocalFree; null when text is null or the memory cannot be had. Nothing calls it.
char* CopyToLocalMemory(const char* text);
