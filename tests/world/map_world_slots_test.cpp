// MapWorld's table of virtual operations: every operation in its slot, 0 to 92.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/virtual_slot.h"
#include "world/map_world.h"

// Builds a table pairing each expected slot number with the slot VirtualSlot reports for that
// MapWorld member, then checks every pair; the SLOT macro stringizes the member so a failing row
// names its operation.
TEST(MapWorldSlots, EveryOperationSitsInItsSlot) {
    const struct {
        // The slot the operation must occupy, from 0 through 92.
        int slot;
        // What VirtualSlot returns for &MapWorld::op, compared with slot.
        int actual;
        // The member name as written in SLOT, printed beside a failing comparison.
        const char* name;
    } slots[] = {
#define SLOT(n, op) {n, VirtualSlot(&MapWorld::op), #op}
        SLOT(0, OpenWalkSound), SLOT(1, Reset), SLOT(2, CloseWalkSound), SLOT(3, LoadMap),
        SLOT(4, ReloadMap), SLOT(5, EmptyHookA), SLOT(6, GetWidth), SLOT(7, GetHeight), SLOT(8, CheckStep),
        SLOT(9, HaltPlayer), SLOT(10, IsPassable), SLOT(11, PaintFrame), SLOT(12, RenderView),
        SLOT(13, EraseActor), SLOT(14, OccludeActor), SLOT(15, BindAuxImage), SLOT(16, BindRenderImage),
        SLOT(17, ResetActors), SLOT(18, SetPartyName), SLOT(19, EmptyHookB), SLOT(20, FullRedraw),
        SLOT(21, CenterView), SLOT(22, GetViewOrigin), SLOT(23, GetPlayerCell),
        SLOT(24, GetPlayerScreenPos), SLOT(25, ScrollRedraw), SLOT(26, StartScroll), SLOT(27, EndScroll),
        SLOT(28, WalkToPoint), SLOT(29, BuildPathGrid), SLOT(30, StepPlayer), SLOT(31, WalkPlayerTo),
        SLOT(32, GoBack), SLOT(33, WalkActorTo), SLOT(34, SwitchActor), SLOT(35, IsWalkDone),
        SLOT(36, UnlinkPartyMember), SLOT(37, WalkActor), SLOT(38, EnterMap), SLOT(39, PlacePlayer),
        SLOT(40, RecenterOnPlayer), SLOT(41, EmptyHookC), SLOT(42, PrepareScriptedMove),
        SLOT(43, UseNearest), SLOT(44, OnActionKey), SLOT(45, GetWorldMode), SLOT(46, TickTileAnims),
        SLOT(47, PlayOnceAnim), SLOT(48, SetOnceAnimRange), SLOT(49, IsActorIdle), SLOT(50, HidePlayer),
        SLOT(51, ShowPlayer), SLOT(52, SetWorldMode), SLOT(53, EndAnimWait), SLOT(54, EndTransition),
        SLOT(55, AddActor), SLOT(56, AddActorTracked), SLOT(57, RemoveActor), SLOT(58, SetDirty),
        SLOT(59, DrawObjects), SLOT(60, EraseAllActors), SLOT(61, UpdateActors), SLOT(62, OpenHeldAnim),
        SLOT(63, CloseHeldAnim), SLOT(64, ShowHeldAnimFrames), SLOT(65, SetPendingEvent),
        SLOT(66, EventOfObject), SLOT(67, FindInteraction), SLOT(68, HitTestObject),
        SLOT(69, HotSpotAtCursor), SLOT(70, PaintBlend), SLOT(71, PaintEvent), SLOT(72, SetBaseTile),
        SLOT(73, AdjustLayerHeight), SLOT(74, PaintPassable), SLOT(75, DrawEditorOverlay),
        SLOT(76, SaveMap), SLOT(77, RecomputeWalkBits), SLOT(78, RebuildAndSaveMap),
        SLOT(79, ShiftA16Objects), SLOT(80, SaveNpcFiles), SLOT(81, RunInteraction), SLOT(82, CanWalk),
        SLOT(83, AllNpcsDone), SLOT(84, PurgeFinishedNpcs), SLOT(85, SaveState), SLOT(86, MakeThumbnail),
        SLOT(87, LoadState), SLOT(88, FindPlacedActor), SLOT(89, SetPlacedActor),
        SLOT(90, DeletePlacedActor), SLOT(91, SaveScreen), SLOT(92, RestoreScreen)
#undef SLOT
    };
    // EXPECT_EQ rather than ASSERT_EQ keeps the loop going after a mismatch, so one run reports
    // every operation that sits in another slot, each tagged with its name.
    for (const auto& s : slots) EXPECT_EQ(s.actual, s.slot) << s.name;
}
