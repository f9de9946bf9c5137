// velmconf's dialog under Wine, driven through its controls by a timer that runs inside the
// dialog's own modal loop; the values land in the registry the game reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "base/settings.h"
#include "tests/setup/setup_test_settings.h"
#include "resources/velmconf/velmconf_ids.h"
#include "setup/velmconf/win32/velmconf_dlg.h"

namespace {
// What the timer does once the dialog is up: which radio to click (0 none), then OK or Cancel.
struct Script {
    int radio = 0;
    int button = IDOK;
    bool rgb555Checked = false, rgb565Checked = false;  // as the dialog opened
    std::string caption;
    // The static of the line about the display mode: its text's extent in the dialog's font, its
    // client width, and the face it is drawn with.
    int hintExtent = 0, hintWidth = 0;
    std::string hintFace;
};
Script g_script;
constexpr char kHint[] = "進入遊戲時請將畫面的顯示模示切到16Bit的模式";

BOOL CALLBACK MeasureHint(HWND child, LPARAM) {
    char text[128] = {};
    GetWindowTextA(child, text, sizeof text);
    if (std::string(text) != kHint) return TRUE;
    RECT client{};
    GetClientRect(child, &client);
    HDC dc = GetDC(child);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(child, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    g_script.hintExtent = extent.cx;
    g_script.hintWidth = client.right - client.left;
    g_script.hintFace = face;
    return FALSE;
}

BOOL CALLBACK TakeDialog(HWND w, LPARAM out) {
    if (!GetDlgItem(w, IDC_RGB555)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

HWND FindDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, LPARAM(&found));
    return found;
}

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    char caption[128] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    g_script.caption = caption;
    g_script.rgb555Checked = IsDlgButtonChecked(dialog, IDC_RGB555) == BST_CHECKED;
    g_script.rgb565Checked = IsDlgButtonChecked(dialog, IDC_RGB565) == BST_CHECKED;
    EnumChildWindows(dialog, MeasureHint, 0);
    if (g_script.radio) SendDlgItemMessageA(dialog, g_script.radio, BM_CLICK, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(g_script.button, BN_CLICKED), LPARAM(GetDlgItem(dialog, g_script.button)));
}

INT_PTR RunDialog(int radio, int button) {
    g_script = Script{};
    g_script.radio = radio;
    g_script.button = button;
    SetTimer(nullptr, 0, 20, DriveDialog);
    CVelmconfDlg dialog;
    return dialog.DoModal();
}

class Velmconf : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSetupSettings();
    }
    void TearDown() override { SetUp(); }
};
}  // namespace

TEST_F(Velmconf, ChoosingRgb565AndOkWritesWhatTheGameReads) {
    EXPECT_EQ(RunDialog(IDC_RGB565, IDOK), IDOK);
    EXPECT_EQ(g_script.caption, "Tesmira設定程式");
    EXPECT_TRUE(g_script.rgb555Checked) << "nothing stored: RGB555 is selected";
    EXPECT_FALSE(g_script.rgb565Checked);
    EXPECT_EQ(Setting("vga"), "RGB565");
    EXPECT_EQ(Setting("Fullscreen"), "1");
    EXPECT_EQ(Setting("stage"), "0");
    EXPECT_EQ(ReadVelmoraSettingNumber("Fullscreen"), 1);
}

TEST_F(Velmconf, AStoredLowerCaseRgb565IsSelectedAndOkWritesItAgain) {
    ASSERT_TRUE(WriteVelmoraSetting("vga", "rgb565"));
    ASSERT_TRUE(WriteVelmoraSetting("stage", "3"));
    EXPECT_EQ(RunDialog(0, IDOK), IDOK);
    EXPECT_TRUE(g_script.rgb565Checked);
    EXPECT_FALSE(g_script.rgb555Checked);
    EXPECT_EQ(Setting("vga"), "RGB565");
    EXPECT_EQ(Setting("Fullscreen"), "1");
    EXPECT_EQ(Setting("stage"), "0");
}

TEST_F(Velmconf, CancelWritesNothing) {
    ASSERT_TRUE(WriteVelmoraSetting("vga", "RGB555"));
    ASSERT_TRUE(WriteVelmoraSetting("stage", "5"));
    EXPECT_EQ(RunDialog(IDC_RGB565, IDCANCEL), IDCANCEL);
    EXPECT_EQ(Setting("vga"), "RGB555");
    EXPECT_EQ(Setting("stage"), "5");
    EXPECT_EQ(Setting("Fullscreen"), "<missing>");
}

// The dialog's font is 9-point "新細明體"; where the system has no such font the face put in its
// place must be narrow enough that the whole line fits the static the template gives it.
TEST_F(Velmconf, TheLineAboutTheDisplayModeFitsItsStatic) {
    EXPECT_EQ(RunDialog(0, IDCANCEL), IDCANCEL);
    ASSERT_GT(g_script.hintWidth, 0) << "no static of that text";
    EXPECT_LE(g_script.hintExtent, g_script.hintWidth) << "drawn with " << g_script.hintFace;
}
