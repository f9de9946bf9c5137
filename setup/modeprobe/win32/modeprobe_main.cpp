// modeprobe.exe: detects the display's pixel layout and stores it for the game.
#include <windows.h>

#include "setup/modeprobe/win32/modeprobe.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RunDetection(instance);
    return 0;
}
