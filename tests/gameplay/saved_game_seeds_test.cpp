// The saved-game fuzz target's seeds: each reaches the check it was made for. A seed meant to
// load loads (its map part read and taken), a damaged one is refused by its map part, not before,
// so that a later rule cannot turn the seeds into refusals that guard nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/file_system.h"
#include "fuzz/saved_game/saved_game_mode.h"
#include "gameplay/saved_game.h"
#include "tests/support/test_files.h"
#include "world/map_world.h"
#include "world/stage.h"

namespace {
enum class Verdict { kLoads, kMapPartRefused, kStageRefused };

const struct {
    const char* seed;
    Verdict verdict;
} kSeeds[] = {
    {"empty.sav", Verdict::kLoads},
    {"placed.sav", Verdict::kLoads},
    {"world.sav", Verdict::kLoads},
    {"view_off_map.sav", Verdict::kLoads},
    {"unknown_kind.sav", Verdict::kLoads},
    {"held_anim_before_last_int.sav", Verdict::kLoads},
    {"first_stage_outside_debug.sav", Verdict::kLoads},
    {"other_stage_outside_debug.sav", Verdict::kStageRefused},
    {"held_anim_last_frame.sav", Verdict::kMapPartRefused},
    {"other_entry_kind5.sav", Verdict::kMapPartRefused},
    {"party_entry_kind1.sav", Verdict::kMapPartRefused},
    {"party_far_cell.sav", Verdict::kMapPartRefused},
    {"party_far_row.sav", Verdict::kMapPartRefused},
};

const std::string kSeedFolder = VELMORA_SOURCE_DIR "/fuzz/saved_game/seeds";
}  // namespace

TEST(SavedGameSeeds, EachSeedLoadsOrIsRefusedWhereItWasMadeTo) {
    ScopedWorkDir dir;
    ASSERT_TRUE(SetUpSavedGameFuzzStage());
    std::vector<FolderEntry> files;
    ASSERT_TRUE(ListFolder(kSeedFolder.c_str(), files));
    std::set<std::string> named;
    for (const auto& s : kSeeds) named.insert(s.seed);
    for (const FolderEntry& f : files) EXPECT_EQ(named.count(f.name), 1u) << f.name << " is not named here";

    for (const auto& s : kSeeds) {
        SCOPED_TRACE(s.seed);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile((kSeedFolder + "/" + s.seed).c_str(), bytes));
        ASSERT_GE(bytes.size(), kSaveMapPartOffset);
        SetSavedGameFuzzMode(bytes.data(), bytes.size());
        const bool stageTaken = CheckStageState(bytes.data() + sizeof(SaveBlock));
        const bool mapPartTaken =
            MapWorld::IsValidState(bytes.data() + kSaveMapPartOffset, bytes.size() - kSaveMapPartOffset);
        EXPECT_EQ(IsValidSavedGame(bytes.data(), bytes.size()), s.verdict == Verdict::kLoads);
        EXPECT_EQ(stageTaken, s.verdict != Verdict::kStageRefused);
        if (s.verdict != Verdict::kStageRefused) {
            EXPECT_EQ(mapPartTaken, s.verdict == Verdict::kLoads);
        }
    }
    g_extractedArchive[0] = 0;
    DeleteExtractedFiles();
}
