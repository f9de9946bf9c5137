// The editor's one listener of the game's world's map loads: each window that asked is told once
// per load of g_mapWorld, however often it asked, and a load of another world tells nobody.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/loaded_map_notifier.h"
#include "world/map_world.h"
#include "world/map_world_links.h"

namespace {
std::vector<std::string> g_told;
void ShowInDialog() { g_told.push_back("dialog"); }
void ShowInPanel() { g_told.push_back("panel"); }
}  // namespace

TEST(LoadedMapNotifier, EveryWindowThatAskedIsToldOnceOfEachLoadOfTheGamesWorld) {
    SetMapLoadedListener(nullptr);
    TellOnMapLoad(ShowInDialog);
    TellOnMapLoad(ShowInPanel);
    TellOnMapLoad(ShowInDialog);  // opened again
    g_told.clear();
    ASSERT_FALSE(g_mapWorld.LoadMap("none\\missing.map"));  // told whether or not it was read
    EXPECT_EQ(g_told, (std::vector<std::string>{"dialog", "panel"}));

    const auto other = std::make_unique<MapWorld>();
    g_told.clear();
    ASSERT_FALSE(other->LoadMap("none\\missing.map"));
    EXPECT_TRUE(g_told.empty()) << "another world's load";

    SetMapLoadedListener(nullptr);
}
