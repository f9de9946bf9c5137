// The demo's data folder as tools/make_demo makes it from demo/, read back by the game's own
// readers: every picture is a whole .vd file, the first stage's map holds what its text drew, and
// its scripts greet the player and start the battle. Native only (the tool runs on the host).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/grcmctrl.h"
#include "common/grscroll.h"
#include "gameplay/fight_stage.h"
#include "media/anim.h"
#include "media/anim_file.h"
#include "media/stage_archive.h"
#include "media/vd_format.h"
#include "media/video.h"
#include "media/video_display.h"
#include "tests/support/script_recording_host.h"
#include "tests/world/world_render_fixture.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_writer.h"
#include "world/script_files.h"
#include "world/script_interpreter.h"
#include "world/tile_set.h"

namespace {
class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#ifdef VELMORA_MAKE_DEMO
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + VELMORA_MAKE_DEMO + " " +
                                    VELMORA_DEMO_SOURCE + " demo-data";
        made_ = std::system(command.c_str()) == 0;
#endif
    }
    void SetUp() override {
#ifndef VELMORA_MAKE_DEMO
        GTEST_SKIP() << "the demo data are made by the native build's tools";
#endif
        ASSERT_TRUE(made_) << "make_demo failed";
    }
    static bool made_;
};
bool DemoData::made_ = false;

std::vector<uint8_t> Read(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path.c_str(), bytes)) << path;
    return bytes;
}

// Runs the selected script to its next stop; the calls it made.
std::vector<std::string> RunToStop(RecordingScriptHost& host) {
    host.calls.clear();
    RunScript(host, nullptr);
    return host.calls;
}

// The test's working folder while it lives: the demo data.
struct DemoFolder {
    bool entered = chdir("demo-data") == 0;
    ~DemoFolder() {
        if (entered) {
            EXPECT_EQ(chdir(".."), 0);
        }
    }
};

// The first stage's map, with a player standing on its entry cell; run inside DemoFolder.
void LoadFirstMap(MapWorld& world) {
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    world.ResetActors(0);
    ASSERT_TRUE(world.LoadMap("s1map/S1-M01.map"));
}

// A game path (a UTF-8 literal, "\\" separated, as the names are on disk) as its file below the
// demo data.
std::string DataPath(const char* game) {
    std::string utf8 = game;
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return "demo-data/" + utf8;
}

// The first stage's map drawn as the game draws it on a display of the given pixel layout (1
// RGB565), its tile banks from the stage archive named, the hero walking it with the demo's
// sheet; run inside DemoFolder.
class DrawnFirstMap {
public:
    DrawnFirstMap(int rgb565, const char* archive) {
        EnsureDisplaySettings();
        layoutBefore_ = g_rgb565;
        ApplyDisplayLayout(rgb565);
        image_.Create(kRenderWidth, kRenderHeight);
        world_->BindRenderImage(&image_);
        if (UnzipArchive("x", archive) != 0) return;
        for (int k = 0; k < kTileBankCount; ++k) {
            const std::string path = "s1map/tile/TILE" + std::to_string(k + 1) + ".cel";
            if (!g_cellSets[k].Load(path.c_str())) return;
            g_tileBanks[k] = g_cellSets[k].Pixels();
        }
        // The sheet under a plain name: the table's Big5 name is not the UTF-8 one on disk.
        const std::vector<uint8_t> sheet = Read(u8"人物/昊元.vd");
        if (sheet.empty() || !WriteWholeFile("hero.vd", sheet.data(), sheet.size())) return;
        world_->SetPartyName(0, "hero", "hero.vd");
        world_->ResetActors(0);
        ready_ = world_->LoadMap("s1map/S1-M01.map");
    }
    ~DrawnFirstMap() {
        ClearTileBanks();
        ApplyDisplayLayout(layoutBefore_);
    }
    bool ready() const { return ready_; }
    MapWorld& world() { return *world_; }

    // The walking view with the hero on cell (x, y), and where that cell lies in it.
    struct View {
        std::vector<uint16_t> shown, hidden;  // with and without the hero
        int cellLeft = 0, cellTop = 0;
    };
    View DrawHeroOn(int x, int y) {
        View v;
        world_->PlacePlayer(0, x, y, 0);
        world_->FullRedraw(-1);
        world_->GetPlayerScreenPos(v.cellLeft, v.cellTop);
        v.shown = Draw();
        world_->HidePlayer();
        v.hidden = Draw();
        world_->ShowPlayer();
        return v;
    }

private:
    std::vector<uint16_t> Draw() {
        MemorySurface surface;
        world_->RenderView(&surface, 0);
        std::vector<uint16_t> pixels(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixels[size_t(y) * 640 + x] = surface.at(x, y);
        return pixels;
    }
    FixedPointer pointer_{0, 0};
    std::unique_ptr<MapWorld> world_ = std::make_unique<MapWorld>();
    VIDEO image_;
    int layoutBefore_ = 1;
    bool ready_ = false;
};

bool Has(const std::vector<std::string>& calls, const std::string& prefix) {
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}

// The labels' light ink, on the display layout the pictures were loaded for.
bool IsLabelInk(uint16_t p) {
    const int r = g_rgb565 ? (p >> 11) << 3 : ((p >> 10) & 31) << 3;
    const int g = g_rgb565 ? ((p >> 5) & 63) << 2 : ((p >> 5) & 31) << 3;
    return r >= 240 && g >= 216 && (p & 31) << 3 >= 152;
}

int InkIn(const VIDEO& picture, int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = std::max(top, 0); y < bottom && y < picture.GetHeight(); ++y)
        for (int x = std::max(left, 0); x < right && x < picture.GetWidth(); ++x)
            ink += IsLabelInk(picture.GetBuffer()[size_t(y) * picture.GetWidth() + x]);
    return ink;
}
}  // namespace

// The item screen's backgrounds name each value the screen writes, just left of it and never
// under it; the save window's and the item screen's buttons carry their names in every frame,
// beside the mark where there is one.
TEST_F(DemoData, TheItemAndSaveScreensNameWhatTheyShow) {
    // Where the item screen writes a value (8 x 16 digits), the blank its "%4d" padding leaves
    // before the digits, and the width of the longest one.
    const struct {
        int x, y, blank, width;
    } values[] = {
        {90, 24, 0, 40},  {202, 24, 0, 56}, {230, 50, 0, 32},  {76, 196, 0, 32}, {76, 224, 0, 32},
        {40, 252, 8, 72}, {182, 252, 8, 72}, {54, 286, 0, 32}, {184, 286, 0, 32},
    };
    for (const char* background : {u8"介面\\thingak.vd", u8"介面\\thingbk.vd"}) {
        VIDEO picture;
        ASSERT_TRUE(picture.LoadFile(DataPath(background).c_str())) << background;
        for (const auto& v : values) {
            SCOPED_TRACE(testing::Message() << background << " at " << v.x << "," << v.y);
            EXPECT_GT(InkIn(picture, v.x - 40, v.y, v.x + v.blank, v.y + 16), 30) << "a name left of the value";
            EXPECT_EQ(InkIn(picture, v.x + v.blank, v.y, v.x + v.width, v.y + 16), 0) << "nothing under the value";
        }
    }
    const struct {
        const char* path;
        int frames, width, height, labelLeft;  // the label lies right of the mark's square
    } buttons[] = {
        {u8"介面\\save-bt-save.vd", 3, 66, 33, 33}, {u8"介面\\save-bt-load.vd", 3, 66, 33, 33},
        {u8"介面\\save-bt-exit.vd", 3, 66, 33, 33}, {u8"介面\\thing-1.vd", 3, 51, 23, 0},
        {u8"介面\\thing-2.vd", 3, 48, 21, 0},       {u8"介面\\thing-3.vd", 3, 48, 20, 0},
    };
    for (const auto& b : buttons) {
        VIDEO picture;
        ASSERT_TRUE(picture.LoadFile(DataPath(b.path).c_str())) << b.path;
        ASSERT_EQ(picture.GetWidth(), b.frames * b.width) << b.path;
        for (int f = 0; f < b.frames; ++f)
            EXPECT_GT(InkIn(picture, f * b.width + b.labelLeft, 0, (f + 1) * b.width, b.height), 30)
                << b.path << " frame " << f;
    }
}

// The editor cuts its cell marks from one keyed picture; each piece holds a mark, and the key
// (its first pixel) is left around the marks.
TEST_F(DemoData, TheEditorsCellMarksHoldAMarkInEachPieceItCuts) {
    VIDEO marks;
    ASSERT_TRUE(marks.LoadFile(DataPath(u8"編輯用\\標記.vd").c_str()));
    ASSERT_GE(marks.GetWidth(), 135);
    ASSERT_GE(marks.GetHeight(), 16);
    const uint16_t* px = marks.GetBuffer();
    const uint16_t key = px[0];
    const struct {
        int l, t, r, b;
    } pieces[] = {{0, 0, 16, 16}, {15, 0, 30, 15}, {60, 0, 75, 15}, {120, 0, 135, 15}};
    for (const auto& p : pieces) {
        int ink = 0, keyed = 0;
        for (int y = p.t; y < p.b; ++y)
            for (int x = p.l; x < p.r; ++x) (px[size_t(y) * marks.GetWidth() + x] == key ? keyed : ink) += 1;
        EXPECT_GT(ink, 8) << "a mark in the piece at " << p.l;
        EXPECT_GT(keyed, ink) << "the cell shows through around the mark at " << p.l;
    }
}

TEST_F(DemoData, EveryPictureIsAWholeVdFile) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("demo-data")) {
        if (entry.path().extension() != ".vd") continue;
        SCOPED_TRACE(entry.path().string());
        const std::vector<uint8_t> bytes = Read(entry.path().string());
        VdLayout layout;
        EXPECT_TRUE(ParseVdLayout(bytes.data(), bytes.size(), bytes.size(), layout));
        ++pictures;
    }
    EXPECT_GE(pictures, 20);
}

TEST_F(DemoData, TheFirstStageMapHoldsItsEntryBoxAndEventCell) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    MapWorld world;
    ASSERT_NO_FATAL_FAILURE(LoadFirstMap(world));
    EXPECT_EQ(world.GetWidth(), 40);
    EXPECT_EQ(world.GetHeight(), 30);
    int x = -1, y = -1;
    world.GetPlayerCell(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    ASSERT_EQ(world.BoxCount(), 1);
    const TreasureBox& box = world.GetTreasureBox(0);
    EXPECT_EQ(box.weaponFlag, 0);
    EXPECT_EQ(box.number, 0) << "the item table's first item";
    EXPECT_EQ(box.cellX, 26);
    EXPECT_EQ(box.cellY, 8);
    EXPECT_EQ(world.AttributeAt(38, 8) & (kCellEventMask | kCellStepTrigger), 1 | kCellStepTrigger);
    EXPECT_EQ(world.AttributeAt(0, 0) & 0x8000u, 0u) << "the border is a wall";
    EXPECT_NE(world.AttributeAt(8, 7) & 0x8000u, 0u) << "the path is passable";
}

// Each stage archive gives the stage the folder "lst" that the editor's object save writes the
// map's object list into, holding the list of the map's objects as that save writes it.
TEST_F(DemoData, EveryStageArchiveGivesTheFolderOfTheObjectList) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    const std::string list = EncodeObjectList(".\\s1map\\lst\\S1-M01.lst", ObjectTables{});
    for (const char* archive : {"s1map.bin", "s1map-RGB565.bin", "s1map-RGB555.bin"}) {
        SCOPED_TRACE(archive);
        std::filesystem::remove_all("s1map");
        ASSERT_EQ(UnzipArchive("x", archive), 0);
        EXPECT_TRUE(std::filesystem::is_directory("s1map/lst"));
        const std::vector<uint8_t> read = Read("s1map/lst/S1-M01.lst");
        EXPECT_EQ(std::string(read.begin(), read.end()), list);
    }
}

// The world draws a walker's frame with its top left corner on its cell's left edge, 64 rows
// above the cell: on every cell the player can stand on, the view that follows it shows the
// hero's whole frame.
TEST_F(DemoData, ThePlayersFigureIsOnScreenOnEveryWalkableCell) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    VIDEO sheet;
    ASSERT_TRUE(sheet.LoadFile(u8"人物/昊元.vd"));
    const int frameWidth = sheet.GetCellWidth(), frameHeight = sheet.GetCellHeight();
    ASSERT_GT(frameWidth * frameHeight, 0);
    MapWorld world;
    ASSERT_NO_FATAL_FAILURE(LoadFirstMap(world));
    int walkable = 0;
    for (int y = 0; y < world.GetHeight(); ++y)
        for (int x = 0; x < world.GetWidth(); ++x) {
            if (!world.IsPassable(x, y)) continue;
            ++walkable;
            world.PlacePlayer(0, x, y, 0);
            int left, top;
            world.GetPlayerScreenPos(left, top);
            top -= 64;
            EXPECT_TRUE(left >= 0 && left + frameWidth <= 640 && top >= 0 && top + frameHeight <= 480)
                << "cell " << x << "," << y << ": frame at " << left << "," << top;
        }
    EXPECT_GT(walkable, 500);
}

// The hero stands on the cell he walks on, wherever the view puts it: his figure (the pixels his
// frame changes) lies within the cell's 16 columns, its lowest row in the cell's lower half.
TEST_F(DemoData, TheHeroIsDrawnOnTheCellHeStandsOn) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    DrawnFirstMap map(1, "s1map.bin");
    ASSERT_TRUE(map.ready());
    const struct {
        int x, y;
    } cells[] = {{7, 7}, {16, 26}, {38, 8}, {38, 28}, {1, 28}, {20, 4}};  // the last column, the bottom row
    for (const auto& cell : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y);
        const DrawnFirstMap::View v = map.DrawHeroOn(cell.x, cell.y);
        int left = 640, top = 480, right = -1, bottom = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (v.shown[size_t(y) * 640 + x] != v.hidden[size_t(y) * 640 + x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "the hero is drawn";
        // The cell's place in the view: its tile is drawn there.
        const uint16_t* tile = g_tileBanks[0] + size_t(map.world().CellAt(cell.x, cell.y).baseTile) * kCellPixelCount;
        int same = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) same += v.hidden[size_t(v.cellTop + y) * 640 + v.cellLeft + x] == tile[y * 16 + x];
        EXPECT_EQ(same, 256) << "the cell's tile at " << v.cellLeft << "," << v.cellTop;
        EXPECT_GE(left, v.cellLeft);
        EXPECT_LT(right, v.cellLeft + 16);
        EXPECT_GE(bottom, v.cellTop + 8) << "his feet are in the cell";
        EXPECT_LT(bottom, v.cellTop + 16);
        EXPECT_GE(bottom - top, 32) << "a figure, not a speck";
        EXPECT_GE(right - left, 10);
    }
}

// The map looks the same on both display layouts, each drawn from the stage archive shipped for
// it: every pixel of the view, tiles, trees, box and hero, within the rounding of RGB555's
// five-bit green, and the tree overlays' transparent pixels still show the grass beneath.
TEST_F(DemoData, TheMapShowsTheSameColoursOnBothPixelLayouts) {
    DemoFolder folder;
    ASSERT_TRUE(folder.entered);
    struct Rgb8 {
        int r, g, b;
    };
    const struct {
        int rgb565;
        const char* archive;
        Rgb8 (*decode)(uint16_t);
    } layouts[] = {
        {1, "s1map-RGB565.bin", [](uint16_t p) { return Rgb8{(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3}; }},
        {0, "s1map-RGB555.bin", [](uint16_t p) { return Rgb8{((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3}; }},
    };
    std::vector<Rgb8> seen[2];
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(layouts[n].archive);
        DrawnFirstMap map(layouts[n].rgb565, layouts[n].archive);
        ASSERT_TRUE(map.ready());
        for (uint16_t p : map.DrawHeroOn(20, 6).shown) seen[n].push_back(layouts[n].decode(p));
    }
    size_t grass = 0, apart = 0;
    for (size_t i = 0; i < seen[0].size(); ++i) {
        const Rgb8 a = seen[0][i], b = seen[1][i];
        grass += a.g > a.r + 40 && a.g > a.b + 40;
        if (std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8) {
            if (apart++ < 5)
                ADD_FAILURE() << "pixel " << i % 640 << "," << i / 640 << ": (" << a.r << "," << a.g << "," << a.b
                              << ") on RGB565, (" << b.r << "," << b.g << "," << b.b << ") on RGB555";
        }
    }
    EXPECT_EQ(apart, 0u);
    EXPECT_GT(grass, seen[0].size() / 2) << "the map's grass";
}

TEST_F(DemoData, Script241GreetsThePlayerAndTheEventCellStartsABattle) {
    ASSERT_EQ(chdir("demo-data"), 0);
    struct Back {
        ~Back() { EXPECT_EQ(chdir(".."), 0); }
    } back;
    ASSERT_EQ(UnzipArchive("x", "s1map.bin"), 0);
    ASSERT_TRUE(LoadVariableBytes(Read("s1map/cod/var.cod").data(), 2000));
    ASSERT_TRUE(LoadScriptLibraryBytes(Read("s1map/cod/s1cod.lib")));
    ASSERT_TRUE(LoadMessageFileBytes(Read("s1map/cod/stage1.msg")));
    RecordingScriptHost host;
    host.items = {"金創藥", "解毒丹"};
    host.monsters = {"山賊"};

    SelectScript(241);
    std::vector<std::string> calls = RunToStop(host);
    EXPECT_TRUE(Has(calls, "LoadTileSet 1 TILE1")) << testing::PrintToString(calls);
    EXPECT_TRUE(Has(calls, "LoadMap .\\s1map\\S1-M01.map"));
    EXPECT_TRUE(Has(calls, "RestartMusic soundmp3\\bk\\town.mp3"));
    EXPECT_TRUE(Has(calls, "SetWorldMode " + std::to_string(WMODE_FADEIN)));
    calls = RunToStop(host);  // after the fade in: the greeting, then the wait for its box
    EXPECT_TRUE(Has(calls, "SetMessageText 1 0 昊元：歡迎來到")) << testing::PrintToString(calls);
    EXPECT_TRUE(Has(calls, "SendMainWindow 2025 0"));
    calls = RunToStop(host);  // the box closed: the walk goes on
    EXPECT_TRUE(Has(calls, "SetWorldMode " + std::to_string(WMODE_WALK))) << testing::PrintToString(calls);

    SelectScript(1);
    calls = RunToStop(host);  // the warning
    calls = RunToStop(host);
    EXPECT_TRUE(Has(calls, "ClearEnemyGroup")) << testing::PrintToString(calls);
    EXPECT_TRUE(Has(calls, "AppendEnemy 0"));
    EXPECT_TRUE(Has(calls, "SendMainWindow 2025 2 1"));
    CloseScriptFiles();
}

// Every picture a screen loads, with the size its loader cuts it by: a button's style and frame
// size (the window's own), a scroll skin's cell, or a picture's whole size.
TEST_F(DemoData, EveryPictureTheScreensLoadHasTheSizeItsLoaderCuts) {
    enum Kind { kWhole, kKeyed, kButton, kScrollSkin };
    struct Case {
        const char* path;
        Kind kind;
        int style, width, height;
    } const cases[] = {
        {u8"interface\\mesgbox1.vd", kKeyed, 0, 496, 96},
        {u8"interface\\mesgbox2.vd", kKeyed, 0, 496, 96},
        {u8"interface\\msg.vd", kKeyed, 0, 168, 96},
        {u8"系統\\num.vd", kWhole, 0, 12 * 16, 16},
        {u8"系統\\集氣.vd", kWhole, 0, kStageGaugeWidth, 8},
        {u8"系統\\thing.vd", kWhole, 0, 20 * 30, 30},
        {u8"系統\\mgcicon.vd", kWhole, 0, 20 * 30, 30},
        {u8"系統\\weapon.vd", kWhole, 0, 10 * 60, 60},
        {u8"介面\\系統底圖.vd", kWhole, 0, 108, 103},
        {u8"介面\\開.vd", kWhole, 0, 22, 20},
        {u8"介面\\關.vd", kWhole, 0, 22, 20},
        {u8"介面\\save-bk.vd", kWhole, 0, 400, 250},
        {u8"介面\\thingak.vd", kWhole, 0, 502, 480},
        {u8"介面\\thingbk.vd", kWhole, 0, 502, 480},
        {u8"介面\\S-thing1.VD", kWhole, 0, 350, 254},
        {u8"介面\\S-weapon.VD", kWhole, 0, 350, 254},
        {u8"介面\\S-thing2.VD", kWhole, 0, 350, 254},
        {u8"介面\\book-1.vd", kWhole, 0, 189, 226},
        {u8"介面\\book-3.vd", kWhole, 0, 189, 226},
        {u8"介面\\book-4.vd", kWhole, 0, 189, 226},
        {u8"介面\\scroll.vd", kScrollSkin, 0, 16, 16},
        {u8"介面\\戰鬥.vd", kButton, 0, 25, 30},
        {u8"介面\\法術.vd", kButton, 0, 25, 30},
        {u8"介面\\物品.vd", kButton, 0, 25, 30},
        {u8"介面\\休息.vd", kButton, 0, 25, 30},
        {u8"介面\\bt-06.vd", kButton, 1, 33, 33},
        {u8"介面\\bt-07.vd", kButton, 1, 33, 33},
        {u8"介面\\bt-11.vd", kButton, 1, 17, 16},
        {u8"介面\\音效.vd", kButton, 0, 66, 25},
        {u8"介面\\音樂.vd", kButton, 0, 66, 25},
        {u8"介面\\結束.vd", kButton, 0, 66, 25},
        {u8"介面\\save-bt-save.vd", kButton, 1, 66, 33},
        {u8"介面\\save-bt-load.vd", kButton, 1, 66, 33},
        {u8"介面\\save-bt-exit.vd", kButton, 1, 66, 33},
        {u8"介面\\thing-1.vd", kButton, 1, 51, 23},
        {u8"介面\\thing-2.vd", kButton, 1, 48, 21},
        {u8"介面\\thing-3.vd", kButton, 1, 48, 20},
        {u8"介面\\S-BT-BUY.vd", kButton, 0, 42, 17},
        {u8"介面\\S-BT-SELL.vd", kButton, 0, 42, 17},
        {u8"介面\\S-BT-EXIT.vd", kButton, 0, 42, 17},
        {u8"介面\\S-BT-UP.vd", kButton, 0, 13, 12},
        {u8"介面\\S-BT-DN.vd", kButton, 0, 13, 12},
        {u8"介面\\book-01.vd", kButton, 0, 42, 17},
        {u8"介面\\book-03.vd", kButton, 0, 42, 17},
        {u8"介面\\book-04.vd", kButton, 0, 42, 17},
    };
    for (const Case& c : cases) {
        const std::string path = DataPath(c.path);
        SCOPED_TRACE(path);
        VIDEO picture;
        ASSERT_TRUE(picture.LoadFile(path.c_str()));
        const int w = picture.GetWidth(), h = picture.GetHeight();
        if (c.kind == kWhole || c.kind == kKeyed) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            if (c.kind == kWhole) continue;
        }
        int frames = 1, frameW = w, frameH = h;
        std::vector<int> rows = {0};  // the strips' rows of frames
        if (c.kind == kScrollSkin) {
            EXPECT_EQ(w, c.width * kGrScrollSkinColumns);
            EXPECT_EQ(h, c.height * kGrScrollSkinRows);
            frames = kGrScrollSkinColumns, frameW = c.width, frameH = c.height;
            rows.clear();
            for (const GrScrollSkinRows& r : {kGrVerticalSkinRows, kGrHorizontalSkinRows})
                rows.insert(rows.end(), {r.back, r.thumb, r.forward});
        } else if (c.kind == kButton) {
            const GrButtonLayout layout = MakeGrButtonLayout(c.style, w, h);
            EXPECT_EQ(layout.frameWidth * (layout.hover ? 3 : 2), w) << "whole frames";
            EXPECT_EQ(layout.frameWidth, c.width);
            EXPECT_EQ(layout.frameHeight, c.height);
            frames = layout.hover ? 3 : 2, frameW = layout.frameWidth, frameH = layout.frameHeight;
        }
        // A keyed blit leaves out the colour of a frame's first pixel: only that pixel has it.
        for (int row : rows)
            for (int f = 0, top = row * frameH; f < frames; ++f) {
                const uint16_t* px = picture.GetBuffer();
                const uint16_t key = px[size_t(top) * w + f * frameW];
                int keyed = 0;
                for (int y = top; y < top + frameH; ++y)
                    for (int x = f * frameW; x < (f + 1) * frameW; ++x) keyed += px[size_t(y) * w + x] == key;
                EXPECT_EQ(keyed, 1) << "frame " << f << " at row " << top;
            }
    }
}

// The battle's animations open as the battle opens them, and their figures stand where the
// numbers and gauge belong: the hero's idle and held poses drawn at slot 0, its actions after it
// stepped to (0, 0), the bandit at ring place 0 with his feet on the battle field's edge (the
// background's field begins at half its height), the glint of his lunge (the overlay the battle
// opens beside it) over the hero.
TEST_F(DemoData, TheBattleAnimationsOpenAndTheirFiguresStandInPlace) {
    constexpr int kFieldEdge = 240;
    struct Case {
        const char* path;
        int preload, frames, actionFrames;
        int drawX, drawY;
        int left, top, right, bottom;  // where every frame's figure lies on the scene
        int feet = 0;                  // the lowest figure row, when it stands on the field's edge
    } const cases[] = {
        {u8"戰鬥人物\\man\\p00004a.A16", 1, 4, 4, kPartyPositions[0].x, kPartyPositions[0].y, 400, 140, 490, 280},
        {u8"戰鬥人物\\man\\p00006a.A16", 1, 2, 2, kPartyPositions[0].x, kPartyPositions[0].y, 400, 140, 490, 280},
        {u8"戰鬥人物\\man\\p00007a.A16", 1, 1, 1, kPartyPositions[0].x, kPartyPositions[0].y, 380, 140, 500, 280},
        {u8"戰鬥人物\\man\\p00003a.A16", 1, 3, 3, 0, 0, 350, 90, 460, 230},
        {u8"戰鬥人物\\man\\p00001a.A16", 1, 7, 7, 0, 0, 200, 90, 460, 230},
        {u8"戰鬥人物\\man\\p00002a.A16", 1, 7, 7, 0, 0, 200, 90, 460, 230},
        {u8"戰鬥人物\\moster\\m001001A.A16", 1, 7, 3, 0, 0, 160, 110, 440, 250, kFieldEdge},
        {u8"戰鬥人物\\moster\\m001001A.ma", 0, 7, 7, 0, 0, 350, 100, 460, 230},
    };
    for (const Case& c : cases) {
        const std::string path = DataPath(c.path);
        SCOPED_TRACE(path);
        SpriteAnim anim;
        ASSERT_EQ(anim.Open(path.c_str(), c.preload, 0), 1);
        EXPECT_EQ(anim.GetRangeLength(), c.actionFrames);
        auto table = std::make_unique<AnimFrameTable>();
        anim.GetFrameTable(table.get());
        ASSERT_EQ(table->frameCount, c.frames);
        int left = 640, top = 480, right = 0, bottom = 0;
        for (int n = 0; n < c.frames; ++n) {
            const int w = AnimFrameWidth(*table, n), h = table->height[n];
            std::unique_ptr<uint16_t[]> px = anim.LoadFrameCopy(n);
            ASSERT_TRUE(px) << "frame " << n;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (px[size_t(y) * w + x]) {
                        left = std::min(left, c.drawX + table->x[n] + x);
                        right = std::max(right, c.drawX + table->x[n] + x + 1);
                        top = std::min(top, c.drawY + table->y[n] + y);
                        bottom = std::max(bottom, c.drawY + table->y[n] + y + 1);
                    }
        }
        EXPECT_GE(left, c.left);
        EXPECT_GE(top, c.top);
        EXPECT_LE(right, c.right);
        EXPECT_LE(bottom, c.bottom);
        EXPECT_GT((right - left) * (bottom - top), 1000) << "a figure, not a speck";
        if (c.feet) {
            EXPECT_NEAR(bottom, c.feet, 6) << "standing on the field";
        }
    }
}
