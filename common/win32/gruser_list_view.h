// GrUserListView: a scrolling grid of 30 x 30 icons with one selected entry, which reports each
// selection change to its parent. Class style 0x0400; the creation record is a
// GrUserListViewCreateInfo.
#pragma once
#include <windows.h>

#include <cstdint>

#include "common/gruser_list.h"
#include "media/video.h"

inline constexpr char kGrUserListViewClass[] = "GrUserListView";

// The list's two scroll bars (the horizontal one has no effect on the list).
constexpr int kGrListVerticalBarId = 1000;
constexpr int kGrListHorizontalBarId = 1001;
constexpr int kGrListBarThickness = 16;

bool RegisterGrUserListView(HINSTANCE instance, int reserved);
void UnregisterGrUserListView(HINSTANCE instance);
LRESULT CALLBACK GrUserListViewWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

struct GrUserListViewData {
    int32_t id = 0;
    VIDEO icons;
    GrListModel list;
    HWND vertical = nullptr;
    HWND horizontal = nullptr;
};
