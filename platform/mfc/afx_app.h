// The application object of our small dialog-class layer: one global CWinApp-derived object,
// found by the entry function, whose InitInstance runs the program.
#pragma once
#include <windows.h>

#include "platform/mfc/afx_message_map.h"

class CWnd;

// The help command's id.
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // Runs the program; returning FALSE ends it without a message loop.
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }
    // The message loop for programs whose InitInstance returns TRUE.
    virtual int Run();

    HICON LoadIcon(UINT id) const;
    // The help command: opens the program's help file at its contents.
    void OnHelp();

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    char m_helpFilePath[MAX_PATH] = {};
};

// The program's one application object, or null before it is constructed.
CWinApp* AfxGetApp();

// The entry function's work: sets up the application object and runs it. Returns the exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Switches of the original class library that this platform does not need.
inline void AfxEnableControlContainer() {}
inline BOOL Enable3dControlsStatic() { return TRUE; }
