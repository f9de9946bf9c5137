// GraphicMessage: the message box window. It types its text into the composition image from its
// paints, keeps itself repainting through the main window, and closes on a key, a click or the
// answer to its question.
#include "common/win32/mesgbox.h"

#include "base/interval_clock.h"
#include "common/grcmctrl.h"
#include "common/mesgbox.h"
#include "common/win32/gr_window_state.h"
#include "common/win32/grcmctrl.h"
#include "media/win32/display_present.h"
#include "media/win32/text_window.h"

namespace {

constexpr UINT kGraphicMessageClassStyle = 0x0400;
// Passed as the last WindowBlit argument for both the frame and the portrait, so both pictures are
// drawn the same way.
constexpr int kKeyedBlit = 1;

// Types through the text layer into the composition image, relative to the box.
class WindowTextStepper : public MessageTextStepper {
public:
    // Each Step forwards to DrawTextStepInWindow with this window and its paint DC, passes
    // consumed and advance through by pointer and returns that call's result unchanged. This lets
    // the typing state type text without handling window handles itself.
    WindowTextStepper(HWND wnd, HDC dc) : wnd_(wnd), dc_(dc) {}
    int Step(int x, int y, const char* text, int& consumed, int& advance) override {
        return DrawTextStepInWindow(wnd_, dc_, x, y, text, 0, &consumed, &advance);
    }

private:
    HWND wnd_;
    HDC dc_;
};

// Makes a style-1 GrButton child as a kMessageAnswerButtonSize square at x along the box's top
// edge. It is created without WS_VISIBLE, so it stays hidden until OnAsk shows it. lstrcpynA cuts
// the picture path to the imageFile field and always terminates it. The id is passed as the HMENU,
// so it becomes the child id.
HWND CreateAnswerButton(HWND box, const char* picture, int x, int id) {
    GrButtonCreateInfo info{};
    info.style = 1;
    lstrcpynA(info.imageFile, picture, sizeof info.imageFile);
    return CreateWindowExA(0, kGrButtonClass, "", WS_CHILD, x, 0, kMessageAnswerButtonSize, kMessageAnswerButtonSize,
                           box, reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), &info);
}

// All three must hold. A box made without yesNo, or whose button creation returned a null handle,
// ignores ask, end-ask and answer commands.
bool HasAnswerButtons(const GraphicMessageData& box) { return box.yesNo && box.yesButton && box.noButton; }

bool OnCreate(HWND wnd, const CREATESTRUCTA& cs) {
    auto* box = GR_CREATE_STATE(GraphicMessageData, wnd);
    if (!box) return false;
    GraphicMessageCreateInfo info{};
    // Without creation params, info stays zeroed: no frame, no buttons, and typing starts at 0,0
    // with 0 characters per line.
    if (cs.lpCreateParams) info = *static_cast<const GraphicMessageCreateInfo*>(cs.lpCreateParams);

    box->id = int32_t(reinterpret_cast<INT_PTR>(cs.hMenu));
    box->frame = info.frame;
    box->frameX = info.frameX;
    box->frameY = info.frameY;
    if (info.frame) {
        // The frame's size is read only once, here; every later paint blits with these stored
        // numbers.
        box->frameWidth = info.frame->GetWidth();
        box->frameHeight = info.frame->GetHeight();
    }
    box->portraitX = info.portraitX;
    box->portraitY = info.portraitY;
    box->yesNo = info.yesNo != 0;
    box->typing.Init(info.textX, info.textY, info.charsPerLine);
    if (box->yesNo) {
        box->yesButton = CreateAnswerButton(wnd, kMessageYesPicture, kMessageYesX, kMessageYesId);
        box->noButton = CreateAnswerButton(wnd, kMessageNoPicture, kMessageNoX, kMessageNoId);
    }
    return true;
}

// Blits the portrait's whole current frame at its position, with the same keyed mode as the frame.
void DrawPortrait(HWND wnd, HDC dc, const GraphicMessageData& box) {
    WindowBlit(wnd, dc, &box.portrait, box.portraitX, box.portraitY, 0, 0, box.portrait.GetWidth(),
               box.portrait.GetHeight(), kKeyedBlit);
}

void OnPaint(HWND wnd, GraphicMessageData& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    WindowTextStepper stepper(wnd, dc);
    // The typing state decides from the process clock and g_tickCount what this paint does, typing
    // through the stepper into the paint DC.
    MessagePaint paint = box.typing.Paint(ProcessClockMs(), g_tickCount, stepper);
    if (paint.drawChrome) {
        if (box.frame) {
            WindowBlit(wnd, dc, box.frame, box.frameX, box.frameY, 0, 0, box.frameWidth, box.frameHeight, kKeyedBlit);
        }
        DrawPortrait(wnd, dc, box);
        // Invalidating during the paint leaves the box dirty after EndPaint, so another WM_PAINT
        // follows the redrawn chrome.
        InvalidateRect(wnd, nullptr, FALSE);
    }
    // A frame is loaded only when typing names a nonzero frame that differs from the current one.
    // The portrait is redrawn only if that Load succeeded.
    if (paint.portraitFrame && paint.portraitFrame != box.portrait.GetCurrentFrame() &&
        box.portrait.Load(paint.portraitFrame)) {
        DrawPortrait(wnd, dc, box);
    }
    // The main window does not clip its children: repainting it repaints the box, which types on.
    if (paint.keepTyping) InvalidateRect(GetParent(wnd), nullptr, FALSE);
    EndPaint(wnd, &ps);
}

// Hides the box and tells the parent, which may refill and show the box again before this
// returns; nothing of the box is touched after the notification but the focus.
void CloseBox(HWND wnd) {
    HWND parent = GetParent(wnd);
    ShowWindow(wnd, SW_HIDE);
    SendMessageA(parent, GRN_CLOSED, 0, 0);
    SetFocus(parent);
}

void OnAdvance(HWND wnd, GraphicMessageData& box) {
    // Both keys and mouse releases come here. NewPage repaints the parent, which in turn repaints
    // the box; Close hides it and tells the parent.
    switch (box.typing.Advance()) {
    case MessageAdvance::NewPage:
        InvalidateRect(GetParent(wnd), nullptr, FALSE);
        break;
    case MessageAdvance::Close:
        CloseBox(wnd);
        break;
    case MessageAdvance::Stay:
        break;
    }
}

void OnAsk(GraphicMessageData& box) {
    // A second ask while the question is already showing does nothing.
    if (!HasAnswerButtons(box) || box.typing.asking) return;
    ShowWindow(box.yesButton, SW_SHOW);
    ShowWindow(box.noButton, SW_SHOW);
    InvalidateRect(box.yesButton, nullptr, FALSE);
    InvalidateRect(box.noButton, nullptr, FALSE);
    // Focus goes to the yes button, so keys reach it instead of the box's WM_KEYDOWN advance.
    SetFocus(box.yesButton);
    box.typing.asking = 1;
}

void OnEndAsk(GraphicMessageData& box) {
    // Hides the buttons and leaves the box itself shown.
    if (!HasAnswerButtons(box) || !box.typing.asking) return;
    box.typing.asking = 0;
    ShowWindow(box.yesButton, SW_HIDE);
    ShowWindow(box.noButton, SW_HIDE);
}

void OnAnswer(HWND wnd, GraphicMessageData& box, HWND from) {
    // Only the yes button gives 1; the only other sender that reaches here, the no button, gives
    // 0.
    int answer = from == box.yesButton ? 1 : 0;
    ShowWindow(wnd, SW_HIDE);
    box.typing.EndWithAnswer();
    ShowWindow(box.yesButton, SW_HIDE);
    ShowWindow(box.noButton, SW_HIDE);
    HWND parent = GetParent(wnd);
    SendMessageA(parent, GRN_CLOSED, 0, 0);
    SetFocus(parent);
    // The answer is stored in g_yesNoAnswer as the last step, after the parent has been told and
    // given focus.
    g_yesNoAnswer = answer;
}

LRESULT HandleMessage(HWND wnd, GraphicMessageData& box, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Cases that break go on to DefWindowProcA; cases that return are fully handled here.
    switch (msg) {
    case WM_DESTROY:
        return 0;
    case WM_PAINT:
        OnPaint(wnd, box);
        return 0;
    case WM_ERASEBKGND:
        // Claiming the background as erased keeps the system from wiping the box before OnPaint
        // draws it.
        return 1;
    case WM_VSCROLL:
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(wnd, nullptr, FALSE);
        break;
    case WM_KILLFOCUS:
        // Any mouse capture the box holds is released when it loses focus.
        if (GetCapture() == wnd) ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        break;
    case WM_MSGBOX_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // wParam 0 replaces the text and restarts its timing from the current clock; 1 sets the
        // speaker; any other value is ignored.
        if (wParam == 0) {
            box.typing.SetText(text, ProcessClockMs());
        } else if (wParam == 1) {
            box.typing.SetSpeaker(text);
        }
        break;
    }
    case WM_MSGBOX_SETPORTRAIT: {
        const char* path = reinterpret_cast<const char*>(lParam);
        // A null path is passed on as an empty string rather than as a null pointer.
        box.portrait.LoadFile(path ? path : "");
        break;
    }
    case WM_MSGBOX_ASK:
        OnAsk(box);
        break;
    case WM_MSGBOX_ENDASK:
        OnEndAsk(box);
        break;
    case WM_KEYDOWN:
        OnAdvance(wnd, box);
        break;
    case WM_LBUTTONUP:
        OnAdvance(wnd, box);
        return 0;
    case WM_LBUTTONDOWN:
        // A press only records the hold; the page advances on the release in WM_LBUTTONUP.
        box.typing.HoldButton();
        return 0;
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        // Only GBN_CLICKED from the box's own answer buttons answers. Every other WM_COMMAND
        // returns 0 without reaching DefWindowProcA.
        bool fromAnswer = HasAnswerButtons(box) && (from == box.yesButton || from == box.noButton);
        if (fromAnswer && HIWORD(wParam) == GBN_CLICKED) OnAnswer(wnd, box, from);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterGraphicMessage(HINSTANCE instance, int) {
    // The reserved argument is unnamed and ignored.
    return RegisterGrClass(instance, kGraphicMessageClass, kGraphicMessageClassStyle, GraphicMessageWndProc);
}

void UnregisterGraphicMessage(HINSTANCE instance) { UnregisterClassA(kGraphicMessageClass, instance); }

LRESULT CALLBACK GraphicMessageWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Creation goes to OnCreate and every other message to HandleMessage, with the box's
    // GraphicMessageData as state.
    return RunGrWindowProc<GraphicMessageData>(wnd, msg, wParam, lParam, OnCreate, HandleMessage);
}
