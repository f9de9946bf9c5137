// What the battle asks of the windows around it: the command bar, the main window and the
// window procedure's defaults. The Win32 shell implements it over the real windows; the battle
// starts with one that does nothing, and tests install one that records.
#pragma once
#include <cstdint>

struct HWND__;
struct IDirectDrawSurface4;

class BattleShell {
public:
    virtual ~BattleShell() = default;
    // Tells the command bar which party slot to show (WM_FIGHT_SETMEMBER).
    virtual void ShowMemberInCommandBar(int slot) = 0;
    // Makes the command bar repaint (its bars, lists and ailment marks follow the battle).
    virtual void RefreshCommandBar() = 0;
    // True when control (the lParam of a battle order) is a button of the command bar, so that a
    // message of the same number from elsewhere is not taken as an order.
    virtual bool IsCommandBarControl(intptr_t control) = 0;
    // Sends message, with wParam and lParam 0, to the main window (the end of a battle).
    virtual void SendToMainWindow(unsigned message) = 0;
    // The default window procedure's answer.
    virtual intptr_t DefaultProcedure(HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // Paints the window: the frame is presented again.
    virtual void PaintWindow(HWND__* window) = 0;
    // The battle tester's quit key: closes the sounds, the timer and the fonts and quits.
    virtual void QuitProgram(HWND__* window) = 0;
    // Writes text lines on the surface at x 0, from y top down in steps of 16 (the tester's help).
    virtual void DrawSurfaceText(IDirectDrawSurface4* surface, const char* const* lines, int count, int top) = 0;
};

// A shell without windows: nothing is shown or sent, no control belongs to the command bar, and
// the default procedure answers 0.
class NullBattleShell : public BattleShell {
public:
    void ShowMemberInCommandBar(int) override {}
    void RefreshCommandBar() override {}
    bool IsCommandBarControl(intptr_t) override { return false; }
    void SendToMainWindow(unsigned) override {}
    intptr_t DefaultProcedure(HWND__*, unsigned, uintptr_t, intptr_t) override { return 0; }
    void PaintWindow(HWND__*) override {}
    void QuitProgram(HWND__*) override {}
    void DrawSurfaceText(IDirectDrawSurface4*, const char* const*, int, int) override {}
};
