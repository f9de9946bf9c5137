// The demo game played under Wine on its data folder (made by scripts/make-demo-data.sh, named by
// VELMORA_DEMO_DATA): a fixed sequence of inputs to zonewright_probe.exe (the game with its state
// written to "state.log" and the player's cell and bag to "world.log"), a screenshot of the
// window after each step (into VELMORA_DEMO_SHOTS when set), and the captured sound
// (VELMORA_SOUND_CAPTURE, written by scripts/wine-run.sh); and the title in the window when the
// setting asks for a full screen the display cannot give.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/settings.h"
#include "media/stage_archive.h"
#include "media/video_pixels.h"
#include "tests/support/test_files.h"
#include "tests/support/test_windows.h"
#include "tools/formats/stage_pack.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_writer.h"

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

// A 24-bit BMP of the window's client area, read from the screen.
bool WriteScreenshot(HWND window, const std::string& path, std::vector<uint32_t>& pixels) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = 640, h = 480;
    HDC screen = GetDC(nullptr);
    pixels = ReadDcPixels(screen, origin.x, origin.y, w, h);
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
enum class Hue { kGrass, kPanel, kText, kRobe, kSky, kChest, kPath, kRock };
bool IsHue(uint32_t p, Hue hue) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    switch (hue) {
        case Hue::kGrass: return g > r + 40 && g > b + 40;          // the map's grass and trees
        case Hue::kPanel: return r > g + 10 && g > b + 10 && r < 160; // the message box's brown
        case Hue::kText: return r > 200 && g > 200 && b > 200;      // the text's white
        case Hue::kRobe: return r > 150 && g < 80 && b < 80;        // the player's red robe
        case Hue::kSky: return b > 170 && b > r + 40 && g > 120;    // the title's sky
        case Hue::kChest: return std::abs(r - 144) <= 8 && std::abs(g - 88) <= 8 && b <= 32;  // the box's wood
        case Hue::kPath: return r > 160 && g > 130 && b >= 80 && b <= 120 && r > g && g > b;
        case Hue::kRock: return r >= 80 && r <= 160 && std::abs(r - g) <= 16 && std::abs(g - b) <= 24;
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

// The drawn event cell at the end of the path: the lower of the two path cells just left of the
// map's right wall; the centre of its 16 x 16 pixels, or (-1, -1).
POINT DrawnEventCell(const std::vector<uint32_t>& pixels) {
    auto is = [&](int x, int y, Hue hue) { return IsHue(pixels[size_t(y) * 640 + size_t(x)], hue); };
    int wallLeft = 640;
    while (wallLeft > 0 && is(wallLeft - 1, 300, Hue::kRock)) --wallLeft;
    if (wallLeft == 640 || wallLeft < 16) return POINT{-1, -1};
    for (int y = 479; y >= 16; --y)
        for (int x = wallLeft - 16; x < wallLeft; ++x)
            if (is(x, y, Hue::kPath)) return POINT{wallLeft - 8, y - 7};
    return POINT{-1, -1};
}

// The samples of a 16-bit WAV file (the capture of scripts/wine-run.sh for a *.wav name), or none.
// The data chunk's size is taken as far as the file goes: a capture cut short keeps what it has.
std::vector<int16_t> WavSamples(const std::string& wav) {
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 | uint32_t(uint8_t(wav[at + 2])) << 16 |
               uint32_t(uint8_t(wav[at + 3])) << 24;
    };
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) return {};
    bool pcm16 = false;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const std::string id = wav.substr(at, 4);
        const size_t size = u32(at + 4), body = at + 8;
        if (id == "fmt " && body + 16 <= wav.size())
            pcm16 = (u32(body) & 0xFFFF) == 1 && (u32(body + 12) >> 16) == 16;
        if (id == "data") {
            if (!pcm16) return {};
            const size_t end = size && body + size <= wav.size() ? body + size : wav.size();
            std::vector<int16_t> samples((end - body) / 2);
            std::memcpy(samples.data(), wav.data() + body, samples.size() * 2);
            return samples;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// Sets the base tile of the cells in [left, right) x [top, bottom) of a map file, read and written
// by the world's own map reader and writer (the bytes the editor saves).
bool PaintMapCells(const std::string& path, RECT cells, int tile) {
    std::vector<uint8_t> bytes;
    MapFileView view;
    if (!ReadWholeFile(path.c_str(), bytes) || ReadMapFile(bytes.data(), bytes.size(), view) != MapFileError::None)
        return false;
    auto grid = std::make_unique<MapCell[][kMapMaxWidth]>(kMapMaxHeight);
    auto attributes = std::make_unique<CellAttribute[][kMapMaxWidth]>(kMapMaxHeight);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            grid[y][x] = MapFileCellAt(view, x, y);
            attributes[y][x] = MapFileAttributeAt(view, x, y);
            if (x >= cells.left && x < cells.right && y >= cells.top && y < cells.bottom) grid[y][x].baseTile = tile;
        }
    std::vector<TileAnim> anims(size_t(view.tileAnimCount));
    std::vector<TreasureBox> boxes(size_t(view.boxCount));
    if (!anims.empty()) std::memcpy(anims.data(), view.tileAnims, anims.size() * sizeof(TileAnim));
    if (!boxes.empty()) std::memcpy(boxes.data(), view.boxes, boxes.size() * sizeof(TreasureBox));
    MapFileParts parts;
    parts.header = view.header;
    parts.width = view.width;
    parts.height = view.height;
    parts.cells = grid.get();
    parts.attributes = attributes.get();
    parts.tileAnims = anims.data();
    parts.tileAnimCount = int(anims.size());
    parts.boxes = boxes.data();
    parts.boxCount = int(boxes.size());
    const std::vector<uint8_t> edited = EncodeMapFile(parts);
    return WriteWholeFile(path.c_str(), edited.data(), edited.size());
}

// Where the game stands, from the probe's logs.
struct WorldLine {
    int x = -1, y = -1, viewX = 0, viewY = 0, items = -1, hp = -1, foe = -1;
};

// The share of a hue's pixels over the block of map cells [left, right) x [top, bottom) as a
// screenshot shows them, the view where the world line has it; 0 when none is on screen.
double ShareOverCells(const std::vector<uint32_t>& shot, const WorldLine& at, RECT cells, Hue hue) {
    size_t n = 0, all = 0;
    for (int y = (cells.top - at.viewY) * 16; y < (cells.bottom - at.viewY) * 16; ++y)
        for (int x = (cells.left - at.viewX) * 16; x < (cells.right - at.viewX) * 16; ++x) {
            if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
            ++all;
            n += IsHue(shot[size_t(y) * 640 + size_t(x)], hue);
        }
    return all ? double(n) / double(all) : 0.0;
}
// The block of cells the edit tests paint with the rock tile, and the grass beside it.
constexpr RECT kPainted{20, 20, 24, 23}, kBeside{24, 20, 28, 23};
constexpr int kRockTile = 4;

class DemoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = EnvPath("VELMORA_DEMO_DATA");
        if (data_.empty()) GTEST_SKIP() << "VELMORA_DEMO_DATA names no demo data folder";
        shots_ = EnvPath("VELMORA_DEMO_SHOTS");
        if (!shots_.empty()) CreateDirectoryA(shots_.c_str(), nullptr);
        DeleteFileA((data_ + "\\save\\data1.sav").c_str());
        DeleteFileA((data_ + "\\save\\data1.vd").c_str());
        // The display settings the setup programs leave, the layout of the data's s1map.bin.
        WriteVelmoraSetting("vga", "RGB565");
        WriteVelmoraSetting("Fullscreen", "0");
        DeleteVelmoraSetting("Debug");
    }
    void TearDown() override {
        EndGame();
        // The stage archive the start-up puts in place for the layout velmconf leaves here.
        CopyFileA((data_ + "\\s1map-RGB565.bin").c_str(), (data_ + "\\s1map.bin").c_str(), FALSE);
        DeleteVelmoraSetting("vga");
        DeleteVelmoraSetting("Fullscreen");
        DeleteVelmoraSetting("Debug");
    }

    // The game started, a new game chosen on the title and its greeting passed: the main window
    // once the player walks, or nullptr after the step that failed is reported.
    HWND StartWalkingInANewGame() {
        HWND main = StartGame();
        if (!main) {
            ADD_FAILURE() << "the game did not start";
            return nullptr;
        }
        HWND title = WaitForShown(main, "GrGAMEENDWindow");
        if (!title || !ClickFor(main, title, 440 + 54, 310 + 17, "GraphicMessage") || !KeysUntilWalking(main)) {
            ADD_FAILURE() << (title ? "no walking after a new game" : "no title") << Logs();
            return nullptr;
        }
        return main;
    }
    // Starts the game in the data folder, with its logs emptied, and returns its main window.
    HWND StartGame() {
        EndGame();
        DeleteFileA((data_ + "\\state.log").c_str());
        DeleteFileA((data_ + "\\world.log").c_str());
        std::string program = TestProgramFolder() + "..\\app\\zonewright_probe.exe";
        std::string commandLine = "\"" + program + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, data_.c_str(),
                            &startup, &process_)) {
            ADD_FAILURE() << program;
            return nullptr;
        }
        started_ = true;
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            if (HWND found = FindProcessWindow(process_.dwProcessId, "VelmGameAppClass")) return found;
            if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT) return nullptr;
        }
        return nullptr;
    }
    void EndGame() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, kWaitMs);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        started_ = false;
    }
    bool GameEnded() { return WaitForSingleObject(process_.hProcess, kWaitMs) == WAIT_OBJECT_0; }
    // The exit code of the game that ended.
    DWORD ExitCode() {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    // The title's quit, clicked until the game ends (a click that comes while the title is being
    // set up is lost): true when it ended.
    bool QuitFromTheTitle(HWND title) {
        for (DWORD waited = 0; waited < kWaitMs; waited += 2000) {
            if (!Click(title, 440 + 54, 410 + 17)) return false;
            if (WaitForSingleObject(process_.hProcess, 2000) == WAIT_OBJECT_0) return true;
        }
        return false;
    }

    // What the game that just ended played (each start of the game writes the capture anew), kept
    // in the shots folder as "sound.wav".
    std::vector<int16_t> CapturedSound() {
        const std::string capture = EnvPath("VELMORA_SOUND_CAPTURE");
        if (capture.empty()) return {};
        if (!shots_.empty()) CopyFileA(capture.c_str(), (shots_ + "\\sound.wav").c_str(), FALSE);
        return WavSamples(ReadTestText(capture));
    }

    template <class Done>
    bool WaitFor(Done done) {
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            if (done()) return true;
            Sleep(50);
        }
        return false;
    }

    static std::string LastLine(const std::string& log) {
        const size_t end = log.size() && log.back() == '\n' ? log.size() - 1 : log.size();
        const size_t start = log.rfind('\n', end ? end - 1 : 0);
        return log.substr(start == std::string::npos || end == 0 ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    }
    // The states the probe has logged, in order.
    std::vector<int> States() {
        std::vector<int> states;
        const std::string log = ReadTestText(data_ + "\\state.log");
        for (size_t at = 0; at < log.size();) {
            int state = -1, editor = -1;
            if (std::sscanf(log.c_str() + at, "state %d editor %d", &state, &editor) == 2 && editor == 0)
                states.push_back(state);
            const size_t end = log.find('\n', at);
            at = end == std::string::npos ? log.size() : end + 1;
        }
        return states;
    }
    int State() {
        const std::vector<int> states = States();
        return states.empty() ? -1 : states.back();
    }
    bool WaitForState(int state) { return WaitFor([&] { return State() == state; }); }
    WorldLine World() {
        WorldLine w;
        std::sscanf(LastLine(ReadTestText(data_ + "\\world.log")).c_str(), "cell %d %d view %d %d items %d hp %d foe %d", &w.x, &w.y,
                    &w.viewX, &w.viewY, &w.items, &w.hp, &w.foe);
        return w;
    }
    bool WaitForCell(int x, int y) {
        return WaitFor([&] {
            const WorldLine w = World();
            return w.x == x && w.y == y;
        });
    }
    std::string Logs() {
        return "state.log:\n" + ReadTestText(data_ + "\\state.log") + "world.log:\n" + ReadTestText(data_ + "\\world.log") +
               "error.log:\n" + ReadTestText(data_ + "\\error.log");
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
    HWND WaitForShown(HWND main, const char* className) {
        HWND shown = nullptr;
        WaitFor([&] { return (shown = ShownChild(main, className)) != nullptr; });
        return shown;
    }
    static HWND ShownMessageBox(HWND main) { return ShownChild(main, "GraphicMessage"); }

    // A click on the button of window at (x, y) of its client area: the pointer comes over it,
    // then the left button goes down and up.
    static bool Click(HWND window, int x, int y) {
        if (!window) return false;
        HWND button = ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE);
        if (!button || button == window) return false;
        PostMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        Sleep(100);
        PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        Sleep(100);
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        return true;
    }
    // Clicks the button at (x, y) of window until a child window of the class shows (a click
    // that comes while the screen is still being set up is lost); returns that window or null.
    HWND ClickFor(HWND main, HWND window, int x, int y, const char* shownClass) {
        HWND shown = nullptr;
        for (DWORD waited = 0; !shown && waited < kWaitMs; waited += 2000) {
            if (!Click(window, x, y)) return nullptr;
            for (int i = 0; i < 40 && !(shown = ShownChild(main, shownClass)); ++i) Sleep(50);
        }
        return shown;
    }
    // A click of the window itself at (x, y) of its client area.
    static void ClickAt(HWND window, int x, int y) {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Sleep(100);
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // A click at a point of the window where something is drawn: the walking state reads the
    // pointer's screen position, so the pointer goes there first, and a few frames pass for the
    // map to see what lies under it.
    void ClickDrawn(HWND main, POINT client) {
        POINT at = client;
        ClientToScreen(main, &at);
        SetCursorPos(at.x, at.y);
        PostMessageA(main, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        Sleep(200);
        ClickAt(main, client.x, client.y);
    }

    void Key(HWND main, WPARAM key, DWORD holdMs = 0) {
        PostMessageA(main, WM_KEYDOWN, key, 1);
        if (holdMs) Sleep(holdMs);
        PostMessageA(main, WM_KEYUP, key, 0xC0000001);
    }
    // Enter, again and again, until the state is entered (message boxes and result lines close):
    // a state passed through between two looks counts.
    bool KeysUntilState(HWND main, int state) {
        const size_t seen = States().size();
        return WaitFor([&] {
            const std::vector<int> states = States();
            for (size_t i = seen; i < states.size(); ++i)
                if (states[i] == state) return true;
            Key(main, VK_RETURN);
            Sleep(250);
            return false;
        });
    }

    // Enter until the player walks again with no box left open (a script may show another one
    // after a first one closed).
    bool KeysUntilWalking(HWND main) {
        return WaitFor([&] {
            if (State() == GS_WALK && !ShownMessageBox(main)) {
                Sleep(600);
                if (State() == GS_WALK && !ShownMessageBox(main)) return true;
            }
            Key(main, VK_RETURN);
            Sleep(250);
            return false;
        });
    }

    // A picture the probe writes on request ("composition" the composition image, "frame" the
    // back buffer the game presents) in the layout the test set: its pixels as RGB565, or none.
    std::vector<uint16_t> ProbePicture(const char* name) {
        const std::string raw = data_ + "\\" + name + ".raw", request = data_ + "\\" + name + ".req";
        DeleteFileA(raw.c_str());
        if (FILE* f = std::fopen(request.c_str(), "wb")) std::fclose(f);
        std::string bytes;
        WaitFor([&] { return !(bytes = ReadTestText(raw)).empty(); });
        int32_t fields[3] = {};
        if (bytes.size() < sizeof fields) return {};
        std::memcpy(fields, bytes.data(), sizeof fields);
        if (fields[0] != 640 || fields[1] != 480 || fields[2] != (rgb555_ ? 0 : 1) ||
            bytes.size() != sizeof fields + 640 * 480 * 2)
            return {};
        std::vector<uint16_t> pixels(640 * 480);
        std::memcpy(pixels.data(), bytes.data() + sizeof fields, pixels.size() * 2);
        if (rgb555_)
            for (uint16_t& p : pixels) p = Rgb555To565(p);
        return pixels;
    }

    // A screenshot after a step, kept in the shots folder as "NN-step.bmp", compared with what the
    // game composed: the presented frame pixel for pixel, and where the composition image holds a
    // colour (0 is transparent, pure green a shadow) the window must show that colour (read back
    // from the 16-bit display, so compared at 5-6-5 bits, or 5-5-5 for a game drawing RGB555); a
    // few pixels may have changed between the looks (text still typing, a walker's step).
    std::vector<uint32_t> Shot(HWND main, const char* step) {
        Sleep(400);  // a few frames to present what the step drew
        std::vector<uint32_t> pixels;
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.bmp", ++shotCount_, step);
        EXPECT_TRUE(WriteScreenshot(main, shots_.empty() ? std::string() : shots_ + "\\" + name, pixels)) << name;
        const std::vector<uint16_t> frame = ProbePicture("frame"), composition = ProbePicture("composition");
        EXPECT_EQ(frame.size(), pixels.size()) << name << ": no presented frame";
        EXPECT_EQ(composition.size(), pixels.size()) << name << ": no composition image";
        const uint16_t bits = rgb555_ ? 0xFFDF : 0xFFFF;
        auto seen = [&](size_t i) {
            const uint32_t p = pixels[i];
            return uint16_t((((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 | ((p >> 3) & 0x1F)) & bits);
        };
        size_t frameSame = 0, shown = 0, same = 0;
        for (size_t i = 0; i < frame.size() && i < pixels.size(); ++i) frameSame += seen(i) == (frame[i] & bits);
        for (size_t i = 0; i < composition.size() && i < pixels.size(); ++i) {
            const uint16_t c = composition[i];
            if (c == 0 || c == 0x07E0) continue;
            ++shown;
            same += seen(i) == (c & bits);
        }
        EXPECT_GE(double(frameSame), 0.9 * double(pixels.size())) << name << ": " << frameSame << " of the frame";
        if (shown > 0) {
            EXPECT_GE(double(same) / double(shown), 0.9) << name << ": " << same << " of " << shown;
        }
        if (!shots_.empty())
            std::printf("screenshot %s\\%s (%zu of the presented frame's %zu pixels shown; the composition image: %zu of %zu)\n",
                        shots_.c_str(), name, frameSame, frame.size(), same, shown);
        return pixels;
    }

    // The error log's lines that are not among the expected ones: the intro program the demo does
    // not ship and the bandit's blows (the battle writes each monster sound's path before it
    // opens it).
    std::vector<std::string> UnexpectedLogLines() {
        std::string log = ReadTestText(data_ + "\\error.log");
        const std::string start = "Log error start";
        if (log.compare(0, start.size(), start) == 0) log.erase(0, start.size());
        std::vector<std::string> unexpected;
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find('\n', at);
            if (end == std::string::npos) end = log.size();
            std::string line = log.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line != "title.exe start error" && line != "soundmp3\\moster\\m001001A.mp3")
                unexpected.push_back(line);
            at = end + 1;
        }
        return unexpected;
    }

    std::string data_, shots_;
    bool rgb555_ = false;  // the game draws RGB555 (the vga setting the test stored)
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    int shotCount_ = 0;
};

// The demo map's cells: where the player enters, a cell beside the box, the event cell.
constexpr POINT kEntry{7, 7}, kBesideBox{25, 9}, kEventCell{38, 8};
}  // namespace

TEST_F(DemoPlay, FromTheTitleThroughTheBoxAndABattleToASavedGameAndBack) {
    HWND main = StartGame();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForState(GS_MENU));
    const std::string log = ReadTestText(data_ + "\\error.log");
    for (const char* loaded : {"velm.ini", "font file", "屬性\\"})
        EXPECT_EQ(log.find(loaded), std::string::npos) << loaded << " in\n" << log;
    HWND title = WaitForShown(main, "GrGAMEENDWindow");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(Share(Shot(main, "title"), Hue::kSky), 0.2) << "the title's picture";

    // The title's new-game button: the first stage is extracted, script 241 loads the map, fades
    // it in and greets the player.
    ASSERT_NE(ClickFor(main, title, 440 + 54, 310 + 17, "GraphicMessage"), nullptr) << Logs();
    Sleep(1500);  // the greeting types itself out
    const std::vector<uint32_t> greeting = Shot(main, "greeting");
    // The box: its frame, 496 by 96 (a sixth of the window), with its text.
    EXPECT_GT(Share(greeting, Hue::kPanel), 0.12);
    EXPECT_GT(Share(greeting, Hue::kText), 0.002);

    // Keys finish the typing and close the box; the script ends and the player walks.
    ASSERT_TRUE(KeysUntilWalking(main)) << Logs();
    const std::vector<uint32_t> walking = Shot(main, "walking");
    EXPECT_LT(Share(walking, Hue::kPanel), 0.01) << "the box is closed";
    EXPECT_GT(Share(walking, Hue::kGrass), 0.5) << "the map is shown";
    const WorldLine entered = World();
    EXPECT_EQ(entered.x, kEntry.x);
    EXPECT_EQ(entered.y, kEntry.y);

    // An arrow key takes a diagonal step.
    Key(main, VK_DOWN, 150);
    ASSERT_TRUE(WaitFor([&] { return World().y > kEntry.y; })) << Logs();
    const std::vector<uint32_t> stepped = Shot(main, "stepped");
    const POINT before = Centre(walking, Hue::kRobe), after = Centre(stepped, Hue::kRobe);
    ASSERT_NE(before.x, -1) << "the player is shown";
    ASSERT_NE(after.x, -1) << "the player is still shown";
    EXPECT_GE(std::abs(after.x - before.x) + std::abs(after.y - before.y), 8) << "the player walked";

    // A click on the cell below and left of the box's picture walks the player there (the box
    // stands in the upper right of its cell's upper neighbour, its picture's centre 24 pixels
    // right of and above that cell's centre); a click on the box's picture opens it and shows
    // what it gave, one thing more in the bag.
    const POINT box = Centre(stepped, Hue::kChest);
    ASSERT_NE(box.x, -1) << "the box is shown";
    ClickDrawn(main, POINT{box.x - 24, box.y + 24});
    ASSERT_TRUE(WaitForCell(kBesideBox.x, kBesideBox.y)) << Logs();
    const std::vector<uint32_t> besideBoxShot = Shot(main, "beside-the-box");
    const POINT besideBox = Centre(besideBoxShot, Hue::kRobe);
    EXPECT_GT(besideBox.x, after.x + 16 * 12) << "the player is shown beside the box";
    const int itemsBefore = World().items;
    ClickDrawn(main, Centre(besideBoxShot, Hue::kChest));
    ASSERT_TRUE(WaitForState(GS_RESULT)) << Logs();
    EXPECT_TRUE(WaitFor([&] { return World().items == itemsBefore + 1; })) << Logs();
    const std::vector<uint32_t> opened = Shot(main, "box-opened");
    EXPECT_GT(Share(opened, Hue::kText), 0.001) << "the box's result line";
    ASSERT_TRUE(KeysUntilWalking(main)) << Logs();

    // The event cell, clicked where it is drawn: its script speaks, then the battle with the
    // bandit.
    const POINT eventCell = DrawnEventCell(Shot(main, "box-taken"));
    ASSERT_NE(eventCell.x, -1) << "the event cell is shown";
    ClickDrawn(main, eventCell);
    ASSERT_TRUE(WaitForCell(kEventCell.x, kEventCell.y)) << Logs();
    ASSERT_TRUE(WaitFor([&] { return ShownMessageBox(main) != nullptr; })) << Logs();
    Sleep(1000);
    EXPECT_GT(Share(Shot(main, "bandit-ahead"), Hue::kPanel), 0.1);
    ASSERT_TRUE(KeysUntilState(main, GS_BATTLE)) << Logs();
    HWND commands = WaitForShown(main, "GrFightWindow");
    ASSERT_NE(commands, nullptr) << Logs();
    Sleep(1000);
    const std::vector<uint32_t> battle = Shot(main, "battle");
    EXPECT_LT(Share(battle, Hue::kGrass), 0.5) << "the battle's own background";

    // Attack whenever the command bar asks, until the battle is over.
    int attacks = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (State() != GS_BATTLE) return true;
        if (ShownChild(main, "GrFightWindow") && Click(commands, 527 + 12, 6 + 15)) {
            ++attacks;
            if (attacks == 1) Shot(main, "attack");
            Sleep(1500);
        }
        return false;
    })) << Logs();
    EXPECT_GE(attacks, 1);
    ASSERT_TRUE(WaitForState(GS_RESULT)) << Logs();
    EXPECT_EQ(World().foe, 0) << "the bandit is beaten";
    EXPECT_GT(Share(Shot(main, "battle-won"), Hue::kText), 0.001) << "the battle's result lines";
    ASSERT_TRUE(KeysUntilWalking(main)) << Logs();
    const std::vector<uint32_t> afterBattle = Shot(main, "after-the-battle");
    EXPECT_GT(Share(afterBattle, Hue::kGrass), 0.5) << "the map is shown again";
    const POINT atEventCell = Centre(afterBattle, Hue::kRobe);
    EXPECT_GT(atEventCell.x, besideBox.x + 16 * 8);
    const WorldLine won = World();
    EXPECT_EQ(won.x, kEventCell.x);
    EXPECT_EQ(won.y, kEventCell.y);

    // Escape opens the menu; its item button the item screen (its values named beside them),
    // whose close button leads back to the walk.
    Key(main, VK_ESCAPE);
    HWND menu = WaitForShown(main, "GrWindow");
    ASSERT_NE(menu, nullptr) << Logs();
    Shot(main, "menu");
    HWND items = ClickFor(main, menu, 14 + 50, 96 + 17, "GrThingWindow");
    ASSERT_NE(items, nullptr) << Logs();
    Shot(main, "items");
    ASSERT_TRUE(Click(items, 304 + 25, 450 + 11));
    ASSERT_TRUE(WaitForState(GS_WALK)) << Logs();

    // Escape opens the menu again; its save button the save window, where slot 1 is chosen and
    // saved.
    Key(main, VK_ESCAPE);
    menu = WaitForShown(main, "GrWindow");
    ASSERT_NE(menu, nullptr) << Logs();
    HWND saveWindow = ClickFor(main, menu, 14 + 50, 55 + 17, "GrSaveWindow");
    ASSERT_NE(saveWindow, nullptr) << Logs();
    ClickAt(saveWindow, 60, 8 + 24 + 12);
    Shot(main, "save-window");
    ASSERT_TRUE(Click(saveWindow, 11 + 33, 206 + 16));
    ASSERT_TRUE(WaitFor([&] { return GetFileAttributesA((data_ + "\\save\\data1.sav").c_str()) != INVALID_FILE_ATTRIBUTES; }))
        << Logs();
    ASSERT_TRUE(WaitForState(GS_WALK)) << Logs();

    // The menu's system screen goes back to the title, whose quit ends the game.
    Key(main, VK_ESCAPE);
    menu = WaitForShown(main, "GrWindow");
    ASSERT_NE(menu, nullptr) << Logs();
    HWND system = ClickFor(main, menu, 14 + 50, 137 + 17, "GrSystemWindow");
    ASSERT_NE(system, nullptr) << Logs();
    title = ClickFor(main, system, 12 + 33, 65 + 12, "GrGAMEENDWindow");
    ASSERT_NE(title, nullptr) << Logs();
    ASSERT_TRUE(Click(title, 440 + 54, 410 + 17));
    ASSERT_TRUE(GameEnded()) << Logs();
    EXPECT_EQ(ExitCode(), 0u) << "the title's quit, with every stage archive it lists in the data folder";
    const std::vector<int16_t> sound = CapturedSound();
    EXPECT_EQ(UnexpectedLogLines(), std::vector<std::string>{}) << "error.log";

    // Started again, the title's continue opens the load window; slot 1 brings the player back to
    // the event cell with the box's thing in the bag.
    main = StartGame();
    ASSERT_NE(main, nullptr);
    title = WaitForShown(main, "GrGAMEENDWindow");
    ASSERT_NE(title, nullptr) << Logs();
    saveWindow = ClickFor(main, title, 440 + 54, 360 + 17, "GrSaveWindow");
    ASSERT_NE(saveWindow, nullptr) << Logs();
    ClickAt(saveWindow, 60, 8 + 24 + 12);
    Shot(main, "load-window");
    ASSERT_TRUE(Click(saveWindow, 129 + 33, 206 + 16));
    ASSERT_TRUE(WaitForState(GS_WALK)) << Logs();
    ASSERT_TRUE(WaitForCell(kEventCell.x, kEventCell.y)) << Logs();
    EXPECT_EQ(World().items, won.items);
    const std::vector<uint32_t> continued = Shot(main, "continued");
    EXPECT_GT(Share(continued, Hue::kGrass), 0.5) << "the map is shown";
    const POINT again = Centre(continued, Hue::kRobe);
    EXPECT_LE(std::abs(again.x - atEventCell.x) + std::abs(again.y - atEventCell.y), 4) << "the same place on screen";

    // The music was played into the captured sound: a tenth of a second of loud samples at least.
    if (!EnvPath("VELMORA_SOUND_CAPTURE").empty()) {
        size_t loud = 0;
        for (int16_t sample : sound) loud += sample > 2000 || sample < -2000;
        EXPECT_GT(loud, 2 * 44100u / 10) << "samples captured: " << sound.size();
        std::printf("captured sound: %zu samples, %zu loud\n", sound.size(), loud);
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(GameEnded());
    EXPECT_EQ(UnexpectedLogLines(), std::vector<std::string>{}) << "error.log of the game continued";
}

// Debug mode never extracts the stage: with its files gone (as a game outside Debug mode leaves
// them when it quits), the title's new game says so in a message box, and the title answers
// again, its quit included.
TEST_F(DemoPlay, InDebugModeAMissingStageIsToldAndTheTitleAnswers) {
    for (const char* file : {"var.cod", "s1cod.lib", "stage1.msg"}) DeleteFileA((data_ + "\\s1map\\cod\\" + file).c_str());
    WriteVelmoraSetting("Debug", "1");
    HWND main = StartGame();
    ASSERT_NE(main, nullptr);
    HWND title = WaitForShown(main, "GrGAMEENDWindow");
    ASSERT_NE(title, nullptr) << Logs();
    // Clicked again while no box shows: a click that comes while the title is being set up is lost.
    HWND box = nullptr;
    for (DWORD waited = 0; !box && waited < kWaitMs; waited += 2000) {
        ASSERT_TRUE(Click(title, 440 + 54, 310 + 17));
        for (int i = 0; i < 40 && !(box = FindProcessWindow(process_.dwProcessId, "#32770")); ++i) Sleep(50);
    }
    ASSERT_NE(box, nullptr) << Logs();
    // The box may be found before its text is in it (a loaded machine): read until it is.
    char text[256] = {0};
    WaitFor([&] { return GetDlgItemTextA(box, 0xFFFF, text, sizeof text) > 0; });
    EXPECT_NE(std::string(text).find("除錯模式不會解開 .\\s1map.bin"), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_NE(WaitForShown(main, "GrGAMEENDWindow"), nullptr) << Logs();
    EXPECT_TRUE(WaitForState(GS_MENU));
    ASSERT_TRUE(Click(title, 440 + 54, 410 + 17));
    EXPECT_TRUE(GameEnded()) << "the title's quit";
}

// The setting velmconf and modeprobe store, on a display that cannot switch to 640 x 480 x 16
// (Xvfb): the game says so in its log and shows its title in the window, no box on the way.
TEST_F(DemoPlay, WithFullScreenSetOnADisplayWithoutTheModeTheTitleShowsInTheWindow) {
    shots_.clear();  // not one of the demo's steps
    WriteVelmoraSetting("Fullscreen", "1");
    HWND main = StartGame();
    ASSERT_NE(main, nullptr);
    HWND title = WaitForShown(main, "GrGAMEENDWindow");
    ASSERT_NE(title, nullptr) << Logs();
    EXPECT_EQ(FindProcessWindow(process_.dwProcessId, "#32770"), nullptr) << "a message box";
    EXPECT_GT(Share(Shot(main, "title"), Hue::kSky), 0.2) << "the title's picture";
    const std::vector<std::string> lines = UnexpectedLogLines();
    ASSERT_EQ(lines.size(), 2u) << Logs();
    EXPECT_EQ(lines[0].rfind("Fullscreen Initial Error: ", 0), 0u) << lines[0];
    ASSERT_TRUE(Click(title, 440 + 54, 410 + 17));
    EXPECT_TRUE(GameEnded()) << "the title's quit";
}

// The editor's way into an ordinary game: the stage unpacked, a block of grass cells painted with
// the rock tile and the map saved, the stage folder packed into s1map.bin; a new game outside
// Debug mode unpacks that archive (over the unpacked map, put back as it was) and draws the rock.
TEST_F(DemoPlay, AnEditedStagePackedIntoItsArchiveIsWhatANewGamePlays) {
    shots_.clear();  // not one of the demo's steps
    char previous[MAX_PATH] = {0};
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(data_.c_str()));
    const std::string archive = "s1map.bin", kept = "s1map.bin.unedited", map = "s1map\\S1-M01.map";
    ASSERT_TRUE(CopyFileA(archive.c_str(), kept.c_str(), FALSE));
    // The data folder as it was: the demo's archive, no stage files unpacked.
    struct Restore {
        std::string archive, kept, previous;
        ~Restore() {
            CopyFileA(kept.c_str(), archive.c_str(), FALSE);
            DeleteFileA(kept.c_str());
            if (UnzipArchive("l", archive.c_str()) == 0) DeleteExtractedFiles();
            SetCurrentDirectoryA(previous.c_str());
        }
    } restore{archive, kept, previous};

    ASSERT_EQ(UnzipArchive("x", archive.c_str()), 0);
    const std::vector<uint8_t> unedited = ReadTestFile(map);
    ASSERT_TRUE(PaintMapCells(map, kPainted, kRockTile));
    std::vector<uint8_t> packed;
    std::string problem;
    ASSERT_TRUE(PackStageFolder(".", "s1map", nullptr, packed, problem)) << problem;
    ASSERT_TRUE(WriteWholeFile(archive.c_str(), packed.data(), packed.size()));
    WriteTestFile(map, unedited);

    HWND main = StartWalkingInANewGame();
    ASSERT_NE(main, nullptr);
    const WorldLine at = World();
    const std::vector<uint32_t> shot = Shot(main, "edited-stage");
    EXPECT_GT(ShareOverCells(shot, at, kPainted, Hue::kRock), 0.9) << "the painted cells, view at " << at.viewX << "," << at.viewY;
    EXPECT_LT(ShareOverCells(shot, at, kBeside, Hue::kRock), 0.1) << "the grass beside them";
    EXPECT_TRUE(ReadTestFile(map) != unedited) << "the new game unpacked the packed map over the unpacked one";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(GameEnded());
}

// On a display set to RGB555 the game draws the stage archive made for that layout (the one
// scripts/play-demo.sh puts in place): the demo's own, and one scripts/edit-demo.sh packed from a
// stage unpacked for RGB565 with a block of cells painted rock (its data folder named by
// VELMORA_DEMO_EDITED). The map shows its grass and path in their colours (and the painted rock),
// and every step's frame reaches the window.
TEST_F(DemoPlay, OnAnRgb555DisplayTheMapKeepsItsColours) {
    rgb555_ = true;
    const std::string edited = EnvPath("VELMORA_DEMO_EDITED");
    struct Case {
        std::string what, archive;
        bool painted;
    } const cases[] = {{"the demo's stage", data_ + "\\s1map-RGB555.bin", false},
                       {"an edited stage the editor script packed", edited + "\\s1map-RGB555.bin", true}};
    WriteVelmoraSetting("vga", "RGB555");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.painted && edited.empty()) {  // scripts/demo.sh's fixed sequence packs no edit
            std::printf("VELMORA_DEMO_EDITED names no folder with a packed edit: %s left out\n", c.what.c_str());
            continue;
        }
        ASSERT_TRUE(CopyFileA(c.archive.c_str(), (data_ + "\\s1map.bin").c_str(), FALSE)) << c.archive;
        HWND main = StartWalkingInANewGame();
        ASSERT_NE(main, nullptr);
        const std::vector<uint32_t> walking = Shot(main, c.painted ? "edited-rgb555" : "walking-rgb555");
        EXPECT_GT(Share(walking, Hue::kGrass), 0.5) << "the map's grass";
        EXPECT_GT(Share(walking, Hue::kPath), 0.01) << "the path";
        EXPECT_NE(Centre(walking, Hue::kRobe).x, -1) << "the player";
        if (c.painted) {
            const WorldLine at = World();
            EXPECT_GT(ShareOverCells(walking, at, kPainted, Hue::kRock), 0.9) << "the painted cells";
            EXPECT_GT(ShareOverCells(walking, at, kBeside, Hue::kGrass), 0.9) << "the grass beside them";
        }
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(GameEnded());
    }
}

// The title's quit lists the eight stage archives and deletes the files each holds: with one of
// them missing it ends the game with exit code 1.
TEST_F(DemoPlay, TheTitlesQuitEndsWithExitCode1WhereAStageArchiveIsMissing) {
    shots_.clear();  // not one of the demo's steps
    const std::string archive = data_ + "\\s5map.bin", away = archive + ".away";
    ASSERT_TRUE(MoveFileExA(archive.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING));
    struct PutBack {
        std::string from, to;
        ~PutBack() { MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING); }
    } putBack{away, archive};
    HWND main = StartGame();
    ASSERT_NE(main, nullptr);
    HWND title = WaitForShown(main, "GrGAMEENDWindow");
    ASSERT_NE(title, nullptr) << Logs();
    ASSERT_TRUE(QuitFromTheTitle(title)) << Logs();
    EXPECT_EQ(ExitCode(), 1u);
}
