// Win32 helpers of the Wine tests: the test program's folder, another process's top-level window,
// pixels read back through GDI and a file held as another program may hold it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The folder of this test program, with its trailing backslash.
inline std::string TestProgramFolder() {
    char path[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// Holds a file open for reading without sharing it, as some programs do, until released or
// destroyed: meanwhile nothing else can open it, though it is there.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (held()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

struct ProcessWindowSearch {
    DWORD process;
    const char* className;
    HWND found;
};

inline BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<ProcessWindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {0};
    GetClassNameA(window, name, sizeof name);
    if (owner != s->process || std::string(name) != s->className) return TRUE;
    s->found = window;
    return FALSE;
}

// The top-level window of that class that the process owns, or null.
inline HWND FindProcessWindow(DWORD process, const char* className) {
    ProcessWindowSearch search{process, className, nullptr};
    EnumWindows(MatchProcessWindow, LPARAM(&search));
    return search.found;
}

// The width x height pixels of source at (x, y) as 0x00RRGGBB, rows top-down.
inline std::vector<uint32_t> ReadDcPixels(HDC source, int x, int y, int width, int height) {
    std::vector<uint32_t> out(size_t(width) * height, 0);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    if (bits) std::memcpy(out.data(), bits, out.size() * 4);
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    return out;
}
