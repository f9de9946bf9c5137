// The gauge bars' lengths of party members and battle monsters.
#include <gtest/gtest.h>

#include "gameplay/battle_gauges.h"
#include "gameplay/encounters.h"
#include "gameplay/party.h"

TEST(BattleGauges, LengthIsGaugeOverLimitOfSixtyFourPixelsWithinTheBar) {
    struct Case {
        int gauge, limit, length;
    };
    // Each expected length is gauge * 64 / limit, rounded down and held to 0..64: 99 of 100 gives
    // 63.36, so 63, and 1 of 200 gives 0. A zero or negative limit gives 0, and a gauge far above
    // its limit still gives 64.
    const Case cases[] = {{50, 100, 32}, {0, 100, 0},  {99, 100, 63}, {100, 100, 64}, {150, 100, 64},
                          {-5, 100, 0},  {50, 0, 0},   {50, -8, 0},   {1, 200, 0},    {2000000000, 50, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gauge << " / " << c.limit);
        g_partyRecords[2].gauge = c.gauge;
        g_partyRecords[2].gaugeLimit = c.limit;
        EXPECT_EQ(PartyGaugeLength(2), c.length);
        g_battleMonsters[3].gauge = c.gauge;
        // A monster's limit is its recovery field, so the same cases hold for both bars.
        g_battleMonsters[3].recovery = c.limit;
        EXPECT_EQ(MonsterGaugeLength(3), c.length);
    }
    // Slots outside the party or the battle group give an empty bar.
    EXPECT_EQ(PartyGaugeLength(-1), 0);
    EXPECT_EQ(PartyGaugeLength(kCharacterCapacity), 0);
    EXPECT_EQ(MonsterGaugeLength(kBattleGroupCapacity), 0);
}
