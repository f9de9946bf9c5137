// The demo game played under Wine on its data folder (made by scripts/make-demo-data.sh, named by
// VELMORA_DEMO_DATA): a fixed sequence of inputs to zonewright_probe.exe (the game with its state
// written to "state.log"), a screenshot of the window after each step (into VELMORA_DEMO_SHOTS
// when set), and the captured sound (VELMORA_SOUND_CAPTURE, written by scripts/wine-run.sh).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "world/game_state.h"

namespace {
constexpr DWORD kWaitMs = 30000;

// A path from the environment as Wine reads it: Unix paths go through drive Z:.
std::string EnvPath(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::string();
    std::string path = v;
    if (path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string ThisFolder() {
    char path[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\') + 1);
}

std::string ReadText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

struct Search {
    DWORD process;
    const char* className;
    HWND found;
};
BOOL CALLBACK MatchTopWindow(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {0};
    GetClassNameA(window, name, sizeof name);
    if (owner != s->process || std::string(name) != s->className) return TRUE;
    s->found = window;
    return FALSE;
}

// A 24-bit BMP of the window's client area, read from the screen.
bool WriteScreenshot(HWND window, const std::string& path, std::vector<uint32_t>& pixels) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = 640, h = 480;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * h);
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (path.empty()) return true;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t rowBytes = w * 3, size = 54 + rowBytes * h;
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    header[26] = 1;
    header[28] = 24;
    put32(34, rowBytes * h);
    std::fwrite(header, 1, sizeof header, f);
    std::vector<uint8_t> row(rowBytes);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[size_t(y) * w + x];
            row[x * 3] = uint8_t(p);
            row[x * 3 + 1] = uint8_t(p >> 8);
            row[x * 3 + 2] = uint8_t(p >> 16);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// What the demo's pictures are made of, told apart by the channels of a read-back pixel.
enum class Hue { kGrass, kPanel, kText, kRobe, kSky };
bool IsHue(uint32_t p, Hue hue) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    switch (hue) {
        case Hue::kGrass: return g > r + 40 && g > b + 40;          // the map's grass and trees
        case Hue::kPanel: return r > g + 10 && g > b + 10 && r < 160; // the message box's brown
        case Hue::kText: return r > 200 && g > 200 && b > 200;      // the text's white
        case Hue::kRobe: return r > 150 && g < 80 && b < 80;        // the player's red robe
        case Hue::kSky: return b > 170 && b > r + 40 && g > 120;    // the title's sky
    }
    return false;
}

double Share(const std::vector<uint32_t>& pixels, Hue hue) {
    size_t n = 0;
    for (uint32_t p : pixels) n += IsHue(p, hue);
    return pixels.empty() ? 0 : double(n) / double(pixels.size());
}

// Where the pixels of a hue lie on average; (-1, -1) when there are none.
POINT Centre(const std::vector<uint32_t>& pixels, Hue hue) {
    long sx = 0, sy = 0, n = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (IsHue(pixels[i], hue)) {
            sx += long(i % 640);
            sy += long(i / 640);
            ++n;
        }
    return n ? POINT{sx / n, sy / n} : POINT{-1, -1};
}

class DemoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = EnvPath("VELMORA_DEMO_DATA");
        if (data_.empty()) GTEST_SKIP() << "VELMORA_DEMO_DATA names no demo data folder";
        shots_ = EnvPath("VELMORA_DEMO_SHOTS");
        if (!shots_.empty()) CreateDirectoryA(shots_.c_str(), nullptr);
        DeleteFileA((data_ + "\\state.log").c_str());
        // The display settings the setup programs leave: the tile banks are stored as RGB565.
        WriteVelmoraSetting("vga", "RGB565");
        WriteVelmoraSetting("Fullscreen", "0");
        DeleteVelmoraSetting("Debug");
        std::string program = ThisFolder() + "..\\app\\zonewright_probe.exe";
        std::string commandLine = "\"" + program + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   data_.c_str(), &startup, &process_))
            << program;
        started_ = true;
    }
    void TearDown() override {
        DeleteVelmoraSetting("vga");
        DeleteVelmoraSetting("Fullscreen");
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, kWaitMs);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    HWND MainWindow() {
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            Search s{process_.dwProcessId, "VelmGameAppClass", nullptr};
            EnumWindows(MatchTopWindow, LPARAM(&s));
            if (s.found) return s.found;
            if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT) return nullptr;
        }
        return nullptr;
    }

    // Waits until the last line of "state.log" names the state.
    bool WaitForState(int state) {
        const std::string want = "state " + std::to_string(state) + " editor 0\n";
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            const std::string log = ReadText(data_ + "\\state.log");
            if (log.size() >= want.size() && log.compare(log.size() - want.size(), want.size(), want) == 0) return true;
            Sleep(50);
        }
        return false;
    }

    // The shown child window of the main window of that class, or null.
    static HWND ShownChild(HWND main, const char* className) {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char name[64] = {0};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == className && IsWindowVisible(child)) return child;
        }
        return nullptr;
    }
    static HWND ShownMessageBox(HWND main) { return ShownChild(main, "GraphicMessage"); }

    // A click on the button of window at (x, y) of its client area: the pointer comes over it,
    // then the left button goes down and up.
    static bool Click(HWND window, int x, int y) {
        HWND button = ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE);
        if (!button || button == window) return false;
        PostMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        Sleep(100);
        PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        Sleep(100);
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        return true;
    }

    template <class Done>
    bool WaitFor(Done done) {
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            if (done()) return true;
            Sleep(50);
        }
        return false;
    }

    // A screenshot after a step: kept in the shots folder as "NN-step.bmp".
    std::vector<uint32_t> Shot(HWND main, const char* step) {
        Sleep(400);  // a few frames to present what the step drew
        std::vector<uint32_t> pixels;
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.bmp", ++shotCount_, step);
        EXPECT_TRUE(WriteScreenshot(main, shots_.empty() ? std::string() : shots_ + "\\" + name, pixels)) << name;
        if (!shots_.empty()) std::printf("screenshot %s\\%s\n", shots_.c_str(), name);
        return pixels;
    }

    void Key(HWND main, WPARAM key, DWORD holdMs = 0) {
        PostMessageA(main, WM_KEYDOWN, key, 1);
        if (holdMs) Sleep(holdMs);
        PostMessageA(main, WM_KEYUP, key, 0xC0000001);
    }

    std::string data_, shots_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    int shotCount_ = 0;
};
}  // namespace

TEST_F(DemoPlay, NewGameGreetsThePlayerThenTheWalkGoesOn) {
    HWND main = MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForState(GS_MENU));
    const std::string log = ReadText(data_ + "\\error.log");
    for (const char* loaded : {"velm.ini", "font file", "屬性\\"})
        EXPECT_EQ(log.find(loaded), std::string::npos) << loaded << " in\n" << log;
    HWND title = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (title = ShownChild(main, "GrGAMEENDWindow")) != nullptr; }));
    const std::vector<uint32_t> titleShot = Shot(main, "title");
    EXPECT_GT(Share(titleShot, Hue::kSky), 0.2) << "the title's picture";

    // The title's new-game button: the first stage is extracted, script 241 loads the map, fades
    // it in and greets the player.
    ASSERT_TRUE(Click(title, 440 + 54, 310 + 17));
    ASSERT_TRUE(WaitFor([&] { return ShownMessageBox(main) != nullptr; })) << ReadText(data_ + "\\error.log");
    Sleep(1500);  // the greeting types itself out
    const std::vector<uint32_t> greeting = Shot(main, "greeting");
    // The box, 496 by 150, with its text.
    EXPECT_GT(Share(greeting, Hue::kPanel), 0.15);
    EXPECT_GT(Share(greeting, Hue::kText), 0.002);

    // Keys finish the typing and close the box; the script ends and the player walks.
    ASSERT_TRUE(WaitFor([&] {
        if (!ShownMessageBox(main)) return true;
        Key(main, VK_RETURN);
        Sleep(300);
        return false;
    }));
    EXPECT_TRUE(WaitForState(GS_WALK)) << ReadText(data_ + "\\state.log");
    const std::vector<uint32_t> walking = Shot(main, "walking");
    EXPECT_LT(Share(walking, Hue::kPanel), 0.01) << "the box is closed";
    EXPECT_GT(Share(walking, Hue::kGrass), 0.5) << "the map is shown";

    Key(main, VK_DOWN, 600);
    const std::vector<uint32_t> walked = Shot(main, "walked");
    const POINT before = Centre(walking, Hue::kRobe), after = Centre(walked, Hue::kRobe);
    ASSERT_NE(before.x, -1) << "the player is shown";
    ASSERT_NE(after.x, -1) << "the player is still shown";
    EXPECT_GE(std::abs(after.x - before.x) + std::abs(after.y - before.y), 8) << "the player walked";

    // The stage music was played into the captured sound.
    const std::string capture = EnvPath("VELMORA_SOUND_CAPTURE");
    if (!capture.empty()) {
        const std::string sound = ReadText(capture);
        size_t loud = 0;
        for (size_t i = 0; i + 1 < sound.size(); i += 2) {
            const int16_t sample = int16_t(uint8_t(sound[i]) | uint8_t(sound[i + 1]) << 8);
            if (sample > 2000 || sample < -2000) ++loud;
        }
        EXPECT_GT(loud, 44100u / 10) << "samples captured: " << sound.size() / 2;
        std::printf("captured sound %s (%zu bytes)\n", capture.c_str(), sound.size());
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, kWaitMs), WAIT_OBJECT_0);
}
