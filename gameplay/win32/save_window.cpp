// GrSaveWindow: reading the slot list, painting the captions and the selected slot's thumbnail,
// picking a slot, and saving or loading it.
#include "gameplay/win32/save_window.h"

#include <string>

#include "base/big5.h"
#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "gameplay/save_failure_texts.h"
#include "gameplay/saved_game.h"
#include "gameplay/win32/screen_window.h"
#include "media/error_log.h"
#include "media/present_screen.h"
#include "media/text.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"
#include "world/win32/file_list.h"

namespace {

constexpr int kButtonStyle = 1;  // three frames, keyed
constexpr int kButtonWidth = 66, kButtonHeight = 33, kButtonY = 206;
constexpr int kCaptionX = 10, kCaptionTop = 8, kCaptionStep = 24;
constexpr int kThumbnailX = 202, kThumbnailY = 6, kThumbnailWidth = 192, kThumbnailHeight = 143;
constexpr int kNoticeY = kThumbnailY + kThumbnailHeight + 8;

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* screen = GR_CREATE_STATE(GrSaveWindowData, wnd);
    if (!screen) return false;
    screen->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    screen->background.LoadFile("介面\\save-bk.vd");
    screen->save = CreatePictureButton(wnd, "介面\\save-bt-save.vd", kButtonStyle, 11, kButtonY, kButtonWidth,
                                       kButtonHeight, kSaveButtonId, true);
    screen->load = CreatePictureButton(wnd, "介面\\save-bt-load.vd", kButtonStyle, 129, kButtonY, kButtonWidth,
                                       kButtonHeight, kLoadButtonId, true);
    screen->exit = CreatePictureButton(wnd, "介面\\save-bt-exit.vd", kButtonStyle, 320, kButtonY, kButtonWidth,
                                       kButtonHeight, kSaveExitId, true);
    return true;
}

void ReadSlots(GrSaveWindowData& screen) {
    for (int n = 0; n < kSaveSlotCount; ++n) {
        char pattern[32];
        wsprintfA(pattern, "data%d.sav", n);
        SaveSlotState state = SaveSlotState::kEmpty;
        if (FileExists("save", pattern))
            state = ReadSaveSlot(SaveSlotGamePath(n).c_str(), screen.captions[n]);
        else
            EmptySaveSlotCaption(screen.captions[n]);
        screen.slotExists[n] = state == SaveSlotState::kSaved;
    }
}

void OnPaint(HWND wnd, GrSaveWindowData& screen) {
    if (screen.refresh) {
        screen.refresh = 0;
        ReadSlots(screen);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    BlitUpdateArea(wnd, dc, ps, screen.background, kWindowBlitKeyed);
    for (int n = 0; n < kSaveSlotCount; ++n) {
        SelectTextColour(n == screen.selected ? 2 : 1);
        DrawTextInWindow(wnd, dc, kCaptionX, kCaptionStep * n + kCaptionTop, screen.captions[n], 0, 0);
        SelectTextColour(0);
    }
    if (screen.notice[0]) {
        SelectTextColour(2);
        DrawTextInWindow(wnd, dc, kThumbnailX, kNoticeY, screen.notice, 0, 0);
        SelectTextColour(0);
    }
    if (screen.slotExists[screen.selected]) {
        // A thumbnail smaller than its place, or one that does not load, draws only what it has.
        VIDEO thumbnail;
        thumbnail.LoadFile(SaveSlotThumbnailPath(screen.selected).c_str());
        WindowBlit(wnd, dc, &thumbnail, kThumbnailX, kThumbnailY, 0, 0, kThumbnailWidth, kThumbnailHeight,
                   kWindowBlitKeyed);
    }
    EndPaint(wnd, &ps);
}

void SetMode(GrSaveWindowData& screen, bool loadMode) {
    screen.loadMode = loadMode;
    ShowWindow(screen.save, loadMode ? SW_HIDE : SW_SHOW);
    ShowWindow(screen.load, SW_SHOW);
    ShowWindow(screen.exit, SW_SHOW);
}

// A save or load that failed is logged and keeps the window open, its slot list read again.
void StayAfterFailure(HWND wnd, int slot, const char* what) {
    LogErrorf("%s %s", SaveSlotName(slot).c_str(), what);
    InvalidateRect(wnd, nullptr, FALSE);
}

// What the window tells the player of a save not made whole: the slot keeps what it held, or for
// a picture alone, holds the new game beside its old picture.
std::string SaveFailureNotice(SaveFailure failure) {
    const char* what = failure == SaveFailure::kPictureNotWritten ? "進度已儲存~n" : "進度未儲存~n";
    return what + std::string(SaveFailureReason(failure));
}

// What the window tells the player of a load that restored nothing.
std::string LoadFailureNotice(LoadFailure failure) { return "進度無法載入~n" + std::string(LoadFailureReason(failure)); }

void OnCommand(HWND wnd, GrSaveWindowData& screen, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != GBN_CLICKED) return;
    HWND from = reinterpret_cast<HWND>(lParam);
    const int slot = screen.selected;
    screen.notice[0] = 0;
    switch (LOWORD(wParam)) {
    case kSaveButtonId: {
        screen.refresh = 1;
        SaveFailure failure = SaveFailure::kNone;
        const bool saved = SaveGame(SaveSlotName(slot).c_str(), &failure);
        if (failure == SaveFailure::kNone) {
            CloseScreen(wnd, kSaveButtonId, from);
            break;
        }
        // The window stays open with the notice, its slot list read again.
        CopyBig5Field(screen.notice, sizeof screen.notice, SaveFailureNotice(failure).c_str());
        if (saved || failure == SaveFailure::kStageNotEnterable)
            InvalidateRect(wnd, nullptr, FALSE);  // SaveGame logged why
        else
            StayAfterFailure(wnd, slot, "file write error in SaveGame()");
        break;
    }
    case kLoadButtonId: {
        if (!screen.slotExists[slot]) break;
        screen.refresh = 1;
        LoadFailure failure = LoadFailure::kNone;
        if (LoadGame(SaveSlotGamePath(slot).c_str(), &failure)) {
            CloseScreen(wnd, kLoadButtonId, from);
            break;
        }
        // A slot that still reads as saved cannot show why by its caption.
        CopyBig5Field(screen.notice, sizeof screen.notice, LoadFailureNotice(failure).c_str());
        StayAfterFailure(wnd, slot, "file load error in LoadGame()");
        break;
    }
    case kSaveExitId:
        screen.refresh = 1;
        if (screen.loadMode) {
            // Opened from the title screen, where no game runs to go back to.
            LeaveScreenForTitle(wnd);
        } else {
            CloseScreen(wnd, kSaveExitId, from);
        }
        break;
    default:
        break;
    }
}

void OnClick(HWND wnd, GrSaveWindowData& screen, int x, int y) {
    const int slot = SaveSlotAt(x, y);
    if (slot < 0) return;
    screen.selected = slot;
    screen.notice[0] = 0;
    InvalidateRect(wnd, nullptr, FALSE);
}

LRESULT HandleMessage(HWND wnd, GrSaveWindowData& screen, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == GSM_SAVEMODE || msg == GSM_LOADMODE) {
        SetMode(screen, msg == GSM_LOADMODE);
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
    static constexpr ScreenHandlers<GrSaveWindowData> kHandlers{OnPaint, OnCommand, OnClick};
    return HandleScreenMessage(wnd, screen, msg, wParam, lParam, kHandlers);
}

}  // namespace

bool RegisterGrSaveWindow(HINSTANCE instance, int) {
    return RegisterGrClass(instance, kGrSaveWindowClass, CS_HREDRAW | CS_VREDRAW, GrSaveWindowWndProc);
}

void UnregisterGrSaveWindow(HINSTANCE instance) { UnregisterClassA(kGrSaveWindowClass, instance); }

LRESULT CALLBACK GrSaveWindowWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return RunGrWindowProc<GrSaveWindowData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
