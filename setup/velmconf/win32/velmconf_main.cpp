// velmconf.exe: the setup dialog for the display's pixel layout.
#include <windows.h>

#include "platform/mfc/afx_app.h"
#include "setup/velmconf/win32/velmconf_app.h"

CVelmconfApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    return AfxWinMain(instance, previous, commandLine, show);
}
