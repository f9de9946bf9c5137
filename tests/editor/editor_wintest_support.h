// Shared set-up of the editor's dialog tests under Wine: the game's dialog templates from this
// program, a main window that records what the dialogs send it, message boxes answered at once,
// and helpers that type into and click the dialogs' controls.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "world/win32/editor_message_box.h"
#include "world/win32/main_window.h"

struct SentMessage {
    UINT message;
    WPARAM wParam;
};

// What the editor's message boxes showed, and the answer they give.
inline std::vector<std::string> g_boxTexts;
inline int g_boxAnswer = IDYES;
inline std::vector<SentMessage> g_mainMessages;

inline int AnswerBox(HWND, const char* text, UINT) {
    g_boxTexts.push_back(text);
    return g_boxAnswer;
}

inline LRESULT CALLBACK RecordingMainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m >= WM_USER) g_mainMessages.push_back({m, wp});
    return DefWindowProcA(w, m, wp, lp);
}

class EditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<ScopedWorkDir>();
        g_boxTexts.clear();
        g_mainMessages.clear();
        g_boxAnswer = IDYES;
        SetEditorMessageBox(AnswerBox);
        g_instance = GetModuleHandleA(nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingMainProc;
        wc.hInstance = g_instance;
        wc.lpszClassName = "EditorTestMain";
        RegisterClassA(&wc);
        g_mainWnd = CreateWindowExA(0, "EditorTestMain", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, g_instance, nullptr);
        ASSERT_NE(g_mainWnd, nullptr);
    }
    void TearDown() override {
        SetEditorMessageBox(nullptr);
        DestroyWindow(g_mainWnd);
        g_mainWnd = nullptr;
        dir_.reset();
    }
    std::unique_ptr<ScopedWorkDir> dir_;
};

inline void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// A click on a check box or radio button as the mouse makes it: the box changes, then notifies.
inline void Press(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }

// Types text into an edit (its change notification follows) and leaves it.
inline void Type(HWND dialog, int id, const char* text) {
    SetDlgItemTextA(dialog, id, text);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), LPARAM(GetDlgItem(dialog, id)));
}

inline std::string Text(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

inline int Count(HWND dialog, int id, UINT countMessage) { return int(SendDlgItemMessageA(dialog, id, countMessage, 0, 0)); }

inline std::string ItemText(HWND dialog, int id, int index, bool combo) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index), LPARAM(text));
    return text;
}

inline bool SentToMain(UINT message) {
    for (const SentMessage& s : g_mainMessages)
        if (s.message == message) return true;
    return false;
}
