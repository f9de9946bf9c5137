// The tunables' arithmetic: value x tunable / 100 truncating, and the way back for the writers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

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

TEST(TablesScaling, KeptFileValuesMoveWithTheirRowsAndNeverOutsideTheSpan) {
    using Slots = std::vector<int>;
    struct Case {
        RowMove move;
        size_t first, end, width;
        Slots want;
    } cases[] = {
        {{RowMove::Inserted, 0}, 0, 8, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{RowMove::Deleted, 0}, 0, 8, 1, {2, 3, 4, 5, 6, 7, 8, 0}},
        {{RowMove::Inserted, 7}, 0, 8, 1, {1, 2, 3, 4, 5, 6, 7, 0}},
        {{RowMove::Deleted, 7}, 0, 8, 1, {1, 2, 3, 4, 5, 6, 7, 0}},
        {{RowMove::Inserted, 1}, 2, 6, 1, {1, 2, 3, 0, 4, 5, 7, 8}},  // inside one span only
        {{RowMove::Deleted, 0}, 2, 6, 1, {1, 2, 4, 5, 6, 0, 7, 8}},
        {{RowMove::Inserted, 0}, 0, 8, 2, {0, 0, 1, 2, 3, 4, 5, 6}},  // rows of two slots
        {{RowMove::Deleted, 1}, 0, 8, 2, {1, 2, 5, 6, 7, 8, 0, 0}},
        // Nothing moves for no move, or one outside its span or the column.
        {{RowMove::None, 0}, 0, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{RowMove::Inserted, 8}, 0, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{RowMove::Deleted, -1}, 0, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{RowMove::Deleted, 2}, 2, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{RowMove::Inserted, 0}, 4, 9, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{RowMove::Inserted, 0}, 6, 4, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{RowMove::Inserted, 0}, 0, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        ScaledColumn<8> column;
        for (int i = 0; i < 8; ++i) column.fileValues[i] = i + 1;
        column.move(c.move, c.first, c.end, c.width);
        EXPECT_EQ(Slots(column.fileValues, column.fileValues + 8), c.want)
            << c.move.kind << " at " << c.move.at << " in " << c.first << ".." << c.end << " by " << c.width;
    }
}
