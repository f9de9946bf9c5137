// The rules' random rolls on the game's one generator.
#include <gtest/gtest.h>

#include <memory>

#include "base/game_random.h"
#include "gameplay/random_range.h"

TEST(RandomInRange, AFixedSeedGivesTheRollsInOrderAndAnEmptySpanDrawsNothing) {
    SetGameRandState(1);  // draws 41, 18467, 6334, 26500
    EXPECT_EQ(RandomInRange(5, 5, 5), 5);
    EXPECT_EQ(GameRandState(), 1u);
    EXPECT_EQ(RandomInRange(10, 10, 20), 11);  // 41 mod 10
    EXPECT_EQ(RandomInRange(0, 0, 100), 67);   // 18467 mod 100
    EXPECT_EQ(RandomInRange(3, 8, 3), 7);      // 6334 mod 5: the span's magnitude
    EXPECT_EQ(RandomInRange(-7, -7, -6), -7);  // a span of 1 still draws
    EXPECT_NE(GameRandState(), 1u);
    EXPECT_EQ(RandomInRange(0, -2147483647 - 1, 2147483647), 19169);  // no overflow in the span
}
