// The application object and the entry function's work.
#include "platform/mfc/afx_app.h"

#include <cstring>

#include "platform/mfc/afx_dialog.h"

namespace {
CWinApp* g_afxApp = nullptr;
}  // namespace

// The last object constructed becomes the application; the destructor clears it only if it is
// still this object.
CWinApp::CWinApp() { g_afxApp = this; }

CWinApp::~CWinApp() {
    if (g_afxApp == this) g_afxApp = nullptr;
}

CWinApp* AfxGetApp() { return g_afxApp; }

int CWinApp::Run() {
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on error, and both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(id)); }

void CWinApp::OnHelp() {
    HWND owner = nullptr;
    if (m_pMainWnd) owner = m_pMainWnd->m_hWnd;
    WinHelpA(owner, m_helpFilePath, HELP_FINDER, 0);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    // The help file beside the program: its name with the extension .HLP.
    DWORD length = GetModuleFileNameA(instance, app->m_helpFilePath, MAX_PATH);
    // A length of MAX_PATH means a truncated path, which is left unchanged. From the last dot on,
    // ".HLP" takes 5 bytes with its terminator, so C:\GAME\PLAY.EXE becomes C:\GAME\PLAY.HLP.
    if (length > 0 && length < MAX_PATH) {
        char* dot = std::strrchr(app->m_helpFilePath, '.');
        if (dot && size_t(dot - app->m_helpFilePath) + 5 <= MAX_PATH) std::strcpy(dot, ".HLP");
    }
    // When InitInstance fails, ExitInstance gives the exit code without a message loop.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
