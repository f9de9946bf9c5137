// The title, system and save screens under Wine: what each button sends to the parent and in
// which order, the globals they set, quitting with and without Debug mode, the switches and the
// music, and the save window's captions and thumbnail read back from the composition image.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "common/grcmctrl.h"
#include "common/win32/gr_window_state.h"
#include "gameplay/rewards.h"
#include "gameplay/saved_game.h"
#include "gameplay/win32/save_window.h"
#include "gameplay/win32/system_window.h"
#include "gameplay/win32/title_window.h"
#include "media/sound_device.h"
#include "media/stage_archive.h"
#include "media/text.h"
#include "media/video.h"
#include "tests/media/media_fixtures.h"
#include "tests/support/stage_files.h"
#include "tests/support/test_files.h"
#include "tests/text/font_fixtures.h"
#include "tests/toolkit/toolkit_wintest_support.h"
#include "tests/world/recording_sound.h"
#include "tools/formats/zip_writer.h"
#include "world/app_globals.h"
#include "world/game_state.h"
#include "world/stage.h"
#include "world/stage_music.h"

namespace {

// What the parent received of GRN_CLOSED and the main-window messages, in order.
struct Sent {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    // Compares all three fields, so EXPECT_EQ on two vectors of Sent checks the order, the ids and
    // the senders together.
    bool operator==(const Sent& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};
// Global because the spy is a plain window procedure with no fixture pointer. SetUp and Show clear
// it, so a test sees only what follows its last Show.
std::vector<Sent> g_sent;
// The parent's own procedure, as SetWindowLongPtrA returned it when the spy was installed.
// TearDown puts it back.
WNDPROC g_parentProc = nullptr;

// Records GRN_CLOSED and every message from MWM_SETSTATE through MWM_BATTLELIMIT, then forwards
// every message to the parent's own procedure, so the parent still handles everything as before.
LRESULT CALLBACK SpyingParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == GRN_CLOSED || (msg >= MWM_SETSTATE && msg <= MWM_BATTLELIMIT)) g_sent.push_back({msg, wParam, lParam});
    return CallWindowProcA(g_parentProc, wnd, msg, wParam, lParam);
}

// Screens put the clicked button's window handle in lParam; this turns a button into that value so
// the two can be compared.
LPARAM From(HWND button) { return reinterpret_cast<LPARAM>(button); }

class ScreensTest : public ToolkitWindowTest {
protected:
    ScopedWorkDir dir;
    HWND screen = nullptr;

    void SetUp() override {
        ToolkitWindowTest::SetUp();
        g_sent.clear();
        // The previous procedure returned here is what the spy forwards to, so it has to be stored
        // before any message reaches the spy.
        g_parentProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyingParentProc)));
    }
    void TearDown() override {
        // The screen is destroyed before the parent gets its own procedure back. g_debugMode is
        // then reset because several tests change it.
        if (screen) DestroyWindow(screen);
        SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
        g_debugMode = 0;
    }
    void Make(const char* className, int x, int y, int w, int h) {
        // Created with control id 1000 under the parent. Show then clears whatever creating and
        // showing sent.
        screen = CreateWindowExA(0, className, "", WS_CHILD, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(INT_PTR(1000)), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(screen, nullptr);
        Show();
    }
    void Show() {
        ShowWindow(screen, SW_SHOW);
        SetFocus(screen);
        // Cleared last, so messages caused by showing and focusing never appear in a test's
        // expected list.
        g_sent.clear();
    }
    HWND Button(int id) { return GetDlgItem(screen, id); }
    void Click(int id) {
        HWND b = Button(id);
        ASSERT_NE(b, nullptr) << id;
        // The move, press and release go straight to the button at (3,3), inside it, so the click
        // is handled before Click returns and no message loop is needed.
        SendMessageA(b, WM_MOUSEMOVE, 0, Point(3, 3));
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
        SendMessageA(b, WM_LBUTTONUP, 0, Point(3, 3));
    }
    void Repaint() {
        // Invalidates the whole client area without erasing, so the paint has to cover all of it.
        // PaintWindow then paints at once.
        InvalidateRect(screen, nullptr, FALSE);
        ASSERT_TRUE(PaintWindow(screen));
    }
};

// ---- The title screen ----

class TitleScreenTest : public ScreensTest {
protected:
    // Fills the whole 640x480 title picture, so any pixel outside the buttons reads this value.
    static constexpr uint16_t kBackground = 0x4208;
    void SetUp() override {
        ScreensTest::SetUp();
        WriteTestFile("介面\\進入遊戲.vd", PlainVd(1, 640, 480, std::vector<uint16_t>(640 * 480, kBackground)));
        for (const char* b : {"介面\\初出茅廬.vd", "介面\\捲土重來2.vd", "介面\\卸甲歸田.vd"})
            WriteTestFile(b, KeyedPicture(108, 102, 0x5555));
        Make(kGrGAMEENDWindowClass, 0, 0, 640, 480);
    }
};

TEST_F(TitleScreenTest, NewGameAndContinueCloseTheTitleThenStartOrLoad) {
    Repaint();
    EXPECT_EQ(ScreenPixel(screen, 300, 200), kBackground) << "the opaque background";
    const struct {
        int button;
        UINT then;
        const char* mapFolder;
        const char* extracted;
        int firstStageLoad;
    } cases[] = {
        {kTitleContinueId, MWM_LOADMENU, "s5map", ".\\s5map.bin", 0},
        {kTitleNewGameId, MWM_NEWGAME, ".\\s1map", "", 1},
    };
    // Each case starts from the same globals: stage s5map with its archive extracted. Continue is
    // expected to leave them as they are. New game points the map folder at .\s1map, empties the
    // extracted archive name and sets g_firstStageLoad to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::strcpy(g_mapFolder, "s5map");
        std::strcpy(g_extractedArchive, ".\\s5map.bin");
        g_firstStageLoad = 0;
        // Shown again because the previous case's click hid the screen; this also clears g_sent.
        Show();
        Click(c.button);
        EXPECT_FALSE(IsWindowVisible(screen));
        const HWND from = Button(c.button);
        // GRN_CLOSED comes first and the follow-up message second, each with the button id in
        // wParam and the button's handle in lParam.
        const std::vector<Sent> expected = {{GRN_CLOSED, WPARAM(c.button), From(from)},
                                            {c.then, WPARAM(c.button), From(from)}};
        EXPECT_EQ(g_sent, expected);
        // Closing hands the keyboard focus back to the parent.
        EXPECT_EQ(GetFocus(), parent);
        EXPECT_STREQ(g_mapFolder, c.mapFolder);
        EXPECT_STREQ(g_extractedArchive, c.extracted);
        EXPECT_EQ(g_firstStageLoad, c.firstStageLoad);
    }
}

TEST_F(TitleScreenTest, QuitDeletesTheStageFilesOnlyOutsideDebugMode) {
    const char* folders[] = {"s1map", "s2map", "s3map", "s4map", "s4_2map", "s5map", "s6map", "s7map"};
    // Eight archives, each holding one file, folder/x.map, whose content is the folder's name.
    for (const char* f : folders) {
        ZipWriter zip;
        zip.add(std::string(f) + "/x.map", std::string(f));
        WriteTestFile(std::string(f) + ".bin", zip.finish());
    }
    // With debug 1 the extracted files survive the quit; with 0 they are deleted. Each pass
    // extracts all eight again, so neither pass depends on the other.
    for (int debug : {1, 0}) {
        SCOPED_TRACE(debug);
        // UnzipArchive is expected to return 0 for every extraction.
        for (const char* f : folders) ASSERT_EQ(UnzipArchive("x", (std::string(f) + ".bin").c_str()), 0);
        g_debugMode = debug;
        Click(kTitleQuitId);
        MSG msg{};
        // Quit posts WM_QUIT with exit code 0 instead of telling the parent. Removing it here
        // keeps it from ending a later message loop.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 0u);
        EXPECT_TRUE(IsWindowVisible(screen)) << "the title stays";
        EXPECT_TRUE(g_sent.empty());
        // Two of the eight folders are sampled.
        EXPECT_EQ(TestFileExists("s4_2map\\x.map"), debug == 1);
        EXPECT_EQ(TestFileExists("s7map\\x.map"), debug == 1);
    }
}

// ---- The system screen ----

class SystemScreenTest : public ScreensTest {
protected:
    // Switch colours, both distinct from the panel's 0x2104, so a single pixel tells which picture
    // a switch shows.
    static constexpr uint16_t kOn = 0x0F0F, kOff = 0x7000;
    RecordingSound sound;
    SoundInstalled installed{&sound};

    void SetUp() override {
        ScreensTest::SetUp();
        WriteTestFile("介面\\系統底圖.vd", KeyedPicture(108, 103, 0x2104));
        WriteTestFile("介面\\開.vd", KeyedPicture(22, 20, kOn));
        WriteTestFile("介面\\關.vd", KeyedPicture(22, 20, kOff));
        for (const char* b : {"介面\\音效.vd", "介面\\音樂.vd", "介面\\結束.vd"}) WriteTestFile(b, KeyedPicture(132, 25, 0x5555));
        g_soundOn = g_musicOn = 1;
        // The music stream comes from the recording sound, so the music switch acts on something
        // that is recorded. The calls made while opening it are then cleared.
        g_musicStream = sound.OpenStream("soundmp3\\stage.mp3");
        sound.calls.clear();
        // Placed at (120,115) with the panel picture's own size, 108x103.
        Make(kGrSystemWindowClass, 120, 115, 108, 103);
    }
    void TearDown() override {
        ScreensTest::TearDown();
        // Resets what SetUp set, so the next test starts again with sound and music on and no
        // stream.
        g_musicStream = 0;
        g_soundOn = g_musicOn = 1;
    }
};

TEST_F(SystemScreenTest, EachSwitchTogglesShowsItselfAndCloses) {
    const struct {
        int button;
        int soundOn, musicOn;
        Calls calls;
    } cases[] = {
        {kSystemSoundId, 0, 1, {}},
        {kSystemMusicId, 0, 0, {"pause 1"}},
        {kSystemMusicId, 0, 1, {"start"}},
        {kSystemSoundId, 1, 1, {}},
    };
    // The cases run in order on shared state that starts with both switches on. Sound goes off,
    // music goes off with one pause call, music comes on with a start call, then sound comes on.
    // The sound switch makes no sound calls at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Show();
        sound.calls.clear();
        Click(c.button);
        EXPECT_EQ(g_soundOn, c.soundOn);
        EXPECT_EQ(g_musicOn, c.musicOn);
        EXPECT_EQ(sound.calls, c.calls);
        EXPECT_FALSE(IsWindowVisible(screen));
        const std::vector<Sent> expected = {{GRN_CLOSED, WPARAM(c.button), From(Button(c.button))}};
        EXPECT_EQ(g_sent, expected);
        EXPECT_EQ(GetFocus(), parent);

        // Reopened and painted so the switches can be read. They sit at x 76, the sound switch at
        // y 15 and the music switch at y 40, each sampled 5 pixels in.
        Show();
        Repaint();
        EXPECT_EQ(ScreenPixel(screen, 76 + 5, 15 + 5), c.soundOn ? kOn : kOff);
        EXPECT_EQ(ScreenPixel(screen, 76 + 5, 40 + 5), c.musicOn ? kOn : kOff);
        // x 99 lies just past the 22-pixel switch, so it shows the panel.
        EXPECT_EQ(ScreenPixel(screen, 76 + 23, 15 + 5), 0x2104) << "22 pixels of the switch picture";
    }
}

TEST_F(SystemScreenTest, ExitGoesBackToTheTitleWithoutClosing) {
    // Exit hides the screen and sends MWM_TITLE with zero parameters but no GRN_CLOSED. The
    // switches and the sound device are left untouched.
    Click(kSystemExitId);
    EXPECT_FALSE(IsWindowVisible(screen));
    const std::vector<Sent> expected = {{MWM_TITLE, 0, 0}};
    EXPECT_EQ(g_sent, expected);
    EXPECT_EQ(g_soundOn, 1);
    EXPECT_EQ(g_musicOn, 1);
    EXPECT_TRUE(sound.calls.empty());
}

// ---- The save window ----

class SaveWindowTest : public ScreensTest {
protected:
    // Colour ramp 1 draws kPlain and ramp 2 draws kSelected, as SetUp sets them, so a caption's
    // pixels tell which ramp drew it.
    static constexpr uint16_t kBackground = 0x0841, kPlain = 0x2222, kSelected = 0x3333;

    void SetUp() override {
        ScreensTest::SetUp();
        WriteFixtureFonts();
        // OpenFonts is expected to return 1 once WriteFixtureFonts has written the font files.
        ASSERT_EQ(OpenFonts(), 1);
        SetTextColourRamp(1, kPlain);
        SetTextColourRamp(2, kSelected);
        // Clips to the whole 640x480 so that no caption or notice is cut.
        SetTextClip(0, 0, 640, 480);
        WriteTestFile("介面\\save-bk.vd", KeyedPicture(400, 250, kBackground));
        for (const char* b : {"介面\\save-bt-save.vd", "介面\\save-bt-load.vd", "介面\\save-bt-exit.vd"})
            WriteTestFile(b, KeyedPicture(198, 33, 0x5555));
        g_debugMode = 1;  // a loaded game's stage is not extracted
        std::strcpy(g_mapFolder, ".\\s1map");
        WriteDebugStage();
        // Loaded, so that the image takes this test's pixel layout.
        std::vector<uint16_t> pixels(192 * 143);
        // Each pixel holds 0x100 plus its index, so pixel (x, y) is 0x100 + y*192 + x. For (10,10)
        // that is 0x100 + 1930, which lets the checks find the thumbnail's origin and its 192x143
        // edges.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t(0x100 + i);
        const std::vector<uint8_t> thumbnail = PlainVd(1, 192, 143, pixels);
        // Saves take their thumbnail from this image: a slot saved during a test shows these
        // pixels.
        ASSERT_TRUE(g_saveThumbnail.LoadFileImage("thumbnail.vd", thumbnail.data(), thumbnail.size()));
    }
    void TearDown() override {
        ScreensTest::TearDown();
        // Fonts are closed only after the base tear-down has destroyed the screen.
        CloseFonts();
    }
    void Open(UINT mode) {
        // Created once and then reused, so the window's state, such as its selection, lasts
        // between visits.
        if (!screen) Make(kGrSaveWindowClass, 120, 115, 400, 250);
        Show();
        // The mode message comes after Show and the repaint after it, so the captions and the
        // thumbnail are drawn when Open returns.
        SendMessageA(screen, mode, 0, 0);
        Repaint();
    }
    GrSaveWindowData& State() { return *GetGrState<GrSaveWindowData>(screen); }
    void Select(int slot) {
        // Rows are 24 pixels apart starting at y 8. x 12 and y 24*slot+11 land 3 pixels into the
        // row, for example y 59 for slot 2. The release alone selects.
        SendMessageA(screen, WM_LBUTTONUP, 0, Point(12, 24 * slot + 8 + 3));
        ASSERT_EQ(State().selected, slot);
        // Painted again so the new selection's colour and thumbnail are drawn.
        ASSERT_TRUE(PaintWindow(screen));
    }
    // The single-byte text drawn in colour at (x, y): each 8-pixel glyph's first row is its code.
    std::string TextAt(int x, int y, uint16_t colour, size_t length) {
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            unsigned bits = 0;
            for (int px = 0; px < 8; ++px)
                bits = bits << 1 | (ScreenPixel(screen, x + int(i) * 8 + px, y) == colour);
            text += char(bits);
        }
        return text;
    }
    static std::string CaptionOf(const std::vector<uint8_t>& sav) {
        // The save file starts with a zero-ended text, and a second one begins at byte 40. The two
        // are joined with one space, the form the window's captions take.
        const char* texts = reinterpret_cast<const char*>(sav.data());
        return std::string(texts) + " " + std::string(texts + 40);
    }
};

TEST_F(SaveWindowTest, ShowsEachSlotsCaptionAndTheSelectedSlotsThumbnail) {
    ASSERT_TRUE(SaveGame("save\\data2"));
    const std::string caption = CaptionOf(ReadTestFile("save\\data2.sav"));
    ASSERT_EQ(caption.size(), 17u);
    // A ten-byte file of '1' characters, which the window lists as damaged and not existing.
    WriteTestFile("save\\data5.sav", std::vector<uint8_t>(10, '1'));
    Open(GSM_SAVEMODE);
    EXPECT_STREQ(State().captions[0], "空白無進度");
    EXPECT_STREQ(State().captions[2], caption.c_str());
    EXPECT_STREQ(State().captions[5], "進度已損壞");
    EXPECT_EQ(State().slotExists[2], 1);
    EXPECT_EQ(State().slotExists[5], 0);
    // The caption is drawn at x 10 on its row, y 2*24+8, in the plain colour while the slot is not
    // selected.
    EXPECT_EQ(TextAt(10, 2 * 24 + 8, kPlain, caption.size()), caption);
    // The thumbnail's place starts at (202,6) in the window.
    EXPECT_EQ(ScreenPixel(screen, 202 + 10, 6 + 10), kBackground) << "slot 0 is empty: no thumbnail";

    Select(2);
    EXPECT_EQ(TextAt(10, 2 * 24 + 8, kSelected, caption.size()), caption) << "the selected slot's colour";
    // Selecting draws the saved thumbnail at (202,6), so its pixel (10,10) holds 0x100 + 1930.
    EXPECT_EQ(ScreenPixel(screen, 202 + 10, 6 + 10), 0x100 + 10 * 192 + 10);
    EXPECT_EQ(ScreenPixel(screen, 202 + 191, 6 + 142), 0x100 + 142 * 192 + 191);
    // x 192 is one past the 192-pixel width.
    EXPECT_EQ(ScreenPixel(screen, 202 + 192, 6 + 10), kBackground);

    // A thumbnail smaller than its place draws what it has.
    WriteTestFile("save\\data2.vd", KeyedPicture(10, 10, 0x0777));
    Repaint();
    EXPECT_EQ(ScreenPixel(screen, 202 + 9, 6 + 9), 0x0777);
    EXPECT_EQ(ScreenPixel(screen, 202 + 10, 6 + 9), kBackground);
    Select(5);
    EXPECT_EQ(ScreenPixel(screen, 202 + 5, 6 + 5), kBackground) << "a damaged slot shows no thumbnail";
}

TEST_F(SaveWindowTest, SaveWritesTheSlotAndTheNextOpeningShowsIt) {
    Open(GSM_SAVEMODE);
    // Slot 4 starts empty.
    Select(4);
    EXPECT_STREQ(State().captions[4], "空白無進度");
    Click(kSaveButtonId);
    EXPECT_FALSE(IsWindowVisible(screen));
    const std::vector<Sent> expected = {{GRN_CLOSED, WPARAM(kSaveButtonId), From(Button(kSaveButtonId))}};
    EXPECT_EQ(g_sent, expected);
    // Saving wrote both the picture file and the game file of slot 4.
    EXPECT_TRUE(TestFileExists("save\\data4.vd"));
    const std::string caption = CaptionOf(ReadTestFile("save\\data4.sav"));

    Open(GSM_SAVEMODE);
    EXPECT_EQ(State().selected, 4) << "the selection stays between visits";
    EXPECT_STREQ(State().captions[4], caption.c_str());
    // Pixel (3,3) matches the composition image, so the slot's new thumbnail came from it.
    EXPECT_EQ(ScreenPixel(screen, 202 + 3, 6 + 3), 0x100 + 3 * 192 + 3);
}

TEST_F(SaveWindowTest, LoadRestoresTheSlotOrStaysOpenWhenItCannot) {
    // Money differs between the save and the load, so a load shows up in g_money.
    g_money = 4321;
    ASSERT_TRUE(SaveGame("save\\data1"));
    g_money = 5;
    Open(GSM_LOADMODE);
    // Load mode hides the save button and keeps the load and exit buttons.
    EXPECT_FALSE(IsWindowVisible(Button(kSaveButtonId)));
    EXPECT_TRUE(IsWindowVisible(Button(kLoadButtonId)));
    EXPECT_TRUE(IsWindowVisible(Button(kSaveExitId)));

    Click(kLoadButtonId);  // slot 0 is empty
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_TRUE(g_sent.empty());

    // A file damaged after the list was read: nothing changes and the slot says so.
    Select(1);
    std::vector<uint8_t> sav = ReadTestFile("save\\data1.sav");
    // Truncated to 39000 bytes after the list has already read the slot as good.
    WriteTestFile("save\\data1.sav", std::vector<uint8_t>(sav.begin(), sav.begin() + 39000));
    Click(kLoadButtonId);
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(g_money, 5);
    ASSERT_TRUE(PaintWindow(screen));
    EXPECT_STREQ(State().captions[1], "進度已損壞");
    EXPECT_STREQ(State().notice, "進度無法載入~n進度已損壞");

    WriteTestFile("save\\data1.sav", sav);
    // Exit in load mode sends MWM_TITLE, but the Show inside Open clears g_sent before the final
    // expectation.
    Click(kSaveExitId);  // the list is read again when the window next opens
    Open(GSM_LOADMODE);
    Click(kLoadButtonId);
    EXPECT_EQ(g_money, 4321);
    EXPECT_FALSE(IsWindowVisible(screen));
    const std::vector<Sent> expected = {{GRN_CLOSED, WPARAM(kLoadButtonId), From(Button(kLoadButtonId))}};
    EXPECT_EQ(g_sent, expected);
}

TEST_F(SaveWindowTest, ARefusedSaveSaysWhyAndTheSlotKeepsItsGame) {
    ASSERT_TRUE(SaveGame("save\\data3"));
    // Both files are kept so they can be compared byte for byte after the refused save.
    const std::vector<uint8_t> sav = ReadTestFile("save\\data3.sav"), vd = ReadTestFile("save\\data3.vd");
    Open(GSM_SAVEMODE);
    Select(3);
    const std::string caption = State().captions[3];
    // Outside Debug mode, in a stage whose archive is not there: a load could not enter it again.
    g_debugMode = 0;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");  // with the files it gave the stage
    SetListedNames({"s1map/cod/var.cod", "s1map/cod/s1cod.lib", "s1map/cod/stage1.msg"});
    // The stage in play is .\s9map, while the listed names all belong to s1map.
    std::strcpy(g_mapFolder, ".\\s9map");
    Click(kSaveButtonId);
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_TRUE(g_sent.empty());
    // Neither slot 3's game file nor its picture file is touched.
    EXPECT_EQ(ReadTestFile("save\\data3.sav"), sav);
    EXPECT_EQ(ReadTestFile("save\\data3.vd"), vd);
    ASSERT_TRUE(PaintWindow(screen));
    EXPECT_STREQ(State().notice, "進度未儲存~n此關卡無法再次進入");
    EXPECT_STREQ(State().captions[3], caption.c_str()) << "the slot still shows its game";
    // Looks for any selected-colour pixel in a 128x40 area at (202,157), where the notice is
    // drawn.
    auto noticeDrawn = [&] {
        for (int y = 157; y < 157 + 40; ++y)
            for (int x = 202; x < 202 + 16 * 8; ++x)
                if (ScreenPixel(screen, x, y) == kSelected) return true;
        return false;
    };
    EXPECT_TRUE(noticeDrawn());
    Select(2);  // the next click takes the notice away
    EXPECT_STREQ(State().notice, "");
    // A full repaint, so any leftover of the notice would still be visible.
    Repaint();
    EXPECT_FALSE(noticeDrawn());
    // SetUp does not reset this global, so it is emptied here for later tests.
    g_extractedArchive[0] = 0;
}

// A slot whose stage cannot be entered when its archive is extracted (it lists the stage's files,
// and one of them has a wrong CRC: the slot's caption cannot know that before): the load changes
// nothing, the window stays open and says why, and the next click takes the notice away.
TEST_F(SaveWindowTest, ALoadWhoseStageCannotBeEnteredSaysWhyAndChangesNothing) {
    g_money = 4321;
    ASSERT_TRUE(SaveGame("save\\data2"));
    // The helper rewrites the slot so that its stage cannot be entered and returns the bytes it
    // wrote; an empty result means it failed.
    const std::vector<uint8_t> sav = MakeSaveOfUnenterableStage("save\\data2.sav");
    ASSERT_FALSE(sav.empty());
    g_debugMode = 0;
    std::strcpy(g_extractedArchive, ".\\s1map.bin");
    SetListedNames({"s1map/cod/var.cod", "s1map/cod/s1cod.lib", "s1map/cod/stage1.msg"});
    // Money is changed after saving, so any partial load would show.
    g_money = 5;

    Open(GSM_LOADMODE);
    Select(2);
    EXPECT_STREQ(State().captions[2], CaptionOf(sav).c_str()) << "the slot looks saved";
    Click(kLoadButtonId);
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(g_money, 5);
    // The current stage's folder and archive keep their values.
    EXPECT_STREQ(g_mapFolder, ".\\s1map");
    EXPECT_STREQ(g_extractedArchive, ".\\s1map.bin");
    EXPECT_FALSE(TestFileExists("s2map\\cod\\var.cod")) << "what the archive wrote is gone again";
    ASSERT_TRUE(PaintWindow(screen));
    EXPECT_STREQ(State().notice, "進度無法載入~n此關卡無法進入");
    Select(1);
    EXPECT_STREQ(State().notice, "");
    // Both globals are reset for later tests.
    g_extractedArchive[0] = 0;
    SetListedNames({});
}

// The game written and its picture not (a folder where the picture's temporary file goes): the
// window stays open and says the game was saved without its picture, the slot shows the new save.
TEST_F(SaveWindowTest, AThumbnailNotWrittenIsToldAndTheSlotShowsTheNewSave) {
    ASSERT_TRUE(SaveGame("save\\data3"));
    const std::vector<uint8_t> vd = ReadTestFile("save\\data3.vd");
    // MakeFolder must report kCreated, meaning the folder did not exist before.
    ASSERT_EQ(MakeFolder("save\\data3.vd.tmp"), MakeFolderResult::kCreated);
    Open(GSM_SAVEMODE);
    Select(3);
    // New money after the slot was listed, so the new save's content can be told from the old one.
    g_money = 777;
    Click(kSaveButtonId);
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_TRUE(g_sent.empty());
    const std::vector<uint8_t> sav = ReadTestFile("save\\data3.sav");
    int32_t money = 0;
    ASSERT_GE(sav.size(), sizeof(SaveBlock));
    // Money is read straight from the save file at SaveBlock's money offset, once the file is
    // known to hold at least one SaveBlock.
    std::memcpy(&money, sav.data() + offsetof(SaveBlock, money), sizeof money);
    EXPECT_EQ(money, 777) << "the slot holds the new game";
    // The old picture stays as it was.
    EXPECT_EQ(ReadTestFile("save\\data3.vd"), vd);
    ASSERT_TRUE(PaintWindow(screen));
    EXPECT_STREQ(State().notice, "進度已儲存~n畫面無法寫入");
    // The caption is rebuilt from the file just written.
    EXPECT_EQ(State().captions[3], CaptionOf(ReadTestFile("save\\data3.sav")));
}

TEST_F(SaveWindowTest, ExitClosesInSaveModeAndGoesBackToTheTitleInLoadMode) {
    // Load mode first, where Exit sends only MWM_TITLE.
    Open(GSM_LOADMODE);
    Click(kSaveExitId);
    EXPECT_FALSE(IsWindowVisible(screen));
    std::vector<Sent> expected = {{MWM_TITLE, 0, 0}};
    EXPECT_EQ(g_sent, expected);

    Open(GSM_SAVEMODE);
    // The same window is reused, and save mode shows the save button that load mode hid.
    EXPECT_TRUE(IsWindowVisible(Button(kSaveButtonId)));
    Click(kSaveExitId);
    EXPECT_FALSE(IsWindowVisible(screen));
    expected = {{GRN_CLOSED, WPARAM(kSaveExitId), From(Button(kSaveExitId))}};
    EXPECT_EQ(g_sent, expected);
    EXPECT_EQ(GetFocus(), parent);
}

}  // namespace
