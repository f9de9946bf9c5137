// MapWorld's view, modes, name lookups, reset and walking sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/video.h"
#include "platform/sound/sound_library.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tests/world/recording_sound.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/map_world_sound.h"
#include "world/walker.h"

namespace {

// A world holding a loaded map of width x height cells (and no objects).
std::unique_ptr<MapWorld> WorldWithMap(int width, int height) {
    auto world = std::make_unique<MapWorld>();
    // A width of zero or less writes and loads no map file, so the world stays as constructed; the
    // zero-size CenterView case relies on this.
    if (width > 0) {
        WriteTestFile("view.map", CurrentFormMapFile(FixtureMap(width, height)));
        // EXPECT_TRUE rather than ASSERT_TRUE, since gtest's ASSERT macros can only be used in
        // functions returning void.
        EXPECT_TRUE(world->LoadMap("view.map"));
    }
    return world;
}

}  // namespace

// The cases follow one rule: origin x is x - 20 clamped to 0..width - 39, and y is y - 15 clamped
// to 0..height - 29. For 60x40 at (59, 39), 39 is clamped to 21 and 24 to 11.
TEST(MapWorld, CenterViewKeepsTheViewInsideTheMap) {
    ScopedWorkDir dir;
    const struct {
        int width, height, x, y, wantX, wantY;
    } cases[] = {
        {60, 40, 35, 5, 15, 0},
        {60, 40, 59, 39, 21, 11},
        {60, 40, 0, 0, 0, 0},
        {30, 20, 25, 18, 0, 0},  // narrower than the view: origin 0
        {40, 30, 39, 29, 1, 1},  // the limits are width - 39 and height - 29
        {0, 0, 10, 10, 0, 0},    // the empty map of a failed load
    };
    for (const auto& c : cases) {
        auto world = WorldWithMap(c.width, c.height);
        world->CenterView(c.x, c.y);
        // Seeded with -1 so that a GetViewOrigin that wrote nothing fails instead of matching a
        // zero.
        int x = -1, y = -1;
        world->GetViewOrigin(x, y);
        EXPECT_EQ(x, c.wantX) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(MapWorld, WorldModesSetTheTransitionCounterAndCanWalk) {
    ScopedWorkDir dir;
    auto world = WorldWithMap(4, 4);  // its border cells are blocked
    const struct {
        int before, mode, counter;
    } cases[] = {
        {WMODE_FADEOUT, WMODE_FADEIN, 0}, {WMODE_FADEOUT, WMODE_BLENDIN, 0}, {WMODE_FADEIN, WMODE_FADEOUT, 4},
        {WMODE_FADEOUT, WMODE_WALK, 4},   {WMODE_FADEIN, WMODE_SCROLL, 0},   // other modes leave it
    };
    for (const auto& c : cases) {
        // Setting before first fixes the counter from the previous case: FADEOUT leaves 4 and
        // FADEIN leaves 0. The mode under test must then set or keep it, as SCROLL keeps FADEIN's
        // 0.
        world->SetWorldMode(c.before);
        world->SetWorldMode(c.mode);
        EXPECT_EQ(world->GetWorldMode(), c.mode);
        EXPECT_EQ(world->GetTransitionCounter(), c.counter) << c.before << " then " << c.mode;
    }
    world->SetWorldMode(WMODE_WALK);
    // CanWalk takes pixels at 16 per cell: (31, 32) is cell (1, 2) inside the border, and 4 * 16
    // is the first pixel past the last column.
    EXPECT_EQ(world->CanWalk(1 * 16 + 15, 2 * 16), 1);
    EXPECT_EQ(world->CanWalk(0, 2 * 16), 0);  // a border cell
    EXPECT_EQ(world->CanWalk(-1, 20), 0);     // outside the map
    EXPECT_EQ(world->CanWalk(4 * 16, 20), 0);
    // In WAITNPCS every pixel is walkable, even one far outside the map.
    world->SetWorldMode(WMODE_WAITNPCS);
    EXPECT_EQ(world->CanWalk(0, 2 * 16), 1);  // every pixel while waiting for objects
    EXPECT_EQ(world->CanWalk(-500, 9000), 1);
}

TEST(MapWorld, NamedRecordsMatchExactly) {
    ScopedWorkDir dir;
    std::vector<std::vector<uint8_t>> kinds[5];
    // Two script records differing only in letter case, so the match must be exact: "walker" finds
    // index 1, "Walker" finds 0, and "WALKER" finds none.
    kinds[0] = {ScriptObjectRecord("Walker", "a.vd", 0, 0, 0, 0, {}), ScriptObjectRecord("walker", "b.vd", 0, 0, 0, 0, {})};
    kinds[3] = {FreePosObjectRecord("nineteen-characters", "f.vd", 0, 0, 0, 0, 0, 0, 0)};
    WriteTestFile("n.map", CurrentFormMapFile(FixtureMap(2, 2)));
    WriteTestFile("n.npc", ObjectFile(kinds));
    auto world = std::make_unique<MapWorld>();
    ASSERT_TRUE(world->LoadMap("n.map"));
    // Entries 0 and 2 are set and entry 1 is left empty, yet the count becomes 3, so the empty
    // entry lies inside the count and its "" name matches.
    world->SetPartyName(0, "昊元", "人物\\hao.vd");
    world->SetPartyName(2, "Lin", "lin.vd");

    const struct {
        int kind;
        const char* name;
        int want;
    } cases[] = {
        {MAPOBJ_SCRIPT, "walker", 1},
        {MAPOBJ_SCRIPT, "Walker", 0},
        {MAPOBJ_SCRIPT, "WALKER", -1},
        {MAPOBJ_SCRIPT, "walk", -1},
        {MAPOBJ_FREEPOS, "nineteen-characters", 0},
        {MAPOBJ_FREEPOS, "nineteen-characters!", -1},  // 20 characters do not fit a name field
        {MAPOBJ_POS, "walker", -1},
        {MAPOBJ_PARTY, "昊元", 0},
        {MAPOBJ_PARTY, "Lin", 2},
        {MAPOBJ_PARTY, "", 1},                          // entry 1 is empty but inside the count
        {6, "walker", -1},
        {MAPOBJ_TREASURE_BOX, "walker", -1},
    };
    // Each lookup returns the record's index within its kind's table, or -1. Kind 6 and treasure
    // boxes are not searched by name.
    for (const auto& c : cases) EXPECT_EQ(world->FindNamedRecord(c.kind, c.name), c.want) << c.kind << " " << c.name;
    EXPECT_EQ(world->PartyNameCount(), 3);
    EXPECT_STREQ(world->GetPartyName(0).image, "人物\\hao.vd");

    // Valid entries are 0 to 19, so index 20 changes nothing.
    world->SetPartyName(20, "x", "x");  // beyond the 20 entries: ignored
    EXPECT_EQ(world->PartyNameCount(), 3);
    // The stored name keeps only 19 characters: "a name longer than " ends with the space after
    // "than".
    world->SetPartyName(1, "a name longer than the field", "p");
    EXPECT_EQ(std::string(world->GetPartyName(1).name), "a name longer than ");  // cut to 19
}

TEST(MapWorld, ResetForgetsPartyNamesAndObjectsButKeepsTheRegistry) {
    ScopedWorkDir dir;
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[0] = {ScriptObjectRecord("walker", "a.vd", 0, 0, 0, 0, {})};
    kinds[1] = {PosObjectRecord("guard", "g.vd", 0, 1, 1)};
    FixtureMap m(3, 3);
    m.boxes = {FixtureBox{}};
    WriteTestFile("r.map", CurrentFormMapFile(m));
    WriteTestFile("r.npc", ObjectFile(kinds));
    auto world = std::make_unique<MapWorld>();
    ASSERT_TRUE(world->LoadMap("r.map"));
    world->SetPartyName(0, "昊元", "h.vd");
    world->SetWorldMode(WMODE_WALK);
    // The registry counts are set through the test access so that Reset can be seen keeping them.
    MapWorldTestAccess::SetPartyRegistryCount(*world, 2);
    MapWorldTestAccess::SetOtherRegistryCount(*world, 5);
    MapWorldTestAccess::SetPlayer(*world, 0);

    world->Reset();
    EXPECT_EQ(world->PartyRegistryCount(), 2);  // the placed-actor registry is kept
    EXPECT_EQ(world->OtherRegistryCount(), 5);
    EXPECT_EQ(world->GetPlayer(), nullptr);
    EXPECT_EQ(world->FindNamedRecord(MAPOBJ_PARTY, "昊元"), -1);
    EXPECT_EQ(world->ObjectCount(MAPOBJ_SCRIPT), 0);
    // Only the POS table survives Reset; the script table and the boxes are emptied.
    EXPECT_EQ(world->ObjectCount(MAPOBJ_POS), 1);  // kept until the next map load
    EXPECT_EQ(world->BoxCount(), 0);
    // Reset returns the mode to WMODE_SCRIPT even though WALK was set.
    EXPECT_EQ(world->GetWorldMode(), WMODE_SCRIPT);
    EXPECT_EQ(world->GetLastTrackedActor(), -1);
    EXPECT_EQ(world->GetActorCount(), 0);
    EXPECT_EQ(world->IsRegistryEnabled(), 1);
    // After Reset, entry 0 can be filled and found again.
    world->SetPartyName(0, "昊元", "h.vd");
    EXPECT_EQ(world->FindNamedRecord(MAPOBJ_PARTY, "昊元"), 0);
}

TEST(MapWorld, PlayerOperationsFollowThePlayerAndAreSafeWithoutOne) {
    ScopedWorkDir dir;
    auto world = WorldWithMap(100, 80);
    int x = -1, y = -1;
    // With no player these calls return without effect, and GetPlayerCell writes 0, 0.
    world->HaltPlayer();  // no player: nothing happens
    world->HidePlayer();
    world->ShowPlayer();
    world->GetPlayerCell(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Without a player only the view moves: (50 - 20, 40 - 15) gives (30, 25).
    world->PlacePlayer(0, 50, 40, 1);  // only the view follows
    world->GetViewOrigin(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 25);

    using Access = MapWorldTestAccess;
    Access::SetPlayer(*world, 0);
    // Party 0 leads and party 1 follows it, so HidePlayer and ShowPlayer must also reach party 1.
    Access::Party(*world, 0).SetFollower(&Access::Party(*world, 1));
    world->PlacePlayer(1, 70, 70, 0);  // skip: nothing
    world->GetPlayerCell(x, y);
    EXPECT_EQ(x, 0);
    // Cell (70, 60) gives origin (50, 45), and the screen position is the cell's offset from the
    // origin in 16-pixel cells: (20 * 16, 15 * 16).
    world->PlacePlayer(0, 70, 60, 2);
    world->GetPlayerCell(x, y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 60);
    world->GetViewOrigin(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 45);
    world->GetPlayerScreenPos(x, y);
    EXPECT_EQ(x, 20 * 16);
    EXPECT_EQ(y, 15 * 16);

    // Pixel (167, 207) lies in cell (10, 12). Recentering clamps 10 - 20 and 12 - 15 to 0 and
    // marks the world dirty.
    Access::Party(*world, 0).SetPosition(10 * 16 + 7, 12 * 16 + 15);
    world->RecenterOnPlayer();
    world->GetViewOrigin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(world->IsDirty(), 1);

    world->HidePlayer();
    EXPECT_TRUE(Access::Party(*world, 1).IsHidden());  // the followers go with the player
    world->ShowPlayer();
    EXPECT_FALSE(Access::Party(*world, 1).IsHidden());
    // A target gives the player a walk in progress, so IsIdle shows that HaltPlayer stopped it.
    Access::Party(*world, 0).SetTarget(0, 0);
    world->HaltPlayer();
    EXPECT_TRUE(Access::Party(*world, 0).IsIdle());
}

TEST(MapWorld, RenderImageIsBoundWithItsBufferAndWidth) {
    auto world = std::make_unique<MapWorld>();
    VIDEO image;
    ASSERT_TRUE(image.Create(672, 512));
    // Binding stores the image and also exposes its buffer and its 672-pixel row width.
    world->BindRenderImage(&image);
    EXPECT_EQ(world->GetRenderImage(), &image);
    EXPECT_EQ(world->GetRenderPixels(), image.GetBuffer());
    EXPECT_EQ(world->GetRenderRowWidth(), 672);
}

TEST(MapWorldSound, WalkingSoundLoopsAtTheEffectVolumeAndStartsOnlyWhenSilent) {
    RecordingSound sound;
    SoundInstalled installed(&sound);
    auto world = std::make_unique<MapWorld>();
    world->OpenWalkSound();
    // Opening names the fixed walk file, sets volume 100 and a loop count of 5000, and does not
    // start playback.
    EXPECT_EQ(sound.calls, (Calls{"open soundmp3\\walk.mp3", "volume 100", "loops 5000"}));
    sound.calls.clear();

    world->StartWalkSound();
    // StartWalkSound checks whether the output is playing, so the next start records nothing.
    sound.playing = true;
    world->StartWalkSound();  // already playing: left alone
    world->PauseWalkSound();
    sound.playing = false;
    world->StartWalkSound();
    // Closing pauses the stream before closing it. The start, pause and close calls after it
    // record nothing, because the stream is 0.
    world->CloseWalkSound();
    EXPECT_EQ(world->GetWalkStream(), 0u);
    world->StartWalkSound();
    world->PauseWalkSound();
    world->CloseWalkSound();
    EXPECT_EQ(sound.calls, (Calls{"start", "pause 1", "start", "pause 1", "close"}));
}

TEST(MapWorldSound, NothingIsOpenedStartedOrPausedWithoutADriver) {
    RecordingSound sound;
    sound.driver = false;
    auto world = std::make_unique<MapWorld>();
    // Both outputs are tried: a recording output that reports no driver, and no output at all.
    for (WalkSoundOutput* out : {static_cast<WalkSoundOutput*>(&sound), static_cast<WalkSoundOutput*>(nullptr)}) {
        SoundInstalled installed(out);
        world->OpenWalkSound();
        world->StartWalkSound();
        world->PauseWalkSound();
        world->CloseWalkSound();
    }
    EXPECT_TRUE(sound.calls.empty());

    // The sound library's output given driver 0 also opens no stream.
    SoundDriver none = 0;  // the sound library's output without a driver
    SoundLibraryWalkOutput library(none);
    {
        SoundInstalled installed(&library);
        world->OpenWalkSound();
        EXPECT_EQ(world->GetWalkStream(), 0u);
    }

    sound.driver = true;
    // When open fails, only the attempt is recorded; start and close then find no stream.
    sound.opens = false;  // the file cannot be opened as a stream
    SoundInstalled installed(&sound);
    world->OpenWalkSound();
    world->StartWalkSound();
    world->CloseWalkSound();
    EXPECT_EQ(sound.calls, (Calls{"open soundmp3\\walk.mp3"}));
}
