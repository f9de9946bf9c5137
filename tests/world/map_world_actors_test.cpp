// Actors on a fixture map: placements of every kind and the registry after each, the party's
// follower chain, placed, one-shot and held animations on an injected clock, and the path
// objects that scripts wait for.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/interval_clock.h"
#include "media/anim.h"
#include "media/error_log.h"
#include "tests/media/anim_fixtures.h"
#include "tests/support/test_files.h"
#include "tests/world/map_fixtures.h"
#include "tests/world/map_world_access.h"
#include "tools/formats/anim_file_writer.h"
#include "world/map_records.h"
#include "world/map_world.h"
#include "world/walker.h"

namespace {

uint32_t g_now = 1000;
uint32_t TestClock() { return g_now; }

const char* const kMembers[] = {"hero", "ann", "bo", "cy", "di", "ed"};

// A 40 x 30 map with two objects of kinds 0 to 3, twenty A16 objects and six party names; the
// actor list reset to the hero.
class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessClockForTest(TestClock);
        FixtureMap m(40, 30);
        WriteTestFile("m.map", CurrentFormMapFile(m));
        std::vector<std::vector<uint8_t>> kinds[5];
        kinds[0] = {ScriptObjectRecord("walk1", "", 0, 3, 4, 1, {{1, 1}}), ScriptObjectRecord("walk2", "", 0, 5, 6, 2, {})};
        kinds[1] = {PosObjectRecord("pos1", "", 0, 7, 8), PosObjectRecord("pos2", "", 0, 9, 10)};
        kinds[2] = {RegionObjectRecord("reg1", "", 0, 11, 12, 10, 10, 14, 14, 0),
                    RegionObjectRecord("reg2", "", 0, 1, 1, 0, 0, 2, 2, 0)};
        kinds[3] = {FreePosObjectRecord("free1", "", 2, 1, 0, 13, 14, 3, -2),
                    FreePosObjectRecord("free2", "", 0, 0, 0, 1, 2, 0, 0)};
        for (int i = 0; i < 20; ++i) kinds[4].push_back(A16ObjectRecord("anim" + std::to_string(i), "a.ma", 0, 0, 0, i, i, 0, 0));
        WriteTestFile("m.npc", ObjectFile(kinds));
        FixtureAnim a;
        a.canvasWidth = a.canvasHeight = 4;
        a.boundaries = {0, 2, 4};
        for (int i = 0; i < 4; ++i) a.frames.push_back(RawFrame(2, 2, uint16_t(0x100 * (i + 1))));
        WriteTestFile("a.ma", AnimFileBytes(a));

        world_ = std::make_unique<MapWorld>();
        for (int n = 0; n < 6; ++n) world_->SetPartyName(n, kMembers[n], "");
        ASSERT_TRUE(world_->LoadMap("m.map"));
        world_->ResetActors(0);
    }
    void TearDown() override { SetProcessClockForTest(nullptr); }

    MapWorld& W() { return *world_; }
    Walker* Party(int j) { return &MapWorldTestAccess::Party(W(), j); }
    Walker* Object(int kind, int i) { return MapWorldTestAccess::ObjectWalker(W(), kind, i); }
    std::vector<Walker*> Actors() {
        std::vector<Walker*> list;
        for (int i = 0; i < W().GetActorCount(); ++i) list.push_back(W().GetActorWalker(i));
        return list;
    }
    std::pair<int, int> Position(Walker* w) {
        int x = 0, y = 0;
        w->GetPosition(x, y);
        return {x, y};
    }
    // The chain from the player, by party index, along the follower pointers.
    std::vector<int> Chain() {
        std::vector<int> order;
        for (Walker* w = W().GetPlayer(); w && order.size() < 25; w = w->Follower())
            for (int j = 0; j < 20; ++j)
                if (w == Party(j)) order.push_back(j);
        return order;
    }

    ScopedWorkDir dir_;
    std::unique_ptr<MapWorld> world_;
};

}  // namespace

TEST_F(ActorTest, EachKindIsPlacedOnceAtItsCellAndRegistered) {
    struct Case {
        int kind;
        const char* name;
        int a, b;
        int record;
        std::pair<int, int> at;
    };
    const Case cases[] = {
        {0, "walk2", 1, 9, 1, {80, 96}},
        {1, "pos1", 5, 5, 0, {112, 128}},
        {2, "reg1", 0, 0, 0, {176, 192}},
        {3, "free1", 0, 0, 0, {208, 224}},
    };
    int expectedActors = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(W().AddActor(c.kind, c.name, c.a, c.b), expectedActors);
        ++expectedActors;
        ASSERT_EQ(W().GetActorCount(), expectedActors);
        EXPECT_EQ(W().GetActorWalker(expectedActors - 1), Object(c.kind, c.record));
        EXPECT_EQ(W().GetActorKind(expectedActors - 1), c.kind);
        EXPECT_EQ(W().GetActorRecord(expectedActors - 1), c.record);
        EXPECT_EQ(Position(Object(c.kind, c.record)), c.at);
        const int entry = W().FindPlacedActor(c.kind, c.name);
        ASSERT_GE(entry, 0);
        EXPECT_EQ(W().OtherRegistryEntry(entry).a, c.a);

        // Again with other numbers: placed once, its registry entry updated, not doubled.
        const int registered = W().OtherRegistryCount();
        EXPECT_EQ(W().AddActor(c.kind, c.name, 7, 8), expectedActors - 1);
        EXPECT_EQ(W().GetActorCount(), expectedActors);
        EXPECT_EQ(W().OtherRegistryCount(), registered);
        EXPECT_EQ(W().OtherRegistryEntry(entry).a, 7);
        EXPECT_EQ(W().OtherRegistryEntry(entry).b, 8);
    }
    EXPECT_EQ(MapWorldTestAccess::PathFlags(W(), 1), 1);
    EXPECT_EQ(Object(0, 1)->GetTag(), 8);  // kind 0 placed again: animate and tag follow

    W().RemoveActor(1, "pos1");
    EXPECT_EQ(W().GetActorCount(), 4);
    EXPECT_EQ(W().FindPlacedActor(1, "pos1"), -1);
    W().RemoveActor(1, "pos1");   // not placed any more
    W().RemoveActor(2, "reg2");   // never placed
    W().RemoveActor(0, "nobody");
    W().AddActor(1, "a name longer than any field", 0, 0);
    EXPECT_EQ(Actors(), (std::vector<Walker*>{Party(0), Object(0, 1), Object(2, 0), Object(3, 0)}));
    W().RemoveActor(0, "walk2");
    EXPECT_EQ(MapWorldTestAccess::PathFlags(W(), 1), 0);
    EXPECT_EQ(Actors(), (std::vector<Walker*>{Party(0), Object(2, 0), Object(3, 0)}));
}

TEST_F(ActorTest, FourFollowersTrailTheLeaderAndTheChainRelinksOnRemoval) {
    EXPECT_EQ(W().AddActor(5, "hero", 0, 0), 0);  // the leader again: nothing, and no loop
    EXPECT_EQ(Chain(), std::vector<int>{0});
    Party(0)->SetPosition(320, 320);
    int behindX = 0, behindY = 0;
    Party(0)->PointBehind(behindX, behindY, 1);
    for (int j = 1; j <= 4; ++j) W().AddActor(5, kMembers[j], 0, 0);
    EXPECT_EQ(Chain(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(MapWorldTestAccess::ChainTailIndex(W()), 4);
    EXPECT_EQ(MapWorldTestAccess::ChainTail(W()), Party(4));
    EXPECT_EQ(Position(Party(1)), std::make_pair(behindX & ~15, behindY & ~15));

    // A scripted walk of the leader: each follower stays one cell behind the one before.
    const std::pair<int, int> walk[] = {{336, 336}, {352, 320}, {368, 304}, {384, 320}};
    for (auto [x, y] : walk) {
        Party(0)->SetPosition(x, y);
        for (int j = 1; j <= 4; ++j) {
            int bx = 0, by = 0;
            Party(j - 1)->PointBehind(bx, by, 1);
            EXPECT_EQ(Position(Party(j)), std::make_pair(bx, by)) << j;
        }
    }

    W().RemoveActor(5, "bo");  // the middle: ann now leads cy
    EXPECT_EQ(Chain(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(MapWorldTestAccess::ChainNext(W(), 1), 3);
    EXPECT_EQ(MapWorldTestAccess::ChainPrev(W(), 3), 1);
    W().RemoveActor(5, "hero");  // the player: its next member leads
    EXPECT_EQ(W().GetPlayer(), Party(1));
    EXPECT_EQ(Chain(), (std::vector<int>{1, 3, 4}));
    W().AddActor(5, "ed", -1, 0);  // becomes the leader
    EXPECT_EQ(W().GetPlayer(), Party(5));
    EXPECT_EQ(Chain(), (std::vector<int>{5, 1, 3, 4}));
    W().AddActor(5, "bo", 4, 6);  // stands alone on cell (4, 6)
    EXPECT_EQ(Position(Party(2)), std::make_pair(64, 96));
    EXPECT_EQ(Chain(), (std::vector<int>{5, 1, 3, 4}));
    EXPECT_EQ(W().UnlinkPartyMember("cy"), 4);
    EXPECT_EQ(Chain(), (std::vector<int>{5, 1, 4}));
    EXPECT_EQ(W().GetActorCount(), 5);  // cy still walks alone
    EXPECT_EQ(W().UnlinkPartyMember("nobody"), -1);
    for (const char* m : {"ed", "ann", "di"}) W().RemoveActor(5, m);
    EXPECT_EQ(W().GetPlayer(), nullptr);
    EXPECT_EQ(Actors(), (std::vector<Walker*>{Party(3), Party(2)}));
}

TEST_F(ActorTest, TheRegistryIsBoundedUpdatedAndInertWhileDisabled) {
    W().SetPartyName(19, "last", "");
    for (int n = 6; n < 19; ++n) W().SetPartyName(n, ("m" + std::to_string(n)).c_str(), "");
    for (int i = 0; i < 21; ++i) EXPECT_EQ(W().SetPlacedActor(5, ("p" + std::to_string(i)).c_str(), i, 0), 1);
    EXPECT_EQ(W().PartyRegistryCount(), 20);
    EXPECT_EQ(W().FindPlacedActor(5, "p20"), -1);
    for (int i = 0; i < 241; ++i) W().SetPlacedActor(i % 4, ("o" + std::to_string(i)).c_str(), i, 0);
    EXPECT_EQ(W().OtherRegistryCount(), 240);
    EXPECT_EQ(W().FindPlacedActor(2, "o2"), 2);
    EXPECT_EQ(W().FindPlacedActor(3, "o2"), -1);  // other kinds match kind and name
    EXPECT_EQ(W().FindPlacedActor(0, "p3"), -1);
    EXPECT_EQ(W().FindPlacedActor(5, "p3"), 3);   // the party table, by name only
    EXPECT_EQ(W().DeletePlacedActor(2, "o2"), 1);
    EXPECT_EQ(W().OtherRegistryEntry(2).a, 3);    // the later entries moved down
    EXPECT_EQ(W().OtherRegistryCount(), 239);

    MapWorldTestAccess::SetRegistryEnabled(W(), 0);
    EXPECT_EQ(W().SetPlacedActor(1, "pos2", 1, 1), -1);
    W().AddActor(1, "pos2", 0, 0);
    W().RemoveActor(1, "o5");
    EXPECT_EQ(W().FindPlacedActor(1, "o5"), -1);  // lookups answer nothing while disabled
    EXPECT_EQ(W().GetActorCount(), 2);            // the placement itself still happens
    MapWorldTestAccess::SetRegistryEnabled(W(), 1);
    EXPECT_EQ(W().OtherRegistryCount(), 239);
    EXPECT_EQ(W().FindPlacedActor(1, "o5"), 4);

    W().ClearPlacedActors();
    EXPECT_EQ(W().PartyRegistryCount(), 0);
    EXPECT_EQ(W().OtherRegistryCount(), 0);
}

TEST_F(ActorTest, PlacedAnimationsStopAtSixteenAndMoveDownWithTheirPlayers) {
    for (int i = 0; i < 16; ++i) W().AddActor(4, ("anim" + std::to_string(i)).c_str(), 0, 0);
    EXPECT_EQ(W().PlacedAnimCount(), 16);
    EXPECT_EQ(W().AddActor(4, "anim16", 0, 0), 0);
    EXPECT_EQ(W().PlacedAnimCount(), 16);
    EXPECT_GE(W().FindPlacedActor(4, "anim16"), 0);  // registered all the same
    EXPECT_EQ(W().GetActorCount(), 1);               // animations are not actors

    SpriteAnim* fifth = &W().PlacedAnim(4);
    W().PlacedAnim(4).PlayRange(1, 3);
    W().RemoveActor(4, "anim3");
    EXPECT_EQ(W().PlacedAnimCount(), 15);
    EXPECT_EQ(W().PlacedAnimObject(3), 4);
    EXPECT_EQ(&W().PlacedAnim(3), fifth);  // the same player, with its state
    EXPECT_EQ(W().PlacedAnim(3).GetEndFrame(), 3);
    W().AddActor(4, "anim3", 0, 0);  // the freed player takes the new place
    EXPECT_EQ(W().PlacedAnimObject(15), 3);
    EXPECT_STREQ(W().PlacedAnim(15).GetPath(), "a.ma");
}

TEST_F(ActorTest, ScriptNumbersTheWorldCannotHoldAreRefusedOrBounded) {
    constexpr int kFar = 0x10000000;  // a cell whose pixel position does not fit an int
    const int others = W().OtherRegistryCount();
    const struct {
        int kind;
        const char* name;
        int a, b;
    } refused[] = {
        {5, "ann", kFar, 1}, {5, "ann", 1, -kFar}, {7, "anim1", 1, INT32_MAX},
        {4, "an animation name of 24", 0, 0}, {0, "a script name of twenty", 0, 0},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        for (int again = 0; again < 3; ++again) W().AddActorTracked(c.kind, c.name, c.a, c.b);
        EXPECT_EQ(W().GetActorCount(), 1);
        EXPECT_EQ(W().PartyRegistryCount(), 0);
        EXPECT_EQ(W().OtherRegistryCount(), others);  // not one entry per placement
        EXPECT_EQ(W().HeldAnimActive(), 0);
    }
    W().AddActor(5, "ann", kMapMaxWidth + kMaxCellReach - 1, -kMaxCellReach);  // far, but held
    EXPECT_EQ(Position(Party(1)), std::make_pair((kMapMaxWidth + kMaxCellReach - 1) * 16, -kMaxCellReach * 16));

    Party(0)->SetPosition(80, 96);
    W().PlacePlayer(0, kFar, 3, 1);
    W().PlacePlayer(0, 2, INT32_MIN, 1);
    EXPECT_EQ(Position(Party(0)), std::make_pair(80, 96));
    for (auto [x, y] : {std::pair{INT32_MAX, 0}, {INT32_MIN, 5}, {3, INT32_MAX}, {kFar, kFar}}) {
        EXPECT_EQ(W().WalkPlayerTo(0, x, y), 0);
        EXPECT_EQ(W().WalkActorTo("ann", x, y), 0);
        EXPECT_EQ(W().WalkActor(Party(0), 0, 0, x, y), 0);
        W().CenterView(x, y);
        int vx = -1, vy = -1;
        W().GetViewOrigin(vx, vy);
        EXPECT_TRUE(vx == 0 || vx == 1) << vx;  // the 40 x 30 map lets the view move one cell
        EXPECT_TRUE(vy == 0 || vy == 1) << vy;
    }
    W().StartScroll(0x40000000, INT32_MIN);
    int sx = 0, sy = 0;
    W().GetScrollCounters(sx, sy);
    EXPECT_EQ(sx, kMapMaxWidth * 4);  // bounded: across the largest map at most
    EXPECT_EQ(sy, -kMapMaxHeight * 4);
}

// A kind the world does not place (named like objects that exist) is registered like any other,
// places nothing, and a saved registry holding it loads.
TEST_F(ActorTest, KindsTheWorldDoesNotPlaceAreOnlyRegistered) {
    const int kinds[] = {6, 9, MAPOBJ_TREASURE_BOX, -1, INT32_MIN};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        const int others = W().OtherRegistryCount();
        for (const char* name : {"pos1", "anim1", "hero"}) {
            W().AddActor(kind, name, 1, 2);
            W().AddActor(kind, name, INT32_MIN, INT32_MAX);  // updated, not added again
        }
        EXPECT_EQ(W().GetActorCount(), 1);
        EXPECT_EQ(W().PlacedAnimCount(), 0);
        EXPECT_EQ(W().HeldAnimActive(), 0);
        EXPECT_EQ(W().PartyRegistryCount(), 0);
        ASSERT_EQ(W().OtherRegistryCount(), others + 3);
        const PlacedActor& entry = W().OtherRegistryEntry(W().FindPlacedActor(kind, "anim1"));
        EXPECT_EQ(entry.kind, kind);
        EXPECT_EQ(entry.a, INT32_MIN);
        EXPECT_EQ(entry.b, INT32_MAX);
        W().RemoveActor(kind, "hero");
        EXPECT_EQ(W().FindPlacedActor(kind, "hero"), -1);
        EXPECT_EQ(W().GetActorCount(), 1) << "the hero stays";
    }

    std::vector<uint8_t> part(sizeof(MapSaveHeader) + sizeof(PlacedActor) * size_t(W().OtherRegistryCount()));
    MapSaveHeader header{};
    std::strcpy(header.mapPath, "m.map");
    header.otherCount = W().OtherRegistryCount();
    std::memcpy(part.data(), &header, sizeof header);
    for (int i = 0; i < header.otherCount; ++i)
        std::memcpy(part.data() + sizeof header + sizeof(PlacedActor) * size_t(i), &W().OtherRegistryEntry(i),
                    sizeof(PlacedActor));
    EXPECT_TRUE(MapWorld::IsValidState(part.data(), part.size()));
    ASSERT_TRUE(W().LoadState(part.data(), part.size()));
    EXPECT_EQ(W().OtherRegistryCount(), header.otherCount);
    EXPECT_EQ(W().GetActorCount(), 1);
    EXPECT_EQ(W().PlacedAnimCount(), 0);
}

TEST_F(ActorTest, AfterARemovalEachPlacedAnimationIsDrawnWithItsOwnPlayer) {
    // Three A16 objects, each with an animation of its own colours (0x100s, 0x1100s, 0x2100s).
    std::vector<std::vector<uint8_t>> kinds[5];
    const char* const files[] = {"a.ma", "b.ma", "c.ma"};
    for (int i = 0; i < 3; ++i) {
        FixtureAnim a;
        a.canvasWidth = a.canvasHeight = 4;
        a.boundaries = {0, 1};
        a.frames.push_back(RawFrame(2, 2, uint16_t(0x1000 * i + 0x100)));
        WriteTestFile(files[i], AnimFileBytes(a));
        kinds[4].push_back(A16ObjectRecord("anim" + std::to_string(i), files[i], 0, 0, 0, 2 + 6 * i, 2 + 6 * i, 0, 0));
    }
    WriteTestFile("m.npc", ObjectFile(kinds));
    ASSERT_TRUE(W().LoadMap("m.map"));
    W().ResetActors(0);
    for (const char* name : {"anim0", "anim1", "anim2"}) W().AddActor(4, name, 0, 0);
    W().RemoveActor(4, "anim0");

    std::vector<uint16_t> scene(640 * 480, 0);
    W().DrawObjects(scene.data(), 0, 0);
    // The colour classes (pixel >> 12, plus one) drawn around the cell of object i.
    auto drawnAt = [&](int i) {
        std::set<int> classes;
        const int cell = (2 + 6 * i) * 16;
        for (int y = cell - 16; y < cell + 32; ++y)
            for (int x = cell - 16; x < cell + 32; ++x)
                if (scene[size_t(y) * 640 + size_t(x)]) classes.insert((scene[size_t(y) * 640 + size_t(x)] >> 12) + 1);
        return classes;
    };
    EXPECT_EQ(drawnAt(0), std::set<int>{});   // removed
    EXPECT_EQ(drawnAt(1), std::set<int>{2});  // b.ma
    EXPECT_EQ(drawnAt(2), std::set<int>{3});  // c.ma
}

TEST_F(ActorTest, OneShotAndHeldAnimationsOnTheClock) {
    W().SetWorldMode(WMODE_ANIM);
    ASSERT_EQ(W().PlayOnceAnim("anim2", 100), 1);
    EXPECT_EQ(W().OnceAnimActive(), 3);
    W().SetOnceAnimRange(0, 2);
    W().EndAnimWait();
    EXPECT_EQ(W().GetWorldMode(), WMODE_ANIM);
    int steps = 0;
    while (W().OnceAnimActive() && steps < 10) {
        W().StepOnceAnim();
        g_now += 100;
        ++steps;
    }
    EXPECT_EQ(W().OnceAnimActive(), 0);
    EXPECT_EQ(steps, 3);  // frames 0 and 1, then the end is reported
    W().EndAnimWait();
    EXPECT_EQ(W().GetWorldMode(), WMODE_SCRIPT);
    EXPECT_EQ(W().IsDirty(), 1);
    EXPECT_EQ(W().PlayOnceAnim("nothing", 100), 0);

    W().AddActor(7, "anim5", 1, 2);  // open and show frames 2 and 3
    EXPECT_EQ(W().HeldAnimActive(), 6);
    EXPECT_EQ(W().HeldAnim().GetCurrentFrame(), 2);
    W().AddActor(7, "anim5", 2, 0);
    EXPECT_EQ(W().HeldAnim().GetCurrentFrame(), 0);
    W().AddActor(7, "anim5", 0, 0);
    EXPECT_EQ(W().HeldAnimActive(), 0);
    W().ShowHeldAnimFrames(2, 3);  // closed: nothing
    EXPECT_EQ(W().HeldAnim().GetCurrentFrame(), 0);
}

// Frame numbers from a script or a saved registry at the held and the one-shot animation (anim5
// at cell (5, 5) and its four frames): frames the file does not have draw nothing, and nothing
// the players step with overflows.
TEST_F(ActorTest, AnimationFramesPastTheFileDrawNothing) {
    // The frame drawn at anim5's cell, or -1.
    auto drawnFrame = [&] {
        std::vector<uint16_t> scene(640 * 480, 0);
        W().DrawObjects(scene.data(), 0, 0);
        const uint16_t p = scene[size_t(5 * 16) * 640 + 5 * 16 + 1];
        return p ? int(p - 1) / 0x100 - 1 : -1;
    };
    const struct {
        int b;
        int drawn;
    } held[] = {{3, 3}, {4, -1}, {INT32_MAX - 1, -1}, {INT32_MIN, -1}, {-1, -1}};
    for (const auto& c : held) {
        SCOPED_TRACE(c.b);
        for (int a : {1, 2}) {
            W().AddActor(MAPOBJ_HELD_ANIM, "anim5", a, c.b);
            EXPECT_EQ(W().HeldAnimActive(), 6);
            const int entry = W().FindPlacedActor(MAPOBJ_HELD_ANIM, "anim5");
            ASSERT_GE(entry, 0);
            EXPECT_EQ(W().OtherRegistryEntry(entry).b, c.b);
            EXPECT_EQ(drawnFrame(), c.drawn);
            g_now += 200;
            EXPECT_EQ(drawnFrame(), c.drawn) << "drawn, not stepped";
        }
        W().AddActor(MAPOBJ_HELD_ANIM, "anim5", 0, 0);
    }

    // A saved registry holding the held animation; the last frame number is refused whole.
    for (int b : {INT32_MAX - 1, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(b);
        MapSaveHeader header{};
        std::strcpy(header.mapPath, "m.map");
        header.otherCount = 1;
        PlacedActor entry{};
        std::strcpy(entry.name, "anim5");
        entry.kind = MAPOBJ_HELD_ANIM, entry.a = 1, entry.b = b;
        std::vector<uint8_t> part(sizeof header + sizeof entry);
        std::memcpy(part.data(), &header, sizeof header);
        std::memcpy(part.data() + sizeof header, &entry, sizeof entry);
        W().CloseHeldAnim();
        const bool holdable = b != INT32_MAX;
        EXPECT_EQ(MapWorld::IsValidState(part.data(), part.size()), holdable);
        EXPECT_EQ(W().LoadState(part.data(), part.size()), holdable);
        EXPECT_EQ(W().HeldAnimActive(), holdable ? 6 : 0);
        EXPECT_EQ(drawnFrame(), -1);
    }

    // Op 30's range on the one-shot animation: what is drawn at each frame until it ends.
    const struct {
        int first, end;
        std::vector<int> drawn;
    } once[] = {
        {0, INT32_MAX, {0, 1, 2, 3, 3}},
        {2, INT32_MAX, {2, 3, 3}},
        {0, INT32_MIN, {-1}},
        {INT32_MAX - 1, INT32_MAX, {-1}},
        {INT32_MIN, INT32_MIN + 1, {-1}},
        {INT32_MIN, 2, {0, 1, 1}},
    };
    for (const auto& c : once) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.end));
        ASSERT_EQ(W().PlayOnceAnim("anim5", 200), 1);
        W().SetOnceAnimRange(c.first, c.end);
        std::vector<int> drawn;
        while (W().OnceAnimActive() && drawn.size() < 10) {
            drawn.push_back(drawnFrame());
            g_now += 200;
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

// A script's wait for the one-shot animation (op 30 kind 4) on a six-frame file: a range with
// frames plays them; one with none, empty or reversed, inside the file or past it, ends the wait
// at once and is logged.
TEST_F(ActorTest, AOneShotRangeWithoutFramesEndsTheWaitAtOnce) {
    FixtureAnim six;
    six.canvasWidth = six.canvasHeight = 4;
    six.boundaries = {0, 6};
    for (int i = 0; i < 6; ++i) six.frames.push_back(RawFrame(2, 2, uint16_t(0x100 * (i + 1))));
    WriteTestFile("a.ma", AnimFileBytes(six));
    OpenErrorLog();
    const struct {
        int first, end;
        std::vector<int> drawn;  // at anim5's cell, each frame until the wait ends; -1 nothing
    } cases[] = {
        {1, 3, {1, 2, 2}}, {0, 6, {0, 1, 2, 3, 4, 5, 5}}, {2, 2, {-1}}, {4, 2, {-1}},
        {6, 6, {-1}},      {7, 7, {-1}},                  {9, 2, {-1}},
    };
    for (const auto& c : cases) {
        const std::string range = std::to_string(c.first) + " to " + std::to_string(c.end);
        SCOPED_TRACE(range);
        W().SetWorldMode(WMODE_ANIM);
        ASSERT_EQ(W().PlayOnceAnim("anim5", 200), 1);
        W().SetOnceAnimRange(c.first, c.end);
        std::vector<int> drawn;
        while (W().OnceAnimActive() && drawn.size() < 50) {
            std::vector<uint16_t> scene(640 * 480, 0);
            W().DrawObjects(scene.data(), 0, 0);
            const uint16_t p = scene[size_t(5 * 16) * 640 + 5 * 16 + 1];
            drawn.push_back(p ? int(p - 1) / 0x100 - 1 : -1);
            g_now += 200;
        }
        EXPECT_EQ(drawn, c.drawn);
        W().EndAnimWait();
        EXPECT_EQ(W().GetWorldMode(), WMODE_SCRIPT);
        std::fflush(g_errorLog);
        const bool logged = ReadTestText("error.log").find("a.ma frames " + range + ": no frame to play") != std::string::npos;
        EXPECT_EQ(logged, c.drawn == std::vector<int>{-1});
    }
    CloseErrorLog();
}

TEST_F(ActorTest, WatchedPathObjectsAreWaitedForAndPurgedWhenMarked) {
    struct Case {
        int a;
        int flags;
        bool purged;
    };
    const Case cases[] = {{1, 1 | 4 | 8, true}, {2, 1 | 4, false}, {0, 1 | 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        W().AddActor(20, "walk1", c.a, 0);
        EXPECT_EQ(MapWorldTestAccess::PathFlags(W(), 0), c.flags);
        EXPECT_EQ(W().AllNpcsDone(), c.a == 0 ? 1 : 0);  // a still object is never waited for
        W().PurgeFinishedNpcs();
        EXPECT_EQ(W().GetActorCount(), 2);  // not finished yet
        MapWorldTestAccess::SetPathFlags(W(), 0, uint8_t(c.flags | 2));
        EXPECT_EQ(W().AllNpcsDone(), 1);
        W().PurgeFinishedNpcs();
        EXPECT_EQ(W().GetActorCount(), c.purged ? 1 : 2);
        W().RemoveActor(0, "walk1");
        EXPECT_EQ(W().GetActorCount(), 1);
        EXPECT_GE(W().FindPlacedActor(20, "walk1"), 0);  // removed as kind 0: the kind-20 entry stays
        W().DeletePlacedActor(20, "walk1");
    }
}

TEST_F(ActorTest, AFullActorListRefusesThePlacement) {
    for (int n = 1; n < 240; ++n) MapWorldTestAccess::AppendActor(W(), Party(0), 5, 0);
    ASSERT_EQ(W().GetActorCount(), 240);
    EXPECT_EQ(W().AddActor(1, "pos1", 0, 0), 239);
    EXPECT_EQ(W().AddActor(5, "ann", 3, 3), 239);
    EXPECT_EQ(W().GetActorCount(), 240);
    W().AddActor(1, "pos1", 0, 0);  // not marked placed by the refusal
    W().RemoveActorAt(0);
    EXPECT_EQ(W().AddActor(1, "pos1", 0, 0), 239);
    EXPECT_EQ(W().GetActorWalker(239), Object(1, 0));
}

TEST_F(ActorTest, ShowAllNpcsListsEveryObjectNotPlaced) {
    W().AddActor(1, "pos2", 0, 0);
    W().ShowAllNpcs();
    EXPECT_EQ(W().GetActorCount(), 9);  // the hero, pos2 and the seven others
    EXPECT_EQ(MapWorldTestAccess::ObjectActive(W(), 1, 0), 3);
    EXPECT_EQ(MapWorldTestAccess::ObjectActive(W(), 1, 1), 1);
}

// Op 50's walk of a party member along an object's path: the script waits for it only when the
// member is on the map to walk it; a member never placed, or gone from the map, is refused, so
// that the wait ends.
TEST_F(ActorTest, AMemberOffTheMapIsNotSwitchedToAPath) {
    std::vector<std::vector<uint8_t>> kinds[5];
    kinds[0] = {ScriptObjectRecord("walk3", "", 0, 3, 4, 1, {{1, 0}, {1, 0}, {1, 0}})};
    WriteTestFile("m.npc", ObjectFile(kinds));
    const struct {
        const char* member;
        bool placeAndRemoveAnn;
        int switched;
    } cases[] = {{"hero", false, 1}, {"ann", false, 0}, {"ann", true, 0}, {"nobody", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + (c.placeAndRemoveAnn ? " after leaving" : ""));
        ASSERT_TRUE(W().LoadMap("m.map"));
        W().ResetActors(0);
        if (c.placeAndRemoveAnn) {
            W().AddActor(MAPOBJ_PARTY, "ann", 0, 0);
            W().RemoveActor(MAPOBJ_PARTY, "ann");
        }
        EXPECT_EQ(W().SwitchActor(c.member, "walk3"), c.switched);
        if (!c.switched) continue;  // the script does not wait
        int ticks = 0;
        while (!W().IsWalkDone(0) && ticks < 3000) {
            W().UpdateActors();
            g_now += 50;
            ++ticks;
        }
        EXPECT_EQ(W().IsWalkDone(0), 1) << "after " << ticks << " ticks";
    }
}
