// Program start-up: the intro program, InitApplication and the main loop.
#include "world/win32/app_start.h"

#include <cstdlib>

#include "gameplay/win32/game_windows.h"
#include "media/sound_device.h"
#include "media/video_display.h"
#include "media/win32/display.h"
#include "platform/sound/sound_library.h"
#include "resources/zonewright/resource_ids.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/map_world.h"
#include "world/map_world_sound.h"
#include "world/win32/data_start.h"
#include "world/win32/loading_screen.h"
#include "world/win32/main_window.h"
#include "world/win32/main_window_sender.h"
#include "world/win32/map_file_error_box.h"
#include "world/win32/world_surface_ddraw.h"

namespace {
const char kMainClass[] = "VelmGameAppClass";

// Only the fields the class needs are filled and the rest stay zero. The class name also serves as
// the menu name. InitApplication ignores the result, but CreateWindowExA fails on an unregistered
// class, so that failure still ends start-up.
bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VELMORA));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = kMainClass;
    wc.lpszClassName = kMainClass;
    return RegisterClassA(&wc) != 0;
}

// When InitDirectDraw fails, whatever it set up is released and a box is shown. Start-up continues
// either way.
void StartDisplay(HWND window) {
    if (InitDirectDraw(window)) return;
    ReleaseDirectDraw();
    MessageBoxA(window, "DDInit Failed", "Error", MB_OK);
}

// The world's walking sound plays on the digital driver that the start-up opens.
SoundLibraryWalkOutput g_soundLibraryWalkOutput(g_digitalDriver);

void StartSound() {
    // The folder is set before the library starts. The exit handler is registered first, so the
    // library is shut down when the process ends. The driver is opened after the library starts,
    // and then the walking output is installed on it.
    SetSoundLibraryFolder("win32");
    std::atexit(ShutDownSoundLibrary);
    StartSoundLibrary();
    g_digitalDriver = OpenDigitalDriver();
    SetWalkSoundOutput(&g_soundLibraryWalkOutput);
}

// The opening music: played once and left to end by itself.
void PlayOpeningStream() {
    // Nothing plays when no digital driver was opened or the stream cannot be opened.
    if (!g_digitalDriver) return;
    SoundStream stream = OpenSoundStream(g_digitalDriver, "D:\\新聞插播.mp3", 0);
    if (!stream) return;
    SetSoundStreamVolume(stream, 100);
    StartSoundStream(stream);
}
}  // namespace

bool RunIntroProgram() {
    // CreateProcessA may write into its command-line argument, so it gets a writable array rather
    // than a string literal.
    char commandLine[] = "title.exe \"    \"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("title.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Start-up is blocked until the intro program exits. Both handles are then closed because
    // nothing else uses them.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The steps run in an order where each needs the ones before it. The window must exist before the
// display and surfaces. The surfaces are created before they are cleared. The sound driver is
// opened before the world's walking sound and the quick-start sound. The data is loaded before
// ticks are allowed. A failed window creation is the only early return, and showCommand is not
// used.
int InitApplication(HINSTANCE instance, int showCommand) {
    RegisterMainWindowClass(instance);
    g_mainWnd = CreateWindowExA(0, kMainClass, "Velmora", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, instance, nullptr);
    if (!g_mainWnd) return 0;
    // The cursor stays hidden while the display, sound and data start, and is shown again after
    // the opening music begins.
    ShowCursor(FALSE);
    StartDisplay(g_mainWnd);
    LoadCursors(instance);
    CreateFixedWindows(instance, g_mainWnd);
    CreateSurfaces(g_mainWnd);
    StartSound();
    g_mapWorld.OpenWalkSound();
    ClearPrimarySurface();
    ClearBackSurface();
    CreateScratchSurface();
    InstallMapFileErrorBox();
    InstallLoadingScreen();
    InstallWorldPointer();
    InstallMainWindowSender();
    LoadSettingsAndTables(g_mainWnd);
    QuickStartSound(1, 0, 44100, 16, 2);
    PlayOpeningStream();
    ShowCursor(TRUE);
    // This is set last so that RunMainLoop runs no tick before the surfaces and data exist.
    g_ticksEnabled = 1;
    return 1;
}

namespace {
// Milliseconds until a windowed tick may run, counted from the last one (0: now).
DWORD WindowedTickWait(LARGE_INTEGER lastTick) {
    // Example: with a frequency of 10,000,000 counts per second and 100,000 counts since the last
    // tick, elapsedMs is 10, so the wait is 16 - 10 = 6 ms. A zero lastTick makes the elapsed time
    // huge, so the first tick runs at once.
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    const LONGLONG elapsedMs = (now.QuadPart - lastTick.QuadPart) * 1000 / frequency.QuadPart;
    return elapsedMs >= LONGLONG(kWindowedTickMs) ? 0 : DWORD(kWindowedTickMs - elapsedMs);
}
}  // namespace

int RunMainLoop(HWND window, void (*tick)(HWND)) {
    MSG msg;
    LARGE_INTEGER lastTick{};
    for (;;) {
        // Peeking without removing only tests the queue. GetMessageA then takes the message: 0
        // means WM_QUIT and ends the loop with its exit code, and -1 is an error that is skipped.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) return int(msg.wParam);
            if (got == -1) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (g_ticksEnabled) {
            if (!g_fullscreen) {
                // Messages that come while waiting are dispatched first.
                if (DWORD wait = WindowedTickWait(lastTick)) {
                    // The wait lasts at most the remaining milliseconds but ends early on any
                    // input. The loop then starts over, so pending messages go first and the wait
                    // is measured again.
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
                    continue;
                }
                // The time stamp is taken just before the tick, so the interval counts from the
                // start of each tick. Full screen never sets it and ticks whenever the queue is
                // empty.
                QueryPerformanceCounter(&lastTick);
            }
            tick(window);
        } else {
            // No tick can run until a message changes that: sleep until one comes.
            WaitMessage();
        }
    }
}
