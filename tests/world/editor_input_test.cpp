// The editor's input dispatch: common handling before the tools, the tools' swallowed messages,
// placements, the own bindings, and pointers off the map, driven message by message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "world/editor_input.h"
#include "world/editor_state.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/world_surface.h"

namespace {

// A host double that records each call as a string, in order, for the tests to compare. Surface
// gives nullptr, and OpenObjectDialog also keeps the record pointer it was handed.
class RecordingHost : public EditorHost {
public:
    void Invalidate() override { calls.push_back("invalidate"); }
    WorldSurface* Surface() override { return nullptr; }
    void Present() override { calls.push_back("present"); }
    void EndProgram() override { calls.push_back("end"); }
    void OpenObjectDialog(int kind, void* record) override {
        calls.push_back("open " + std::to_string(kind));
        opened = record;
    }
    // Records "close storing" when given a record to store into, and plain "close" otherwise.
    void CloseObjectDialog(void* storeInto) override { calls.push_back(storeInto ? "close storing" : "close"); }
    void ShowObjectDialog(void*) override { calls.push_back("show"); }
    void StoreObjectDialog(void*) override { calls.push_back("store"); }
    void RefreshPanel() override { calls.push_back("refresh"); }
    // Records only the cell position; the event is ignored.
    void ShowCellReadout(int event, int x, int y) override {
        calls.push_back("readout " + std::to_string(x) + "," + std::to_string(y));
    }
    void ShowEntryReadout(int, int, int) override { calls.push_back("entry"); }
    void OpenScriptSettings() override { calls.push_back("settings"); }
    void DrawTilePicker() override { calls.push_back("picker"); }

    std::vector<std::string> calls;
    void* opened = nullptr;
};

// Installs itself as the world's pointer for its lifetime and reports x and y, which Send keeps
// equal to the input's position.
class TestPointer : public WorldPointer {
public:
    TestPointer() { SetWorldPointer(this); }
    ~TestPointer() override { SetWorldPointer(nullptr); }
    void Get(int& outX, int& outY) override {
        outX = x;
        outY = y;
    }
    int x = 0, y = 0;
};

// Key, Button and Notify build the three kinds of input the tests send; all other fields keep
// EditorInput's defaults.
EditorInput Key(unsigned key) {
    EditorInput in;
    in.event = EditorEvent::KeyDown;
    in.key = key;
    return in;
}

EditorInput Button(EditorEvent event, bool ctrl = false, bool shift = false) {
    EditorInput in;
    in.event = event;
    in.ctrl = ctrl;
    in.shift = shift;
    return in;
}

EditorInput Notify(unsigned n, intptr_t wParam = 0, intptr_t lParam = 0) {
    EditorInput in;
    in.event = EditorEvent::Notify;
    in.notification = n;
    in.wParam = wParam;
    in.lParam = lParam;
    return in;
}

class EditorInputTest : public ::testing::Test {
protected:
    // Loads a 60 x 40 fixture map with one object each of the script, position and region kinds:
    // the path object at (10, 10), the position object at (20, 20), and the region starting at
    // (30, 30).
    void SetUp() override {
        std::vector<std::vector<uint8_t>> kinds[5];
        kinds[0] = {ScriptObjectRecord("path", "none.vd", 0, 10, 10, 0, {})};
        kinds[1] = {PosObjectRecord("pos", "none.vd", 0, 20, 20)};
        kinds[2] = {RegionObjectRecord("region", "none.vd", 0, 30, 30, 29, 29, 31, 31, 0)};
        map_ = CurrentFormMapFile(FixtureMap(60, 40));
        objects_ = ObjectFile(kinds);
        ASSERT_TRUE(g_mapWorld.LoadMapImages("input.map", MapFileImages{map_.data(), map_.size(), objects_.data(), objects_.size()}));
        g_mapWorld.SetViewCell(0, 0);
        // Every editor global the tests read is reset, because an earlier test may have changed
        // it.
        g_editViewX = g_editViewY = 0;
        g_editTool = kEditToolNone;
        g_editRecord = nullptr;
        g_editClickCount = 0;
        g_editInfoMode = 0;
        g_editorMode = 1;
        g_recordFrames = 0;
        g_pointType = 0;
        g_editPassable = 1;
    }
    void TearDown() override { g_mapWorld.CommitSelection(0); }

    // Sends in with the pointer at window pixel (x, y); the dispatch's result.
    bool Send(EditorInput in, int x = 5 * 16, int y = 5 * 16) {
        // The pointer and the input carry the same point, whichever of the two the dispatch reads.
        pointer_.x = in.x = x;
        pointer_.y = in.y = y;
        return EditorInputDispatch(in, host_);
    }
    // A pointer move to (x, y), then the left button goes down there.
    bool Click(int x, int y) {
        Send(Button(EditorEvent::MouseMove), x, y);
        return Send(Button(EditorEvent::LeftDown), x, y);
    }
    // Selects the object, then puts the view back at the map's corner.
    void Select(int kind, int index) {
        ASSERT_TRUE(Send(Notify(EDN_SELECT, kind, index)));
        // Resetting the view to (0, 0) keeps window pixel / 16 equal to the map cell throughout
        // the tests.
        g_mapWorld.SetViewCell(0, 0);
    }

    ScopedWorkDir dir_;
    TestPointer pointer_;
    RecordingHost host_;
    std::vector<uint8_t> map_, objects_;
};

// Each case starts from its own view and presses one arrow key; on this 60 x 40 map the view's x
// stops at 0 and 40, and its y at 0 and 10.
TEST_F(EditorInputTest, ArrowKeysStopAtTheMapsEdges) {
    struct Case {
        int viewX, viewY;
        unsigned key;
        int afterX, afterY;
    } cases[] = {
        {0, 0, editkey::kLeft, 0, 0},   {0, 0, editkey::kUp, 0, 0},     {39, 0, editkey::kRight, 40, 0},
        {40, 0, editkey::kRight, 40, 0}, {0, 9, editkey::kDown, 0, 10}, {0, 10, editkey::kDown, 0, 10},
        {5, 5, editkey::kLeft, 4, 5},
    };
    for (const Case& c : cases) {
        g_editViewX = c.viewX, g_editViewY = c.viewY;
        EXPECT_TRUE(Send(Key(c.key)));  // handled even when the view stays
        int x, y;
        g_mapWorld.GetViewCell(x, y);
        EXPECT_EQ(g_editViewX, c.afterX);
        EXPECT_EQ(g_editViewY, c.afterY);
        // The world's view cell is compared only when the key actually moved the view.
        if (c.afterX != c.viewX || c.afterY != c.viewY) {
            EXPECT_EQ(x, c.afterX);
            EXPECT_EQ(y, c.afterY);
        }
    }
}

TEST_F(EditorInputTest, TileAndHeightToolsSwallowEveryKey) {
    const std::vector<uint8_t> before = map_;
    // The map is written to the work directory, so a save by F2 would show up as a change.
    WriteTestFile("input.map", before);
    for (int tool : {kEditToolTiles, kEditToolHeights}) {
        // In the tile and height tools even F2, F5, F12 and 'P' are swallowed, and none of them
        // changes editorMode or the passable setting.
        for (unsigned key : {editkey::kF2, editkey::kF5, editkey::kF12, unsigned('P')}) {
            g_editTool = tool;
            EXPECT_TRUE(Send(Key(key))) << tool << " " << key;
        }
        EXPECT_EQ(g_editorMode, 1);
        EXPECT_EQ(g_editPassable, 1);
    }
    EXPECT_EQ(ReadTestFile("input.map"), before);  // F2 saved nothing
    g_editTool = kEditToolTiles;
    // 'H' switches from tiles to heights and 'G' from heights to no tool; with no tool, F5 is not
    // swallowed and leaves editor mode.
    Send(Key('H'));
    EXPECT_EQ(g_editTool, kEditToolHeights);
    Send(Key('G'));
    EXPECT_EQ(g_editTool, kEditToolNone);
    EXPECT_FALSE(Send(Key(editkey::kF5)));
    EXPECT_EQ(g_editorMode, 0);
}

TEST_F(EditorInputTest, OwnKeysAndInfoModes) {
    struct Case {
        int infoMode;
        unsigned key;
        int layer, height, gameState;
        std::vector<std::string> calls;
    } cases[] = {
        {0, editkey::kF6, 0, 0, GS_WALK, {}},
        {0, editkey::kF7, 0, 0, GS_WALK, {}},
        {2, editkey::kF6, 1, 0, GS_WALK, {}},
        {2, editkey::kF7, 0, 1, GS_WALK, {}},
        {1, editkey::kF7, 0, 0, GS_MENU, {"settings"}},
        {0, '2', 0, 0, GS_WALK, {"entry"}},
    };
    // In info mode 0, F6 and F7 do nothing. In mode 2, F6 sets the layer to 1 and F7 sets the
    // height to 1. In mode 1, F7 opens the script settings and puts the game into GS_MENU. In mode
    // 0, '2' shows the entry readout. None of these keys is swallowed.
    for (const Case& c : cases) {
        g_editInfoMode = c.infoMode;
        g_editLayer = g_editHeight = 0;
        g_gameState = GS_WALK;
        host_.calls.clear();
        EXPECT_FALSE(Send(Key(c.key)));
        EXPECT_EQ(g_editLayer, c.layer);
        EXPECT_EQ(g_editHeight, c.height);
        EXPECT_EQ(g_gameState, c.gameState);
        EXPECT_EQ(host_.calls, c.calls) << c.infoMode << " " << c.key;
    }
    // The '2' case set the entry facing.
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryFacing, 2);
    g_gameState = GS_WALK;

    // F3 sets g_recordFrames and keeps editor mode.
    EXPECT_FALSE(Send(Key(editkey::kF3)));
    EXPECT_EQ(g_recordFrames, 1);
    EXPECT_EQ(g_editorMode, 1);
    Send(Key(editkey::kF8));
    EXPECT_EQ(g_editInfoMode, 1);
    // At the corner view, pixel (195, 112) is cell (12, 7), which 'M' makes the entry.
    Send(Key('M'), 12 * 16 + 3, 7 * 16);
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryX, 12);
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryY, 7);
}

TEST_F(EditorInputTest, TheEntryCellStaysOnTheMapAndTheSavedMapReadsBack) {
    // With point type 1, the pointer's cell (59, 19) becomes an entry at (58, 19).
    g_pointType = 1;
    g_mapWorld.SetViewCell(20, 0);
    Send(Key('M'), 39 * 16 + 3, 19 * 16);  // cell (59, 19) of the 60 x 40 map, x + y even
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryX, 58);
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryY, 19);

    // With a path object selected the entry is its walker's cell, which follows the pointer.
    g_pointType = 0;
    Select(MAPOBJ_SCRIPT, 0);
    // A pointer far off the map puts the walker on the map's last cell, (59, 39), and 'M' takes
    // that cell as the entry.
    Send(Button(EditorEvent::MouseMove), 1000, 900);
    Send(Key('M'), 1000, 900);
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryX, 59);
    EXPECT_EQ(g_mapWorld.GetMapHeader().entryY, 39);

    // F2 saves input.map and is not swallowed; the saved file must then parse without error.
    EXPECT_FALSE(Send(Key(editkey::kF2), 1000, 900));
    const std::vector<uint8_t> saved = ReadTestFile("input.map");
    MapFileView view;
    EXPECT_EQ(ReadMapFile(saved.data(), saved.size(), view), MapFileError::None);
}

// Each case paints event 8 with trigger 1 and a passable cell at (5, 5), then sends a left release
// there with the case's modifiers and passable setting. Shift alone goes with script 7 and the
// other cases with 0, and the whole attribute is compared.
TEST_F(EditorInputTest, LeftClicksPaintByModifier) {
    struct Case {
        bool ctrl, shift;
        int passable;
        uint32_t after;  // over event 8 with its step trigger on a passable cell
    } cases[] = {
        {false, false, 0, 0x4008},  // a plain click writes the passable bit only
        {false, true, 0, 0xC008},
        {true, true, 0, 0x8000},    // Ctrl wins: the event is cleared
        {true, false, 0, 0x8000},
    };
    g_editScript = 7;
    g_autoCheck = 1;
    for (const Case& c : cases) {
        g_mapWorld.PaintEvent(5 * 16, 5 * 16, 8, 1);
        g_editPassable = 1;
        g_mapWorld.PaintPassable(5 * 16, 5 * 16);
        g_editPassable = c.passable;
        g_editScript = c.shift ? 7 : 0;
        EXPECT_FALSE(Send(Button(EditorEvent::LeftUp, c.ctrl, c.shift)));
        EXPECT_EQ(g_mapWorld.AttributeAt(5, 5), c.after) << c.ctrl << c.shift;
    }
    g_mapWorld.PaintEvent(5 * 16, 5 * 16, 0, 0);
    // Releases, 'C' presses and moves at three points off the map must change no cell.
    for (auto p : {std::pair{-50, 900}, std::pair{700, 10}, std::pair{-1, -1}}) {
        g_editPassable = 0;
        Send(Button(EditorEvent::LeftUp), p.first, p.second);
        Send(Key('C'), p.first, p.second);
        Send(Button(EditorEvent::MouseMove), p.first, p.second);
    }
    // Checks that each interior cell of the map reads 0x8000.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 59; ++x) ASSERT_EQ(g_mapWorld.AttributeAt(x, y), 0x8000u) << x << "," << y;
}

TEST_F(EditorInputTest, ObjectToolsSwallowButtonsAndPlace) {
    // Selecting a position object makes its kind the tool and opens the dialog on the edit record.
    Select(MAPOBJ_POS, 0);
    EXPECT_EQ(g_editTool, MAPOBJ_POS);
    ASSERT_NE(g_editRecord, nullptr);
    EXPECT_EQ(host_.opened, g_editRecord);
    g_editPassable = 0;
    // With the object tool on, a left release and a right press and release, even with Ctrl, are
    // all swallowed.
    for (EditorEvent e : {EditorEvent::LeftUp, EditorEvent::RightDown, EditorEvent::RightUp})
        EXPECT_TRUE(Send(Button(e, true)));
    EXPECT_EQ(g_mapWorld.AttributeAt(5, 5), 0x8000u);  // nothing painted
    EXPECT_EQ(g_editTool, MAPOBJ_POS);                 // nothing picked

    g_pointType = 1;
    host_.calls.clear();
    // With point type 1, a press at cell (4, 6) shows that cell's readout, redraws and shows the
    // dialog, and stores cellX 5 in the edit record.
    EXPECT_TRUE(Click(4 * 16, 6 * 16));
    EXPECT_EQ(static_cast<PosObject*>(g_editRecord)->cellX, 5);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"readout 4,6", "invalidate", "show"}));
    EXPECT_FALSE(Send(Key('Q')));  // not a key of this tool

    // EDN_APPLY copies the edit record into the map's position object and ends the tool.
    EXPECT_TRUE(Send(Notify(EDN_APPLY)));
    EXPECT_EQ(g_mapWorld.GetPosObject(0).cellX, 5);
    EXPECT_EQ(g_editTool, kEditToolNone);
    EXPECT_EQ(g_editRecord, nullptr);
}

// The cases run in order on the same region. One or two clicks leave the placement open, so apply
// closes without storing and startX stays 30. A third click completes it, and apply stores startX
// 2. The last case, with no clicks, stores again and keeps 2.
TEST_F(EditorInputTest, ApplyDuringARegionPlacementDropsTheEdit) {
    struct Case {
        int clicks;
        const char* close;
        int startX;  // 30 before any placement was kept
    } cases[] = {{1, "close", 30}, {2, "close", 30}, {3, "close storing", 2}, {0, "close storing", 2}};
    for (const Case& c : cases) {
        Select(MAPOBJ_REGION, 0);
        // The clicks fall on cells (2, 3), (5, 3) and (8, 3).
        for (int i = 0; i < c.clicks; ++i) Click((2 + 3 * i) * 16, 3 * 16);
        host_.calls.clear();
        Send(Notify(EDN_APPLY));
        EXPECT_EQ(host_.calls, std::vector<std::string>{c.close}) << c.clicks;
        EXPECT_EQ(g_mapWorld.GetRegionObject(0).startX, c.startX) << c.clicks;
    }
    const RegionObject& r = g_mapWorld.GetRegionObject(0);
    // The last kept placement: the start came from the first click and the bounds from the second
    // and third.
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({5, 3, 8, 3}));
}

TEST_F(EditorInputTest, PathRecordingStaysInsideTheRecord) {
    // A map wide enough for a step that does not fit a point's byte.
    map_ = CurrentFormMapFile(FixtureMap(240, 40));
    ASSERT_TRUE(g_mapWorld.LoadMapImages("input.map", MapFileImages{map_.data(), map_.size(), objects_.data(), objects_.size()}));
    Select(MAPOBJ_SCRIPT, 0);
    auto* r = static_cast<ScriptObject*>(g_editRecord);
    EXPECT_TRUE(Send(Key('C')));  // no recording: only ends it
    EXPECT_EQ(r->pathCount, 0);
    // The first click sets the start and brings the click count to 1.
    Click(2 * 16, 2 * 16);
    EXPECT_EQ(g_editClickCount, 1);
    // The clicks alternate between cells 3 and 2, giving steps of +1 and -1. 120 steps are more
    // than the record holds, so the count stops at kPathPointCount.
    for (int i = 0; i < 120; ++i) Click((2 + (i + 1) % 2) * 16, 2 * 16);  // steps of +1 and -1
    EXPECT_EQ(r->pathCount, kPathPointCount);
    // Step i lands at index i: the even ones are +1 and the odd ones -1.
    EXPECT_EQ(r->path[98].dx, 1);
    EXPECT_EQ(r->path[99].dx, -1);
    // 'E' ends the recording and resets the click count.
    Send(Key('E'));
    EXPECT_EQ(g_editClickCount, 0);

    r->pathCount = 0;
    Click(0, 0);                     // start at (0, 0)
    g_mapWorld.SetViewCell(200, 0);  // scrolled far: the next step does not fit a byte
    Click(0, 0);
    // The 200-cell step is refused, and no point is added.
    EXPECT_EQ(r->pathCount, 0);
    g_mapWorld.SetViewCell(0, 0);
    // This click is at cell (3, 0). 'C' then ends the recording with two points, and path[1].dx of
    // -3 matches a step from cell 3 back to the start at cell 0.
    Click(3 * 16, 0);
    Send(Key('C'));
    ASSERT_EQ(r->pathCount, 2);
    EXPECT_EQ(r->path[1].dx, -3);
    EXPECT_EQ(g_editClickCount, 0);
}

// The position object sits at cell (20, 20). A Ctrl release 40 pixels to its right picks nothing,
// one 3 pixels to its right picks it, and neither release is swallowed.
TEST_F(EditorInputTest, CtrlRightClickPicksOnlyANearObject) {
    g_mapWorld.ShowAllNpcs();
    EXPECT_FALSE(Send(Button(EditorEvent::RightUp, true), 20 * 16 + 40, 20 * 16));
    EXPECT_EQ(g_editTool, kEditToolNone);
    EXPECT_EQ(host_.opened, nullptr);
    EXPECT_FALSE(Send(Button(EditorEvent::RightUp, true), 20 * 16 + 3, 20 * 16));
    EXPECT_EQ(g_editTool, MAPOBJ_POS);
    EXPECT_NE(g_editRecord, nullptr);
    EXPECT_EQ(host_.opened, g_editRecord);  // the edit copy, not the record
    EXPECT_NE(g_editRecord, static_cast<const void*>(&g_mapWorld.GetPosObject(0)));
}

TEST_F(EditorInputTest, EveryMapLoadEndsTheObjectToolWithItsSelection) {
    // A script's map change, a load from the editor's panel, a saved game's reload.
    struct Route {
        const char* name;
        bool (MapWorld::*load)(const char*);
    } routes[] = {{"EnterMap", &MapWorld::EnterMap}, {"LoadMap", &MapWorld::LoadMap}, {"ReloadMap", &MapWorld::ReloadMap}};
    struct Tool {
        int tool;
        bool object;  // chosen by selecting object 0 of the kind
        int after;    // the tile and height tools have no selection to lose
    } tools[] = {{MAPOBJ_POS, true, kEditToolNone}, {MAPOBJ_SCRIPT, true, kEditToolNone},
                 {kEditToolTiles, false, kEditToolTiles}, {kEditToolHeights, false, kEditToolHeights}};
    // b.map is a fresh 60 x 40 map whose only object is a position object, "guard", at (10, 10).
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[1] = {PosObjectRecord("guard", "none.vd", 0, 10, 10)};
    WriteTestFile("b.map", CurrentFormMapFile(FixtureMap(60, 40)));
    WriteTestFile("b.npc", ObjectFile(kinds));
    for (const Route& r : routes) {
        for (const Tool& t : tools) {
            const std::string what = std::string(r.name) + " tool " + std::to_string(t.tool);
            // Each route and tool pair starts again from input.map, with the tool under test
            // chosen.
            ASSERT_TRUE(g_mapWorld.LoadMapImages("input.map", MapFileImages{map_.data(), map_.size(), objects_.data(), objects_.size()}));
            if (t.object) {
                Select(t.tool, 0);
                ASSERT_EQ(g_editTool, t.tool);
                ASSERT_NE(g_editRecord, nullptr);
            } else {
                g_editTool = t.tool;
            }
            // Loading b.map through the route ends an object tool, drops its edit record and
            // leaves no selected kind, while the tile and height tools stay on.
            ASSERT_TRUE((g_mapWorld.*r.load)("b.map")) << what;
            g_mapWorld.SetViewCell(0, 0);
            EXPECT_EQ(g_editTool, t.after) << what;
            EXPECT_EQ(g_mapWorld.GetSelectedKind(), -1) << what;
            if (t.object) {
                EXPECT_EQ(g_editRecord, nullptr) << what;
            }
            // Only the runs that end with no tool go on to check that the editor acts normally on
            // the new map.
            if (t.after != kEditToolNone) continue;

            // A plain click paints again, and Ctrl + right click picks the new map's object.
            g_editPassable = 0;
            ASSERT_NE(g_mapWorld.AttributeAt(5, 5) & kCellPassable, 0u) << what;
            EXPECT_FALSE(Send(Button(EditorEvent::LeftUp))) << what;
            EXPECT_EQ(g_mapWorld.AttributeAt(5, 5) & kCellPassable, 0u) << what;
            g_mapWorld.ShowAllNpcs();
            host_.opened = nullptr;
            // The Ctrl release at cell (10, 10) picks the guard.
            EXPECT_FALSE(Send(Button(EditorEvent::RightUp, true), 10 * 16 + 3, 10 * 16)) << what;
            EXPECT_EQ(g_editTool, MAPOBJ_POS) << what;
            EXPECT_NE(g_editRecord, nullptr) << what;
            EXPECT_EQ(host_.opened, g_editRecord) << what;
            // EDN_CANCEL ends the picked tool, so the next pair starts without one.
            Send(Notify(EDN_CANCEL));
        }
    }
}

TEST_F(EditorInputTest, SelectionOutsideTheTableSelectsNothing) {
    // -1, 1 and 60 all lie outside the position table, which holds one object. The notification is
    // still swallowed, but it selects nothing and calls no host method.
    for (intptr_t index : {intptr_t(-1), intptr_t(1), intptr_t(60)}) {
        host_.calls.clear();
        EXPECT_TRUE(Send(Notify(EDN_SELECT, MAPOBJ_POS, index)));
        EXPECT_EQ(g_editTool, kEditToolNone);
        EXPECT_EQ(g_editRecord, nullptr);
        EXPECT_TRUE(host_.calls.empty());
    }
    EXPECT_FALSE(Send(Notify(1030)));  // the attack dialog's bare number is no notification
}

}  // namespace
