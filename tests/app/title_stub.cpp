// A stand-in for the intro program "title.exe": waits a little, then writes to "intro.txt" the
// argument it got and whether the game had already opened its log or its main window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Sleep(700);
    bool window = FindWindowA("VelmGameAppClass", nullptr) != nullptr;
    bool log = GetFileAttributesA("error.log") != INVALID_FILE_ATTRIBUTES;
    FILE* f = std::fopen("intro.txt", "wb");
    if (!f) return 1;
    std::fprintf(f, "argc=%d\narg=[%s]\nlog=%d\nwindow=%d\n", __argc, __argc > 1 ? __argv[1] : "", log, window);
    std::fclose(f);
    return 3;
}
