// The tunables' arithmetic: value x tunable / 100 truncating, and the way back for the writers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "gameplay/tables_scaling.h"

TEST(TablesScaling, ScalesTruncatingTowardZero) {
    struct { int value, tunable, want; } cases[] = {
        {101, 50, 50}, {101, 100, 101}, {101, 0, 0}, {-101, 50, -50}, {7, 33, 2}, {-7, 33, -2},
        {3, 250, 7}, {5, -40, -2}, {0, 999, 0}, {INT_MAX, 200, INT_MAX}, {INT_MIN, 200, INT_MIN},
        {INT_MAX, 100, INT_MAX}, {INT_MIN, -100, INT_MAX},
    };
    for (auto c : cases) EXPECT_EQ(ScaleByTunable(c.value, c.tunable), c.want) << c.value << " x " << c.tunable;
}

TEST(TablesScaling, UnscaledValuesLoadAsTheValueTheyCameFrom) {
    for (int tunable : {1, 3, 33, 50, 99, 100, 101, 150, 250, -50, -250}) {
        for (int scaled = -300; scaled <= 300; ++scaled) {
            int file = UnscaleByTunable(scaled, tunable);
            int loaded = ScaleByTunable(file, tunable);
            // Tunables above 100 leave values that no file value reaches; the next one out is used.
            if (tunable >= -100 && tunable <= 100) {
                ASSERT_EQ(loaded, scaled) << "tunable " << tunable << " file " << file;
            } else {
                ASSERT_LE(std::abs(loaded - scaled), std::abs(tunable) / 100 + 1) << "tunable " << tunable;
            }
        }
    }
    EXPECT_EQ(UnscaleByTunable(50, 50), 100);  // the smallest file value that loads as 50
    EXPECT_EQ(UnscaleByTunable(-50, 50), -100);
    EXPECT_EQ(UnscaleByTunable(12, 0), 12);    // nothing but 0 loads under 0
}

TEST(TablesScaling, WritersGiveBackTheFilesOwnNumbersWhileUnchanged) {
    EXPECT_EQ(FileValueFor(50, 101, 50), 101);  // 101 loaded as 50 and is still 50
    EXPECT_EQ(FileValueFor(0, 101, 0), 101);    // nothing lost under a zero tunable
    EXPECT_EQ(FileValueFor(77, 101, 50), 154);  // changed since: a file value that loads as 77
    EXPECT_EQ(FileValueFor(77, 101, 100), 77);
    EXPECT_EQ(FileValueFor(5, 101, 0), 5);
}
